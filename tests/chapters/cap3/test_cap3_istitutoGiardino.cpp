// The courtyard "cap3_istitutoGiardino": the janitor's offers as the saved game sets them on entry
// and as the story changes them, her gifts (the scarf, then the pair), the tap and its drip, the
// mud, the footprints that open mud starts, and the middle door.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chapters/cap3/cap3_istitutoGiardino.h"
#include "engine/audio_recording.h"
#include "play/conversation_menu.h"
#include "play/exiter.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

// Plays the courtyard's small quests and checks three things after each step: the saved keys, the
// pockets and what the janitor offers. The saved keys rule the rest: rubinetto for the tap, fango
// for the mud, sciarpaTaken and sciarpeTaken for the gifts, criptaVisited for the middle door.
// Most tests start with enterFromPark, which seeds keys and items before the room is built,
// because the janitor's offers are set on entry. openJanitor and bye belong together: her menu has
// to be closed with goodbye before he can walk again, and a promised gift is handed over only
// then.
class CourtyardTest : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    cap3::Courtyard* yard() { return play::currentRoomAs<cap3::Courtyard>(); }
    double W() const { return engine::contentWidth(); }
    // In from the park (the right edge), with these saved keys and these items in the pockets,
    // until he may walk (a word about the mud he stops in at the end of the walk-in put away).
    void enterFromPark(const json& vars = json::object(), const std::vector<play::Item>& items = {}) {
        // Items go in before the room is entered, so the courtyard finds them in his pockets from
        // its first frame.
        for (const auto& item : items) inventario::addItem(item.record(), true);
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kCourtyard, cap3::kPark, vars));
        // The walk-in takes 1600 ms, and the shoes are soiled at its end if the mud is open, so by
        // 1700 ms the line is either there or not due. With fango at 2 or shoes already dirty,
        // there is nothing to put away.
        g.advanceMs(1700);
        if (p.lineId() == kMuddyShoes) {
            ASSERT_TRUE(p.dismiss(kMuddyShoes)) << p.where();
        }
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The janitor's comment, then her menu (the rows it shows).
    std::vector<int> openJanitor() {
        // EXPECT is used throughout because the function returns a value. The menu does not open
        // with the comment but after it has been put away, hence the wait that follows.
        EXPECT_TRUE(p.look(150, kTalkTo)) << p.where();
        EXPECT_TRUE(p.dismiss(kTalkTo)) << p.where();
        EXPECT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30 * 2));
        g.advance();
        return cap3steps::menuRows();
    }
    // Closes her menu with goodbye (the gift step runs when its answer ends).
    void bye() {
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kByeJanitor));
        // The order counts: the menu closes first, then the gift step may run, and only after that
        // may he walk.
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::showing(); }, 30));
        ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
        g.advanceMs(600);  // the action button comes back 510 ms after the menu
    }
    size_t prints() { return g.findAll("mudPrint").size(); }
};

// ---- Entrances ---------------------------------------------------------------------------------

TEST_F(CourtyardTest, FromAgnesesRoomHeWalksInByTheMiddleDoorAndTheCricketsComeFiveSecondsLater) {
    // Gives the fade something to work on: the church theme must already be playing when he comes
    // in.
    util::setTheme(util::amb_church);
    // Drops what setting the theme has just recorded, so that a fade found below comes from
    // entering the courtyard.
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCourtyard, cap3::kAgneseRoom));
    const double cx = engine::centerX();
    EXPECT_NEAR(p.heroX(), cx + 50, 3.5);
    bool faded = false;
    // Any operation on channel 1 with "fade" in its name will do; the exact call and its length
    // are not fixed here.
    for (const auto& r : engine::recordingAudio()->records())
        if (r.channel == 1 && r.op.find("fade") != std::string::npos) faded = true;
    EXPECT_TRUE(faded) << "the church music fades out";
    // The saved theme stays on the church during the fade and changes only when the crickets
    // start.
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
    g.advanceMs(1700);
    EXPECT_DOUBLE_EQ(p.heroX(), cx + 100);
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/rockinChair.wav");
    // 1700 + 3000 = 4700 ms is still short of the five seconds, and the 400 ms below bring it to
    // 5100, just past them.
    g.advanceMs(3000);
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
    g.advanceMs(400);
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli");
}

// ---- The janitor's offers -----------------------------------------------------------------------

struct Offers {
    // A row pairs a saved game with the marks and the menu it must give. A mark of true hides a
    // question, while false or null shows it: in the first row 430 and 463 are null and appear,
    // and the four marked true do not. 439 has no mark listed and closes every menu.
    const char* what;
    json saved;
    std::vector<std::pair<int, json>> marks;  // option -> its stored mark after entering
    std::vector<int> rows;                     // what her menu shows
};
void PrintTo(const Offers& o, std::ostream* os) { *os << o.what; }

class JanitorOffers : public CourtyardTest, public ::testing::WithParamInterface<Offers> {};

TEST_P(JanitorOffers, AreSetFromTheSavedGameOnEntry) {
    const Offers& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterFromPark(c.saved));
    // The marks are checked before the menu is opened, so that they show what entering did and not
    // what talking to her did.
    for (const auto& [option, mark] : c.marks) EXPECT_EQ(cap3steps::janitorMark(option), mark) << option;
    EXPECT_EQ(openJanitor(), c.rows);
}

// The rows follow the story in order. Sealing the tap swaps 430 for 433, and the first scarf swaps
// 433 for 436. After the second gift 427 appears only if custodeVisited is set, and 424 needs both
// the crypt seen and bidellaBlockedOnce. The last two rows leave rubinetto unset, yet 430 is not
// offered, as sciarpeTaken is set.
INSTANTIATE_TEST_SUITE_P(
    Courtyard, JanitorOffers,
    ::testing::Values(
        Offers{"a first visit: the tap, the way beyond",
               json::object(),
               {{424, true}, {427, true}, {433, true}, {436, true}, {430, nullptr}, {463, nullptr}},
               {430, 463, 439}},
        Offers{"the tap taped: the scarf",
               json{{"rubinetto", 2}},
               {{430, true}, {433, false}, {436, true}},
               {433, 463, 439}},
        Offers{"the scarf given: the longer one",
               json{{"rubinetto", 2}, {"sciarpaTaken", true}},
               {{430, true}, {433, true}, {436, false}},
               {436, 463, 439}},
        Offers{"both given, the shed seen: the custodian",
               json{{"rubinetto", 2}, {"sciarpaTaken", true}, {"sciarpeTaken", true}, {"custodeVisited", true}},
               {{430, true}, {433, true}, {436, true}, {427, false}},
               {427, 463, 439}},
        Offers{"the crypt seen, never stopped at the door",
               json{{"criptaVisited", true}, {"sciarpeTaken", true}},
               {{424, true}, {463, true}},
               {439}},
        Offers{"the crypt seen, stopped at the door once",
               json{{"criptaVisited", true}, {"bidellaBlockedOnce", true}, {"sciarpeTaken", true},
                    {"custodeVisited", true}},
               {{424, false}, {463, true}, {427, false}},
               {424, 427, 439}}),
    [](const ::testing::TestParamInfo<Offers>& info) { return "case" + std::to_string(info.index); });

TEST_F(CourtyardTest, TheBeyondQuestionAndTheTapQuestionGoAsTheStoryGoes) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json::object(), {cap3::kTape}));
    EXPECT_EQ(openJanitor(), (std::vector<int>{430, 463, 439}));
    // Both questions are asked in one visit to her menu, to show the difference: 463 is marked
    // true and is gone next time, while 430 keeps its null mark and comes back.
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, 463));
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, 430));
    EXPECT_EQ(cap3steps::janitorMark(463), true) << "one-shot: asked";
    EXPECT_EQ(cap3steps::janitorMark(430), nullptr) << "repeatable while the tap drips";
    ASSERT_NO_FATAL_FAILURE(bye());
    EXPECT_EQ(openJanitor(), (std::vector<int>{430, 439})) << "asked again next time, unlike 463";
    ASSERT_NO_FATAL_FAILURE(bye());

    // The tape stops the tap: 430 goes, 433 comes.
    ASSERT_TRUE(p.dragItemTo("scotch", yard()->tap())) << p.where();
    ASSERT_TRUE(p.waitForLine(kTapTaped)) << p.where();
    EXPECT_EQ(p.savedVar("rubinetto"), 2);
    EXPECT_EQ(cap3steps::janitorMark(430), true);
    EXPECT_EQ(cap3steps::janitorMark(433), false);
    EXPECT_EQ(cap3steps::channelsOf("tape"), std::vector<int>{cap3steps::kEffectChannel});
    EXPECT_TRUE(p.inventoryNames().empty()) << "the tape is used up";
    ASSERT_TRUE(p.dismiss(kTapTaped)) << p.where();
    // The same spot is looked at again to show that the tap's own comment has changed along with
    // the state.
    ASSERT_TRUE(p.look(W() - 90, kTapOff)) << p.where();
    ASSERT_TRUE(p.dismiss(kTapOff)) << p.where();
    EXPECT_EQ(openJanitor(), (std::vector<int>{433, 439}));
}

TEST_F(CourtyardTest, TheScarfComesWithGoodbyeAndThePairOnlyOnALaterVisit) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"rubinetto", 2}}));
    openJanitor();
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kAskTapFixed));
    // Asking only makes the gift due. It is handed over after goodbye, so the pockets must still
    // be empty while the menu is open.
    EXPECT_TRUE(yard()->giftPending());
    EXPECT_TRUE(p.inventoryNames().empty()) << "not before the menu closes";
    ASSERT_NO_FATAL_FAILURE(bye());
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"sciarpa"});
    EXPECT_EQ(p.savedVar("sciarpaTaken"), true);
    EXPECT_EQ(cap3steps::janitorMark(kAskTapFixed), true);
    // sciarpaTaken is saved by now, but the offers are set on entry, so 436 does not join the menu
    // during this visit.
    EXPECT_EQ(openJanitor(), (std::vector<int>{463, 439})) << "436 waits for the next visit";
    ASSERT_NO_FATAL_FAILURE(bye());

    // Removing the scene forces the courtyard to be built afresh. No keys are passed to the next
    // entry, so 436 can only come from what the first visit saved.
    g.eng().scenes().removeScene(cap3::kCourtyard);
    ASSERT_NO_FATAL_FAILURE(enterFromPark());
    EXPECT_EQ(openJanitor(), (std::vector<int>{436, 463, 439}));
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kAskLongerScarf));
    ASSERT_NO_FATAL_FAILURE(bye());
    // The pair replaces the single scarf, so the pockets hold one item and not two.
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"sciarpe"}) << "the scarf for the pair";
    EXPECT_EQ(p.savedVar("sciarpeTaken"), true);
    EXPECT_EQ(cap3steps::janitorMark(kAskLongerScarf), true);
}

TEST_F(CourtyardTest, LeavingBeforeGoodbyeGivesNoScarfAndTheNextVisitOffersItAgain) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"rubinetto", 2}}));
    openJanitor();
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kAskTapFixed));
    // Leaves while her menu is still open, after the question but before goodbye, which is the
    // moment when the gift is due but not given.
    exiter::exitPlease();
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_EQ(p.savedVar("sciarpaTaken"), nullptr);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCourtyard));
    // The question was already asked, yet its mark is false again, because entry sets it from
    // rubinetto and the missing sciarpaTaken. Without this the scarf would be lost for good.
    EXPECT_EQ(cap3steps::janitorMark(kAskTapFixed), false) << "offered again";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(openJanitor(), (std::vector<int>{433, 463, 439}));
}

// ---- The tap and its drip ---------------------------------------------------------------------

TEST_F(CourtyardTest, TheDripIsAOneShotOnTheEffectChannelUnderTheRockingChair) {
    // The mud is covered, because soiling the shoes would play its own sound on the effect channel
    // that the drops use.
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"fango", 2}}));
    g.advanceMs(11000);
    const auto drips = cap3steps::channelsOf("rainDrop");
    // With the 1700 ms of the entry about 12700 ms have passed: three cycles end at 10500 ms, and
    // the fourth would end only at 14000.
    EXPECT_EQ(drips.size(), 3u) << "one drop a 3500 ms cycle of the running tap";
    EXPECT_TRUE(std::all_of(drips.begin(), drips.end(), [](int c) { return c == cap3steps::kEffectChannel; }));
    EXPECT_EQ(cap3steps::channelsOf("rockinChair"), std::vector<int>{cap3steps::kAmbienceChannel}) << "started once";
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/rockinChair.wav") << "never cut";
}

TEST_F(CourtyardTest, ATapedTapIsSilentAndTheChairRocksOnAfterTheCourtyardIsLeft) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"fango", 2}}, {cap3::kTape}));
    ASSERT_TRUE(p.dragItemTo("scotch", yard()->tap())) << p.where();
    ASSERT_TRUE(p.dismiss(kTapTaped)) << p.where();
    EXPECT_TRUE(yard()->tapSilenced());
    // The drops so far are counted first, since the tap was running until the tape reached it. The
    // 8000 ms that follow would hold two more cycles.
    const size_t drips = cap3steps::channelsOf("rainDrop").size();
    g.advanceMs(8000);
    EXPECT_EQ(cap3steps::channelsOf("rainDrop").size(), drips);
    EXPECT_EQ(yard()->tap()->as<engine::SpriteObject>()->sequence(), "off");
    ASSERT_NO_FATAL_FAILURE(cap3steps::walkOutRight(p));
    ASSERT_TRUE(p.waitForScene(cap3::kPark)) << p.where();
    // Still a single start after the change of room: the chair's sound was not started a second
    // time on the way out.
    EXPECT_EQ(cap3steps::channelsOf("rockinChair").size(), 1u);
}

// ---- The mud and the prints ------------------------------------------------------------------

TEST_F(CourtyardTest, TheOpenMudSoilsTheShoesOnceAndStartsThePrintsForTheVisit) {
    // Comes in by the middle door, because that walk-in ends far from the mud. From the park the
    // shoes would be dirty before the test could look at the clean state.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCourtyard, cap3::kAgneseRoom));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_FALSE(util::isPerformingPrints());
    ASSERT_TRUE(p.walkUntilLine("r", kMuddyShoes)) << p.where();
    // The mud is centred 60 from the right edge, and he must be within 10 of it when the line
    // comes.
    EXPECT_LE(std::abs(p.heroX() - (W() - 60)), 10);
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), true);
    EXPECT_EQ(cap3steps::channelsOf("mud"), std::vector<int>{cap3steps::kEffectChannel});
    EXPECT_TRUE(util::isPerformingPrints());
    ASSERT_TRUE(p.dismiss(kMuddyShoes)) << p.where();
    // Back and forth: prints behind him, and no second word about the shoes.
    ASSERT_TRUE(p.walkTo(engine::centerX() + 60));
    ASSERT_TRUE(p.walkTo(W() - 60));
    ASSERT_TRUE(p.walkTo(engine::centerX() + 60));
    EXPECT_GE(prints(), 4u);
    EXPECT_EQ(cap3steps::channelsOf("mud").size(), 1u);
    EXPECT_FALSE(storyboard::tapEnabled());
    // Leaving ends them: the next room starts clean.
    ASSERT_NO_FATAL_FAILURE(cap3steps::walkOutRight(p));
    ASSERT_TRUE(p.waitForScene(cap3::kPark)) << p.where();
    // The prints belong to the visit: none may be left on screen once the park is up.
    EXPECT_EQ(prints(), 0u);
}

TEST_F(CourtyardTest, FromTheParkTheWalkInEndsTenUnitsFromTheMudAndThePrintsStart) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCourtyard, cap3::kPark));
    EXPECT_FALSE(util::isPerformingPrints()) << "not during the walk in";
    g.advanceMs(1600);
    // He stops 50 from the right edge, while the mud lies at 60. That is out of reach for the
    // action button, so the soiling must not depend on the mud being the focused hotspot.
    EXPECT_DOUBLE_EQ(p.heroX(), W() - 50);
    EXPECT_NE(p.hotspot("courtyardMud"), storyboard::focusedItem) << "the mud is not in reach from there";
    EXPECT_TRUE(util::isPerformingPrints());
    ASSERT_TRUE(p.waitForLine(kMuddyShoes)) << p.where();
}

TEST_F(CourtyardTest, ResumingHereEntersFromTheRightAsFromThePark) {
    // An empty previous scene stands for a resumed game. The shoes are already dirty in it, so no
    // new line about them has to be put away before he may walk.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCourtyard, "", json{{"hasDirtyShoes", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), W() - 50);
    EXPECT_TRUE(util::isPerformingPrints());
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli");
}

TEST_F(CourtyardTest, TheCustodiansCanvasCoversTheMudForGood) {
    // The middle door again, so that the canvas can be laid before he has touched the mud.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCourtyard, cap3::kAgneseRoom));
    inventario::addItem(cap3::kPainting.record(), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo("pollock2", yard()->mud())) << p.where();
    ASSERT_TRUE(p.waitForLine(kMudCovered)) << p.where();
    EXPECT_EQ(p.savedVar("fango"), 2);
    EXPECT_TRUE(g.find("mudCanvas"));
    EXPECT_EQ(cap3steps::channelsOf("mud"), std::vector<int>{cap3steps::kEffectChannel});
    ASSERT_TRUE(p.dismiss(kMudCovered)) << p.where();
    ASSERT_TRUE(p.walkTo(W() - 60));
    // He stands right on the covered mud for a second, long enough for the prints to start if it
    // still soiled him.
    g.advanceMs(1000);
    EXPECT_FALSE(util::isPerformingPrints());
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), nullptr);
    // And on the next visit, from the park: covered from the start, no prints.
    g.eng().scenes().removeScene(cap3::kCourtyard);
    ASSERT_NO_FATAL_FAILURE(enterFromPark());
    EXPECT_TRUE(g.find("mudCanvas"));
    g.advanceMs(1000);
    EXPECT_FALSE(util::isPerformingPrints());
}

TEST_F(CourtyardTest, OtherItemsOnTheTapAndTheMudGetTheirReplies) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"fango", 2}}, {cap3::kScarf}));
    ASSERT_TRUE(p.dragItemTo("sciarpa", yard()->tap())) << p.where();
    ASSERT_TRUE(p.dismiss(kTapNoUse)) << p.where();
    ASSERT_TRUE(p.dragItemTo("sciarpa", yard()->mud())) << p.where();
    ASSERT_TRUE(p.dismiss(kMudNoUse)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"sciarpa"});
    // The test never sets this key, so the 1 was written by the game: the tap is still running, as
    // against 2 once it is taped.
    EXPECT_EQ(p.savedVar("rubinetto"), 1);
}

// ---- The middle door -----------------------------------------------------------------------------

TEST_F(CourtyardTest, BeforeTheCryptTheDoorOnlySaysItIsLocked) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark());
    // The prints are on here too, which shows that the locked door comes before the janitor's
    // objection: while the crypt is unseen, she does not step in.
    ASSERT_TRUE(util::isPerformingPrints());
    ASSERT_TRUE(p.look(engine::centerX(), kCentreDoorLocked)) << p.where();
    ASSERT_TRUE(p.dismiss(kCentreDoorLocked)) << p.where();
    // Longer than the 1000 ms fade of the open door, so a change of scene would have shown by now.
    g.advanceMs(1500);
    EXPECT_EQ(g.currentScene(), cap3::kCourtyard);
    EXPECT_EQ(p.savedVar("bidellaBlockedOnce"), nullptr);
}

TEST_F(CourtyardTest, WithPrintsRunningTheJanitorStopsHimAtTheDoor) {
    // Needs both conditions: the crypt seen, so that the door is no longer just locked, and open
    // mud, so that the walk-in has started the prints.
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"criptaVisited", true}}));
    ASSERT_TRUE(util::isPerformingPrints());
    ASSERT_TRUE(p.look(engine::centerX(), kCentreDoor)) << p.where();
    ASSERT_TRUE(p.dismiss(kCentreDoor)) << p.where();
    // Her line follows the door's own comment and does not replace it, so there are two lines to
    // put away in turn.
    ASSERT_TRUE(p.waitForLine(kNotWithThoseShoes)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Janitor:");
    EXPECT_EQ(p.savedVar("bidellaBlockedOnce"), true);
    // Unlike the longer scarf, this question does not wait for the next entry: its mark is cleared
    // in the same visit.
    EXPECT_EQ(cap3steps::janitorMark(kAskBlocked), false) << "her door question is offered at once";
    ASSERT_TRUE(p.dismiss(kNotWithThoseShoes)) << p.where();
    g.advanceMs(1500);
    EXPECT_EQ(g.currentScene(), cap3::kCourtyard);
    EXPECT_EQ(openJanitor().front(), kAskBlocked);
}

TEST_F(CourtyardTest, WithoutPrintsInTheVisitTheDoorFadesToTheNightEntrance) {
    // fango at 2 keeps the walk-in from the park free of prints, the only difference from the test
    // above in what is saved.
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"criptaVisited", true}, {"fango", 2}}));
    ASSERT_TRUE(p.look(engine::centerX(), kCentreDoor)) << p.where();
    ASSERT_TRUE(p.dismiss(kCentreDoor)) << p.where();
    // The door is disabled as soon as its comment is put away, before the fade has run, while the
    // courtyard is still the current scene.
    EXPECT_TRUE(yard()->door()->disabled);
    g.advanceMs(800);
    EXPECT_EQ(g.currentScene(), cap3::kCourtyard) << "a 1000 ms fade first";
    ASSERT_TRUE(p.waitForScene(cap3::kNightEntrance, 30)) << p.where();
}

}  // namespace
