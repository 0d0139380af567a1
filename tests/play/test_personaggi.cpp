// The characters: who moves a mouth for a line and what they go back to, the registry with two
// characters of one name, the label colours, turns, walks to a point and the costume prefix.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/play/test_storyboard_room.h"

using namespace playtest;
using personaggi::CharacterPtr;

namespace {

// Gives each test its own group to hold sprites. A character's factory also enters it in the
// registry that talk() searches, so leaving this group and leaving the registry are separate
// steps.
class CharactersTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        scene = engine::newGroup(nullptr);
    }
    void TearDown() override { scene->removeSelf(); }
    // Puts a new character on the stage at x 200, the start from which the walk tests work out
    // their distances.
    CharacterPtr placed(CharacterPtr c) {
        scene->insert(c);
        c->x = 200;
        return c;
    }
    engine::GroupPtr scene;
};

}  // namespace

// Each row runs one full line: create, prepare, talk(key), then talk("") to end it. The flags or
// prefix set beforehand decide both the talking sequence and the one that follows it.
TEST_F(CharactersTest, TheSpeakerTalksInItsOwnWayAndReturnsToItsOwnStandingSequence) {
    struct Case {
        const char* what;
        std::function<CharacterPtr()> make;
        std::function<void(const CharacterPtr&)> prepare;
        // The key is the registered name handed to talk(); the other two are the sequences
        // expected during the line and after it.
        std::string key, talking, after;
    };
    // A state flag adds an ending and a prefix goes in front: "sit" turns "talk" into "talkSit",
    // while "incastrato" gives "incastratotalk". At rest the seated character shows plain "sit",
    // not a form of "stay".
    const std::vector<Case> cases = {
        {"plain", personaggi::createYoungTimmy, nullptr, "Timmy", "talk", "stay"},
        {"seated", personaggi::createYoungTimmy, [](const CharacterPtr& c) { play::setFlag(c, "sit"); }, "Timmy",
         "talkSit", "sit"},
        {"with the torch", personaggi::createYoungJr, [](const CharacterPtr& c) { play::setFlag(c, "light"); },
         "Junior", "talkLight", "stayLight"},
        {"blind, may stand", personaggi::createTony,
         [](const CharacterPtr& c) {
             // The two flags do different work: "blind" selects "talkBlind", and "canStay" permits
             // the return to "stayBlind". The next test covers a blind character without the
             // second flag.
             play::setFlag(c, "blind");
             play::setFlag(c, "canStay");
         },
         "Tony", "talkBlind", "stayBlind"},
        {"stuck", personaggi::createTommy, [](const CharacterPtr& c) { play::setText(c, "prefix", "incastrato"); },
         "Tommy", "incastratotalk", "incastratostay"},
        {"a family without a talk sequence", personaggi::createTommy,
         [](const CharacterPtr& c) {
             // This family has no talking sequence, so the line must leave the sprite on the one
             // it already shows. It is set by hand first so that there is a known sequence to
             // keep.
             play::setText(c, "prefix", "push2");
             c->setSequence("push2stay");
         },
         "Tommy", "push2stay", "push2stay"},
        {"held by the scene", personaggi::createTommy,
         [](const CharacterPtr& c) {
             // "walking" marks a sprite whose sequence belongs to the scene. talk() still sets and
             // clears isTalking on it but must not replace "bike".
             play::setFlag(c, "walking");
             c->setSequence("bike");
         },
         "Tommy", "bike", "bike"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several rows create a Timmy or a Tommy, so the registry is emptied to keep an earlier
        // row's entry from answering to the same key.
        personaggi::CleanpersonaggiAttivi();
        auto ch = placed(c.make());
        // The plain row has no preparation, and calling an empty std::function would throw.
        if (c.prepare) c.prepare(ch);
        personaggi::talk(c.key);
        EXPECT_EQ(ch->sequence(), c.talking);
        EXPECT_TRUE(play::flag(ch, "isTalking"));
        // A held sprite is left as the scene set it, so the line is not required to start its
        // animation.
        if (!play::flag(ch, "walking")) {
            EXPECT_TRUE(ch->isPlaying());
        }
        // No character has the empty key, so this call just ends the current line.
        personaggi::talk("");
        EXPECT_EQ(ch->sequence(), c.after);
        EXPECT_FALSE(play::flag(ch, "isTalking"));
        ch->removeSelf();
    }
}

// Ending a line may restore a standing pose only if the sprite is still in its talking sequence or
// is allowed to stand; otherwise a pose the scene set meanwhile would be lost.
TEST_F(CharactersTest, AWalkSequenceSetDuringTheLineAndABlindCharactersOwnPoseOutliveIt) {
    auto jr = placed(personaggi::createYoungJr());
    auto tony = placed(personaggi::createTony());
    play::setFlag(tony, "blind");  // without canStay
    personaggi::talk("Junior");
    jr->setSequence("walk");  // the march switched him to walking during his line
    // Passing the turn to Tony also ends Junior's line, with no talk("") in between. His isTalking
    // clears, but "walk" stays.
    personaggi::talk("Tony");
    EXPECT_EQ(jr->sequence(), "walk");
    EXPECT_FALSE(play::flag(jr, "isTalking"));
    EXPECT_EQ(tony->sequence(), "talkBlind");
    tony->setSequence("push");  // the scene has him push while he speaks
    personaggi::talk("");
    EXPECT_EQ(tony->sequence(), "push");
    // With canStay set, the end of the line leads to "stayBlind" and not back to the "push" he
    // showed before speaking.
    play::setFlag(tony, "canStay");
    personaggi::talk("Tony");
    personaggi::talk("");
    EXPECT_EQ(tony->sequence(), "stayBlind");
}

// A march blocks the change to a talking sequence, not the bookkeeping: the new speaker is still
// flagged, and the previous one still goes back to standing.
TEST_F(CharactersTest, WhileTheHeroMarchesNoMouthStartsButTalkersStillStop) {
    auto timmy = placed(personaggi::createYoungTimmy());
    auto jr = placed(personaggi::createYoungJr());
    personaggi::talk("Timmy");
    ASSERT_EQ(timmy->sequence(), "talk");
    // Junior becomes the walker's hero, so the held key below puts him in "walk", which his own
    // line must not interrupt.
    walker::createWalk({jr});
    g.holdKey("right");
    ASSERT_EQ(walker::isMarching(), 1);
    personaggi::talk("Junior");
    EXPECT_EQ(jr->sequence(), "walk");
    EXPECT_TRUE(play::flag(jr, "isTalking"));
    EXPECT_EQ(timmy->sequence(), "stay");
    g.releaseKey("right");
}

// talk() goes by key and not by sprite, so one call starts both the young and the hole Junior.
// Removal takes one entry at a time.
TEST_F(CharactersTest, TwoJuniorsTalkTogetherAndAreTakenOutOneAtATime) {
    auto young = placed(personaggi::createYoungJr());
    auto hole = placed(personaggi::createJrHole());
    auto other = placed(personaggi::createYoungJr());
    personaggi::talk("Junior");
    EXPECT_EQ(young->sequence(), "talk");
    EXPECT_EQ(hole->sequence(), "talk");
    ASSERT_EQ(personaggi::personaggiAttivi().size(), 3u);

    personaggi::CleanpersonaggiAttivi(hole);  // by its second key: only the hole hero goes
    auto reg = personaggi::personaggiAttivi();
    EXPECT_EQ(reg, (std::vector<CharacterPtr>{young, other}));
    // The argument supplies a name to look for, not the exact sprite to drop: from {young, other},
    // passing young removes other and leaves young.
    personaggi::CleanpersonaggiAttivi(young);  // no second key: the last "Junior" registered goes
    reg = personaggi::personaggiAttivi();
    EXPECT_EQ(reg, (std::vector<CharacterPtr>{young}));
    auto stranger = personaggi::createBarbone();
    personaggi::CleanpersonaggiAttivi();  // an empty registry
    personaggi::CleanpersonaggiAttivi(stranger);  // and a character that matches nothing
    EXPECT_TRUE(personaggi::personaggiAttivi().empty());
    EXPECT_FALSE(young->isRemoved());  // taking them out neither stops nor removes them
}

TEST_F(CharactersTest, ARenamedCharacterMovesToTheEndOfTheRegistryFacingLeft) {
    auto tonya = placed(personaggi::createTonya());
    auto tommy = placed(personaggi::createTommyVeg());
    // Turned away from her starting side, so that "l" further down proves that registering sets
    // the side again.
    personaggi::turn(tonya);
    play::setText(tonya, "name", "Tonya");
    // Her old entry is found although her name has already changed. The registry goes from {tonya,
    // tommy} to {tommy}, then {tommy, tonya}, and the repeated call below makes it three entries.
    personaggi::CleanpersonaggiAttivi(tonya);
    personaggi::createPersonaggio(tonya, "Tonya");
    EXPECT_EQ(personaggi::personaggiAttivi().back(), tonya);
    EXPECT_EQ(personaggi::personaggiAttivi().front(), tommy);
    EXPECT_EQ(play::text(tonya, "dir"), "l");
    personaggi::createPersonaggio(tonya, "Tonya");  // no duplicate test
    EXPECT_EQ(personaggi::personaggiAttivi().size(), 3u);
    personaggi::talk("Donna");  // her old key speaks no more
    EXPECT_NE(tonya->sequence(), "talk");
    personaggi::talk("Tonya");
    EXPECT_EQ(tonya->sequence(), "talk");
}

// The sprite is removed without a call to CleanpersonaggiAttivi, so talk() has to pass over it.
// Its flag stays unset, and other speakers are not affected.
TEST_F(CharactersTest, ARemovedSpriteStillRegisteredIsSkipped) {
    auto timmy = placed(personaggi::createYoungTimmy());
    auto tony = placed(personaggi::createTony());
    timmy->removeSelf();
    personaggi::talk("Timmy");
    EXPECT_FALSE(play::flag(timmy, "isTalking"));
    personaggi::talk("Tony");
    EXPECT_EQ(tony->sequence(), "talk");
}

TEST(CharacterColours, EachSpeakerHasItsLabelColourAndEveryOtherKeyIsWhite) {
    struct Case {
        std::string key;
        double r, g, b;
    };
    // Colour parts run from 0 to 1; this scales values given out of 255, so 160 becomes about
    // 0.627.
    const double c = 1.0 / 255;
    // Keys must match exactly: "junior" fails on its case, "Renee" on the missing accent and
    // "Suora 2" because it is not "Suore". Such keys get white, as the empty one does.
    for (const Case& k : std::vector<Case>{{"Junior", 1, 160 * c, 0},
                                           {"Nonno di Junior", 1, 160 * c, 0},
                                           {"Nonnetto", 0, 200 * c, 50 * c},
                                           {"Donna", 1, 0, 0},
                                           {"Renée", 150 * c, 1, 1},
                                           {"Agata", 250 * c, 150 * c, 100 * c},
                                           {"Tizio del quinto anno", 50 * c, 155 * c, 1},
                                           {"Suore", 50 * c, 100 * c, 200 * c},
                                           {"Interfono", 150 * c, 100 * c, 40 * c},
                                           {"Gesù", 30 * c, 1, 100 * c},
                                           {"Tizio pazzo", 150 * c, 150 * c, 100 * c},
                                           {"Tutti", 1, 50 * c, 200 * c},
                                           {"Annibale", 1, 0.1, 0.2},
                                           {"Autista", 0.5, 1, 0.2},
                                           {"", 1, 1, 1},
                                           {"junior", 1, 1, 1},
                                           {"Suora 2", 1, 1, 1},
                                           {"barman", 1, 1, 1},
                                           {"Pescatore", 1, 1, 1},
                                           {"Renee", 1, 1, 1}}) {
        SCOPED_TRACE(k.key);
        const auto& col = personaggi::getColoreFromPersonaggio(k.key);
        EXPECT_DOUBLE_EQ(col.r, k.r);
        EXPECT_DOUBLE_EQ(col.g, k.g);
        EXPECT_DOUBLE_EQ(col.b, k.b);
    }
}

// The side is a text field and the mirror is the sign of xScale; a turn has to change both or the
// picture would contradict the stored side.
TEST(CharacterTurns, TurnFlipsTheSideAndTheMirrorAndFaceHimTurnsOnlyWhenBothFaceOneWay) {
    struct Case {
        std::string a, b;
        bool turns;
    };
    for (const Case& c : {Case{"l", "l", true}, Case{"r", "r", true}, Case{"l", "r", false}, Case{"r", "l", false}}) {
        auto a = std::make_shared<engine::RectObject>(1, 1);
        auto b = std::make_shared<engine::RectObject>(1, 1);
        a->x = 500;  // positions are not compared: back to back counts as facing apart
        play::setText(a, "dir", c.a);
        play::setText(b, "dir", c.b);
        // The first argument is the one that turns: with "l" and "l", a becomes "r" and its xScale
        // goes from 1 to -1. With "l" and "r" it is left as it was.
        personaggi::faceHim(a, b);
        EXPECT_EQ(play::text(a, "dir") != c.a, c.turns) << c.a << c.b;
        EXPECT_EQ(a->xScale, c.turns ? -1 : 1);
    }
    auto x = std::make_shared<engine::RectObject>(1, 1);
    personaggi::turn(x);  // an unset side becomes "l"
    EXPECT_EQ(play::text(x, "dir"), "l");
    // Two turns cancel out in the mirror, so xScale is back at 1, while the side that began unset
    // is now "r".
    personaggi::turn(x);
    EXPECT_EQ(play::text(x, "dir"), "r");
    EXPECT_EQ(x->xScale, 1);
}

TEST_F(CharactersTest, AWalkToAPointTurnsWhenNeededArrivesAndStaysHeld) {
    auto tony = placed(personaggi::createTony());
    bool done = false;
    // The walk covers 60 units in 1000 ms, from 200 to 140. He already faces left, so the side and
    // the mirror must stay as they are.
    personaggi::walkTo(tony, "l", 140, 1000, [&] { done = true; });  // already facing left
    EXPECT_EQ(play::text(tony, "dir"), "l");
    EXPECT_EQ(tony->xScale, 1);
    EXPECT_EQ(tony->sequence(), "walk");
    EXPECT_TRUE(play::flag(tony, "walking"));
    g.advanceMs(500);
    // Halfway in time is halfway in distance, 200 - 30 = 170. The 2 units of tolerance are about
    // 33 ms of walking, since time advances in frames.
    EXPECT_NEAR(tony->x, 170, 2);
    EXPECT_FALSE(done);
    // Brings the total to 1034 ms, a little past the end, so the last step and the callback have
    // run.
    g.advanceMs(534);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(tony->x, 140);
    EXPECT_EQ(tony->sequence(), "stay");
    EXPECT_TRUE(play::flag(tony, "walking"));  // the caller releases him
    personaggi::talk("Tony");
    EXPECT_EQ(tony->sequence(), "stay");  // held: his line leaves the sequence alone

    bool back = false;
    // He now starts from 140 facing left, so going right to 300 needs a turn first, which mirrors
    // the sprite.
    personaggi::walkTo(tony, "r", 300, 500, [&] { back = true; });
    EXPECT_EQ(play::text(tony, "dir"), "r");
    EXPECT_EQ(tony->xScale, -1);
    g.advanceMs(600);
    EXPECT_TRUE(back);
}

// The callback means arrival. A scene that waits for it gets no call if the sprite is removed or
// the move is cancelled, and has to handle that case itself.
TEST_F(CharactersTest, AWalkToAPointWhoseSpriteGoesOrWhoseMoveIsCancelledEndsSilently) {
    auto tony = placed(personaggi::createTony());
    bool done = false;
    personaggi::walkTo(tony, "l", 100, 500, [&] { done = true; });
    g.advanceMs(200);
    tony->removeSelf();
    // This reaches 800 ms, well past the 500 ms walk, so a late callback would have shown. The
    // sequence stays "walk" because the arrival step never ran.
    g.advanceMs(600);
    EXPECT_FALSE(done);
    EXPECT_EQ(tony->sequence(), "walk");

    auto timmy = placed(personaggi::createYoungTimmy());
    // The returned handle is what lets a caller cancel the move; after that the sprite rests where
    // it had got to.
    auto move = personaggi::walkTo(timmy, "l", 100, 500, [&] { done = true; });
    g.advanceMs(200);
    engine::transitions().cancel(move);
    const double x = timmy->x;
    g.advanceMs(600);
    EXPECT_FALSE(done);
    EXPECT_DOUBLE_EQ(timmy->x, x);
}

// The prefix is kept in memory in front of the saved variable "JrPrefix": setting it updates both,
// reading prefers the kept one, and a reset makes the next read go to the saved game.
TEST_F(CharactersTest, TheCostumePrefixIsKeptSavedAndReadAgainAfterAReset) {
    EXPECT_EQ(personaggi::getJrPrefix(), "");
    EXPECT_EQ(placed(personaggi::createDetective())->sequence(), "stay");
    personaggi::setJrPrefix("infermiera");
    EXPECT_EQ(util::getVar("JrPrefix"), "infermiera");
    // A character takes on the prefix when it is created, and its standing and talking sequences
    // are then both built from it.
    auto nurse = placed(personaggi::createDetective());
    EXPECT_EQ(nurse->sequence(), "infermierastay");
    EXPECT_EQ(play::text(nurse, "prefix"), "infermiera");
    personaggi::talk("Junior");
    EXPECT_EQ(nurse->sequence(), "infermieratalk");

    util::setVar("JrPrefix", "soppiatto");  // the saved game changes behind the kept prefix
    EXPECT_EQ(personaggi::getJrPrefix(), "infermiera");
    personaggi::resetJrPrefix();
    EXPECT_EQ(personaggi::getJrPrefix(), "soppiatto");
    // An empty prefix counts as a kept value, distinct from having none kept; otherwise the next
    // read would pick up "soppiatto" from the saved game.
    personaggi::setJrPrefix("");
    util::setVar("JrPrefix", "soppiatto");
    EXPECT_EQ(personaggi::getJrPrefix(), "");  // kept: the saved game is not read
    personaggi::resetJrPrefix();
    // A saved value of the wrong type reads as no prefix instead of failing.
    util::setVar("JrPrefix", 7);  // not a text
    EXPECT_EQ(personaggi::getJrPrefix(), "");
}
