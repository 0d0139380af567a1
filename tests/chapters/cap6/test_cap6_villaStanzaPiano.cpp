// The piano room and its popup: the piano that talks only after the music box, the tune lit one
// note a tick (500 ms, 1000 ms in easy mode), the wrong key and the note let pass that fail it, the
// restart 2000 ms later, the last note that any key plays, the failures counted towards the
// achievement, and the bookcase that slides away for good once the tune has been played.
#include <gtest/gtest.h>

#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_pianoGame.h"
#include "chapters/cap6/cap6_villaStanzaPiano.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "shell/achievements.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Piano = cap6::PianoGame;

enum class Colour { Grey, Yellow, Red, Green, Other };

// The comparisons are exact, which works because 0, 0.5 and 1 have exact binary values; a shade
// such as 0.3 would need a tolerance. A key that does not exist, as when the popup has been
// removed, comes out as Other, so loops over the keys stay harmless after it closes.
Colour colourOf(int key) {
    auto k = pianoGame::get().key(key);
    if (!k) return Colour::Other;
    const auto& f = k->fill;
    if (f.r == 0.5 && f.g == 0.5 && f.b == 0.5) return Colour::Grey;
    if (f.r == 1 && f.g == 1 && f.b == 0) return Colour::Yellow;
    if (f.r == 1 && f.g == 0 && f.b == 0) return Colour::Red;
    if (f.r == 0 && f.g == 1 && f.b == 0) return Colour::Green;
    return Colour::Other;
}

// Tests call inTheRoom first, then openThePiano, and only then touch or watch keys. The helpers
// assert for themselves, but a fatal assertion leaves only the helper it stands in, so each call
// is wrapped in ASSERT_NO_FATAL_FAILURE to stop the test as well.
class Cap6Piano : public cap6steps::Chapter6Test {
protected:
    cap6::PianoRoom* room() { return play::currentRoomAs<cap6::PianoRoom>(); }
    // By default the music box counts as played, which the piano's second line needs. Tests of the
    // room before that pass nullptr for the variables. The last check proves that room() is not
    // null, and the tests then use it without asking again.
    void inTheRoom(const nlohmann::json& vars = {{"carillonGameDone", true}}, const std::string& from = cap6::kMusicBoxRoom.name) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kPianoRoom, from, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(room());
    }
    // The piano's two lines, then the popup; the time its first attempt started.
    void openThePiano() {
        ASSERT_TRUE(room()->pianoSpot());
        ASSERT_TRUE(p.look(room()->pianoSpot(), kPianoFirst)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kPianoSecond)) << p.where();
        ASSERT_TRUE(p.dismiss(kPianoSecond)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return pianoGame::isShowing(); }, 30)) << p.where();
        // Taken as soon as the popup is seen to be showing. Notes are timed from this moment, so
        // it is set anew at each opening.
        startedMs = g.nowMs();
    }
    void touchKey(int key) {
        auto k = pianoGame::get().key(key);
        ASSERT_TRUE(k) << "key " << key;
        g.touch(engine::TouchPhase::Began, k->x, k->y, 6);
        g.touch(engine::TouchPhase::Ended, k->x, k->y, 6);
    }
    // Runs until a key is lit yellow and returns it (0 when none lights within ms).
    int nextLit(double ms) {
        // The condition stores the key as it tests it, so lit is still 0 if the time runs out. The
        // limit is turned into frames of about 33 ms with two to spare: 1000 ms gives 30 + 2 = 32
        // frames. It has no memory of earlier notes, so a key left yellow would be returned again
        // as the next one.
        int lit = 0;
        g.runUntil([&] { return (lit = yellowKey()) != 0; }, static_cast<int>(ms / 33) + 2);
        return lit;
    }
    // Ids start at 1, which leaves 0 free to mean that no key is lit.
    static int yellowKey() {
        for (int id = 1; id <= Piano::kKeys; ++id)
            if (colourOf(id) == Colour::Yellow) return id;
        return 0;
    }
    // The first n notes played right, each touched as it lights.
    void playNotes(int n) {
        for (int i = 0; i < n; ++i) {
            // Two ticks are allowed for a note due after one, and tickMs() follows the mode in
            // force. The tune is indexed from 0, while the failure message counts notes from 1.
            const int lit = nextLit(2 * Piano::tickMs());
            ASSERT_EQ(lit, Piano::kTune[static_cast<size_t>(i)]) << "note " << i + 1;
            ASSERT_NO_FATAL_FAILURE(touchKey(lit));
        }
    }
    // The variable is missing until a first failure has been saved, and that reads as zero.
    int failures() { return p.savedVar("ach_piano").is_null() ? 0 : p.savedVar("ach_piano").get<int>(); }
    double startedMs = 0;
};

// ---- The tune's timing, in both modes ----------------------------------------------------------------

struct Mode {
    bool easy;
    double tickMs;
};

class Cap6PianoTick : public Cap6Piano, public ::testing::WithParamInterface<Mode> {};

TEST_P(Cap6PianoTick, EachNoteLightsOneTickAfterTheLastAndTheLastWaitsForAnyKey) {
    // Set before the room is entered and the piano opened, so that the whole attempt runs at this
    // speed. The assertion two lines down proves that tickMs() follows the setting.
    util::settingsTable["easyMode"] = GetParam().easy;
    const double P = GetParam().tickMs;
    ASSERT_DOUBLE_EQ(Piano::tickMs(), P);
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_NO_FATAL_FAILURE(openThePiano());
    // This flag is false while the piano is open and true once it has closed, which the end of the
    // test and the close button's test both check.
    EXPECT_FALSE(util::isInPopupGameMode);
    for (int id = 1; id <= Piano::kKeys; ++id) {
        EXPECT_EQ(colourOf(id), Colour::Grey) << id;
        // Keys 1, 3 and 5 are drawn the other way round.
        EXPECT_DOUBLE_EQ(pianoGame::get().key(id)->xScale, id % 2 ? -1 : 1) << id;
        // Keys stand 50 apart with key 3 in the middle: key 1 is 100 left of the centre and key 5
        // is 100 right of it.
        EXPECT_DOUBLE_EQ(pianoGame::get().key(id)->x, engine::centerX() + (id - 3) * 50) << id;
    }
    for (size_t k = 1; k <= Piano::kTune.size(); ++k) {
        const int lit = nextLit(2 * P);
        ASSERT_EQ(lit, Piano::kTune[k - 1]) << "note " << k;
        // Measured from the start and not from the note before, so small delays cannot add up
        // unseen: in normal mode note 4 is due at 4 x 500 = 2000 ms, give or take 40. Each key is
        // touched as soon as it lights, so this also shows that a quick answer does not bring the
        // next note forward.
        EXPECT_NEAR(g.nowMs() - startedMs, static_cast<double>(k) * P, 40) << "note " << k;
        // The last note is left lit on purpose, for the checks after the loop.
        if (k < Piano::kTune.size()) {
            ASSERT_NO_FATAL_FAILURE(touchKey(lit));
        }
    }
    // The last note has no time limit, and whatever key is touched plays it.
    g.advanceMs(3 * P);
    // An earlier note would have failed at the first of these three ticks.
    EXPECT_EQ(failures(), 0);
    EXPECT_TRUE(pianoGame::isShowing());
    // Picks the key after the lit one and wraps round at the end, so it can never be the lit key:
    // with five keys, 2 gives 3 and 5 gives 1.
    const int other = Piano::kTune.back() % Piano::kKeys + 1;
    ASSERT_NO_FATAL_FAILURE(touchKey(other));
    EXPECT_FALSE(pianoGame::isShowing());
    EXPECT_TRUE(util::isInPopupGameMode) << "given back at once";
    // The popup no longer counts as showing, but its keys can still be read here. Its group is
    // gone only by the last check of the test.
    for (int id = 1; id <= Piano::kKeys; ++id) EXPECT_EQ(colourOf(id), Colour::Green) << id;
    EXPECT_EQ(failures(), 0);
    // A second later the bookcase moves.
    const double bookcaseX = room()->bookcase()->x;
    EXPECT_TRUE(p.savedVar("pianoGameDone").is_null());
    ASSERT_TRUE(p.waitForLine(kPianoPlayed, 30 * 5)) << p.where();
    EXPECT_EQ(p.savedVar("pianoGameDone"), true);
    EXPECT_FALSE(room()->pianoSpot());
    // During the visit in which the tune is played the bookcase's spot stays but is disabled. On
    // later visits it is not there at all, as the last test of this file shows.
    EXPECT_TRUE(room()->bookcaseSpot()->disabled);
    ASSERT_TRUE(room()->passageSpot());
    EXPECT_EQ(cap6steps::timesPlayed(g, "slidingDoor"), 1);
    // The wait must cover the whole slide, or the next check would compare a position halfway.
    g.advanceMs(Piano::kRestartMs + cap6::PianoRoom::kSlideMs);
    // The bookcase moves left by exactly its own width.
    EXPECT_DOUBLE_EQ(room()->bookcase()->x, bookcaseX - room()->bookcase()->width());
    EXPECT_FALSE(pianoGame::get().group()) << "the popup has gone";
}

INSTANTIATE_TEST_SUITE_P(BothModes, Cap6PianoTick, ::testing::Values(Mode{false, 500}, Mode{true, 1000}),
                         [](const auto& info) { return std::string(info.param.easy ? "Easy" : "Normal"); });

// ---- Failures ----------------------------------------------------------------------------------------

struct Failure {
    const char* what;
    int rightNotes;      // notes played right first
    bool touchLitAgain;  // the lit note touched twice before the wrong touch
    bool touchWrong;     // a key not lit is touched (else the lit note is let pass)
    int line;
};

// Lets the test framework print the description of a failing case instead of the raw bytes of the
// struct.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.what; }

class Cap6PianoFailure : public Cap6Piano, public ::testing::WithParamInterface<Failure> {};

TEST_P(Cap6PianoFailure, FailsSaysWhyCountsAndStartsAgainFromTheFirstNote) {
    const Failure& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_NO_FATAL_FAILURE(openThePiano());
    ASSERT_NO_FATAL_FAILURE(playNotes(f.rightNotes));
    // This test and those below it use kTickMs and leave easyMode alone, so they hold only while
    // the fixture starts in the mode that kTickMs belongs to.
    const int lit = nextLit(2 * Piano::kTickMs);
    ASSERT_NE(lit, 0);
    // Stays 0 when no wrong key is touched; the colour check below reads it only in the other
    // case.
    int wrong = 0;
    if (f.touchLitAgain) {
        ASSERT_NO_FATAL_FAILURE(touchKey(lit));
        // Short enough to stay inside the 500 ms tick, so the second touch comes while this note's
        // time is still running.
        g.advanceMs(60);
        ASSERT_NO_FATAL_FAILURE(touchKey(lit));
        EXPECT_EQ(failures(), 0) << "the lit key touched twice is harmless";
    }
    if (f.touchWrong) {
        wrong = lit % Piano::kKeys + 1;
        ASSERT_NO_FATAL_FAILURE(touchKey(wrong));
    }
    // A note let pass fails only at the next tick.
    ASSERT_TRUE(g.runUntil([&] { return failures() == 1; }, 30 * 2)) << p.where();
    // The later times are measured from this moment, whether the failure came from a touch or from
    // a tick.
    const double failedMs = g.nowMs();
    // The red key is the one touched by mistake or, when nothing was touched, the one that was
    // missed.
    EXPECT_EQ(colourOf(f.touchWrong ? wrong : lit), Colour::Red);
    EXPECT_TRUE(pianoGame::get().isIdle());
    // The line shows over the piano (it goes before it is typed out).
    ASSERT_TRUE(g.runUntil([&] { return p.lineId() == f.line; }, 5)) << p.where();
    const auto& stage = g.eng().stage();
    // A higher index on the stage means drawn later, so the board with the line lies over the
    // piano.
    EXPECT_GT(stage->indexOf(storyboard::storyboardGrp().get()), stage->indexOf(pianoGame::get().group().get()));
    EXPECT_TRUE(pianoGame::isShowing());
    // Between attempts a key only sounds.
    g.advanceMs(250);
    // The tune may have sounded this note already, so the count is compared with its value just
    // before the touch.
    const int sounded = cap6steps::timesPlayed(g, "note2");
    ASSERT_NO_FATAL_FAILURE(touchKey(2));
    EXPECT_EQ(cap6steps::timesPlayed(g, "note2"), sounded + 1);
    EXPECT_EQ(failures(), 1);
    // The line clears after a second; the tune starts again 2000 ms after the failure.
    g.advanceMs(failedMs + cap6::PianoRoom::kFailureLineMs + 40 - g.nowMs());
    EXPECT_EQ(p.lineId(), 0) << p.where();
    ASSERT_TRUE(g.runUntil([] { return !pianoGame::get().isIdle(); }, 30 * 3)) << p.where();
    EXPECT_NEAR(g.nowMs() - failedMs, Piano::kRestartMs, 40);
    // The red of the failure must be gone when the new attempt starts.
    for (int id = 1; id <= Piano::kKeys; ++id) EXPECT_EQ(colourOf(id), Colour::Grey) << id;
    const int first = nextLit(2 * Piano::kTickMs);
    EXPECT_EQ(first, Piano::kTune[0]);
    // The restart only begins the attempt, and the first note still takes its tick: 2000 + 500 =
    // 2500 ms after the failure.
    EXPECT_NEAR(g.nowMs() - failedMs, Piano::kRestartMs + Piano::kTickMs, 40);
    // A note leaves the count when it lights. One less than the whole tune therefore proves that
    // the attempt began from the start, even in the case that failed after 12 right notes.
    EXPECT_EQ(pianoGame::get().notesLeft(), Piano::kTune.size() - 1);
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(p.savedVar("pianoGameDone").is_null());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Cap6PianoFailure,
    ::testing::Values(Failure{"a wrong key on the first note", 0, false, true, kPianoWrongKey},
                      Failure{"a wrong key after the right one", 4, true, true, kPianoWrongKey},
                      Failure{"the first note let pass", 0, false, false, kPianoMissedNote},
                      Failure{"a note let pass late in the tune", 12, false, false, kPianoMissedNote}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Cap6Piano, BeforeTheFirstNoteAndWithinTwoHundredMsAKeyDoesNothingButSound) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_NO_FATAL_FAILURE(openThePiano());
    const int n4 = cap6steps::timesPlayed(g, "note4"), n5 = cap6steps::timesPlayed(g, "note5");
    ASSERT_NO_FATAL_FAILURE(touchKey(4));
    ASSERT_NO_FATAL_FAILURE(touchKey(5));
    EXPECT_EQ(cap6steps::timesPlayed(g, "note4"), n4 + 1);
    EXPECT_EQ(cap6steps::timesPlayed(g, "note5"), n5) << "a second note within 200 ms stays silent";
    EXPECT_EQ(failures(), 0) << "nothing is lit yet";
    // Together with the touches this is still less than the first tick of 500 ms, so no key is lit
    // and the next touch cannot fail either.
    g.advanceMs(250);
    ASSERT_NO_FATAL_FAILURE(touchKey(5));
    EXPECT_EQ(cap6steps::timesPlayed(g, "note5"), n5 + 1);
}

TEST_F(Cap6Piano, TheTenthFailureOverAllVisitsUnlocksItsAchievementOnce) {
    // Eight failures saved beforehand stand for earlier visits, so the test needs only three more
    // to go from below the limit to past it.
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"carillonGameDone", true}, {"ach_piano", 8}}));
    ASSERT_NO_FATAL_FAILURE(openThePiano());
    const std::string& key = achievements::keyAt(Piano::kAchievement);
    // Counts the entries in the saved list, so a second unlocking would show as 2. A list that is
    // missing or is not an array counts as none.
    auto unlocked = [&] {
        const auto list = util::loadTable("unlockedAchievements.txt");
        return list.is_array() ? std::count(list.begin(), list.end(), key) : 0;
    };
    for (int count : {9, 10, 11}) {
        // Let the first note pass.
        ASSERT_TRUE(g.runUntil([&] { return failures() == count; }, 30 * 4)) << p.where();
        EXPECT_EQ(unlocked(), count >= 10 ? 1 : 0) << count;
        // Waiting for the new attempt gives the next round its full four seconds, with none spent
        // on the restart.
        ASSERT_TRUE(g.runUntil([] { return !pianoGame::get().isIdle(); }, 30 * 3)) << p.where();
    }
}

TEST_F(Cap6Piano, TheCloseButtonCancelsAPendingRestartAndLeavesTheGameAsItWas) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_NO_FATAL_FAILURE(openThePiano());
    const int lit = nextLit(2 * Piano::kTickMs);
    // A failure leaves a restart pending, which the close button then has to cancel.
    ASSERT_NO_FATAL_FAILURE(touchKey(lit % Piano::kKeys + 1));
    ASSERT_EQ(failures(), 1);
    ASSERT_TRUE(g.tap("exitButton"));
    EXPECT_FALSE(pianoGame::isShowing());
    EXPECT_TRUE(util::isInPopupGameMode);
    // Runs 2000 + 1000 = 3000 ms. A restart that was still alive would have lit its first note at
    // about 2500 and failed it at about 3000, so both the yellow key and the count of failures
    // would give it away.
    g.advanceMs(Piano::kRestartMs + 2 * Piano::kTickMs);
    EXPECT_EQ(yellowKey(), 0);
    EXPECT_FALSE(pianoGame::get().group());
    EXPECT_EQ(p.lineId(), 0) << "the failure's line went after its second";
    EXPECT_EQ(failures(), 1);
    EXPECT_TRUE(p.savedVar("pianoGameDone").is_null());
    // The tune has not been played, so the piano must still be there to try again.
    ASSERT_TRUE(room()->pianoSpot());
    // Opened again, it starts afresh.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(openThePiano());
    EXPECT_EQ(nextLit(2 * Piano::kTickMs), Piano::kTune[0]);
    EXPECT_NEAR(g.nowMs() - startedMs, Piano::kTickMs, 40);
}

// ---- The room ----------------------------------------------------------------------------------------

TEST_F(Cap6Piano, BeforeTheMusicBoxHasPlayedThePianoStopsAfterItsFirstLine) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom(nullptr));
    ASSERT_TRUE(p.look(room()->pianoSpot(), kPianoFirst)) << p.where();
    ASSERT_TRUE(p.dismiss(kPianoFirst)) << p.where();
    // Leaves a second in which the piano's second line or the popup would have come up.
    g.advanceMs(1000);
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_FALSE(pianoGame::isShowing());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

TEST_F(Cap6Piano, ItsDarkCornersTalkAndItsMusicIsSilence) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom(nullptr));
    EXPECT_LT(p.heroX(), engine::centerX()) << "from the music box, in from the left";
    EXPECT_EQ(p.savedVar("theme"), "");
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaPiano");
    ASSERT_TRUE(p.lookAndDismiss(room()->bookcaseSpot(), kBookcaseClosed)) << p.where();
    ASSERT_TRUE(p.look(engine::contentWidth() - 30, kPianoRoomEdge)) << p.where();
    ASSERT_TRUE(p.dismiss(kPianoRoomEdge)) << p.where();
    EXPECT_FALSE(room()->passageSpot()) << "no way on behind a closed bookcase";
    // A look close to the left edge walks him out, back to the music box.
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kMusicBoxRoom)) << p.where();
    EXPECT_EQ(p.savedVar("theme"), "clockLoop") << "the villa's clock again";
}

TEST_F(Cap6Piano, ResumedHeStandsInTheMiddleFacingThePiano) {
    // No previous room is given, as when a saved game is resumed.
    ASSERT_NO_FATAL_FAILURE(inTheRoom(nullptr, ""));
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_EQ(play::text(p.hero(), "dir"), "r");
}

TEST_F(Cap6Piano, OncePlayedTheBookcaseStandsAsideAndThePassageLeadsToTheDarkRoom) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"carillonGameDone", true}, {"pianoGameDone", true}}));
    // This is where the slide ends, one width left of the closed position, but set as the room is
    // built, with no slide to wait for.
    EXPECT_DOUBLE_EQ(room()->bookcase()->x,
                     engine::centerX() + cap6::PianoRoom::kBookcaseDx - room()->bookcase()->width());
    EXPECT_FALSE(room()->pianoSpot());
    EXPECT_FALSE(room()->bookcaseSpot());
    ASSERT_TRUE(room()->passageSpot());
    ASSERT_TRUE(p.look(room()->passageSpot())) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kDarkRoom)) << p.where();
}

}  // namespace
