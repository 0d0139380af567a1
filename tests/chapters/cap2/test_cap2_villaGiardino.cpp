// The garden: the climb out of the statue, the tooth (which a return to the menu can no longer
// lose), the mosaic turned by turning the device over (strict changes of sign, readings ignored
// while a line shows, a shake that only rattles, the simulator's shake, a device without an
// accelerometer), the hints on the fourth entry, and the fountain.
#include <gtest/gtest.h>

#include <optional>

#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_villaGiardino.h"
#include "engine/device.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "tests/chapters/cap2/cap2_steps.h"
#include "tests/harness/menu_harness.h"
#include "text/conversation.h"

namespace {

using namespace cap2::lines;
using cap2steps::Chapter2Test;
using Names = std::vector<std::string>;

class Cap2Garden : public Chapter2Test {
protected:
    explicit Cap2Garden(harness::Options o = {}) : Chapter2Test(std::move(o)) {}
    void SetUp() override { cap2steps::setAccelerometer(true); }
    void TearDown() override { cap2steps::setAccelerometer(false); }

    cap2::Garden* garden() { return play::currentRoomAs<cap2::Garden>(); }
    // Into the garden from the glasshouse, walking.
    void enterFromTheGlasshouse(const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap2::kGarden, cap2::kGlasshouse, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    std::string mosaicLook() { return garden()->mosaic()->sequence(); }
    int plays(const std::string& sound) { return cap2steps::timesPlayed(g, sound); }
    bool hintShown(int id) {
        for (const auto& t : g.findAll("toastText"))
            if (auto text = std::dynamic_pointer_cast<engine::TextObject>(t); text && text->text() == conversation::getStory(id))
                return true;
        return false;
    }
    // The piece set in upside down, on a phone: line 1419, put away.
    void setThePieceIn() {
        inventario::addItem(cap2::kMosaicPiece.record(), true);
        ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse());
        ASSERT_TRUE(p.dragItemTo(cap2::kMosaicPiece.name, p.hotspot("mosaic"))) << p.where();
        EXPECT_EQ(mosaicLook(), "upsidedown");
        ASSERT_TRUE(p.dismiss(kMosaicUpsideDown)) << p.where();
        EXPECT_TRUE(garden()->isWatchingTheTurn());
    }
};

TEST_F(Cap2Garden, OutOfTheLabyrinthTheDetectiveClimbsOutOfTheStatue) {
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kGarden, cap2::kLabyrinthEntrance, {{"inLabirinto", true}}));
    EXPECT_EQ(p.savedVar("inLabirinto"), false);
    EXPECT_EQ(play::currentRoom()->heroObject()->alpha, 0);
    EXPECT_EQ(garden()->statue()->sequence(), "open");
    EXPECT_FALSE(garden()->statue()->isPlaying());
    ASSERT_TRUE(p.dismiss(kOutOfTheStatue)) << p.where();
    EXPECT_TRUE(garden()->statue()->isPlaying());
    EXPECT_EQ(plays("rockDrag"), 1);
    g.advanceMs(400 + 550);
    auto hero = play::currentRoom()->heroObject();
    EXPECT_EQ(hero->alpha, 1);
    EXPECT_DOUBLE_EQ(hero->x, garden()->statue()->x + 20);
    EXPECT_TRUE(walker::canWalk);
    // The tap on line 312 now only clears it, and the counter rests at 313: the next comment takes
    // two taps, the first running its action with the comment still up.
    ASSERT_TRUE(p.dismiss(kStatueOpens)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("statue"), kStatue)) << p.where();
    p.tapMessage();
    EXPECT_EQ(p.lineId(), kStatue);
    ASSERT_TRUE(p.dismiss(kStatue)) << p.where();
    EXPECT_EQ(p.lineId(), 0);
}

TEST_F(Cap2Garden, TheToothIsInThePocketsTheMomentItComesLooseAndSurvivesAReturnToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse({{"cavalloVisited", true}}));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("statue"), kLooseTooth)) << p.where();
    EXPECT_EQ(p.savedVar("denteTaken"), true);
    EXPECT_EQ(p.inventoryNames(), Names{"dente"}) << "not a second later: now";
    EXPECT_EQ(garden()->statue()->sequence(), "dente");
    // The exit button, twice, within the second the tooth used to wait for.
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    harness::MenuPlayer menu(g);
    g.advanceMs(1500);
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap2::kGarden, 30 * 3)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"dente"});
    EXPECT_EQ(garden()->statue()->sequence(), "dente");
    EXPECT_EQ(garden()->statueSpot()->index, kStatue) << "nothing more to take";
    EXPECT_EQ(plays("inventarioIn"), 0) << "its sound waited a second, and the return to the menu cut it";
    // The tooth still opens the horse.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGlasshouse));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kTooth.name, p.hotspot("horse"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kToothIn)) << p.where();
    EXPECT_EQ(p.savedVar("cavalloOpened"), true);
}

TEST_F(Cap2Garden, TheStatueTakesNoItem) {
    inventario::addItem(cap2::kBucket.record(), true);
    ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse());
    ASSERT_TRUE(p.dragItemTo(cap2::kBucket.name, p.hotspot("statue"))) << p.where();
    ASSERT_TRUE(p.waitForLine(play::lines::kNoEffect)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"secchio"});
    EXPECT_EQ(play::currentRoom()->dialogueCursor(), play::lines::kNoEffect + 1);
}

// The hints on the fourth counted entry, not before; the counting goes on after.
struct Hint {
    nlohmann::json vars;
    const char* key;
    int hint;
};
class Cap2GardenHints : public Cap2Garden, public ::testing::WithParamInterface<Hint> {};

TEST_P(Cap2GardenHints, ShowOnTheFourthCountedEntry) {
    const Hint h = GetParam();
    for (int entry = 1; entry <= 5; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        ASSERT_NO_FATAL_FAILURE(enter(cap2::kGarden, cap2::kGlasshouse, h.vars));
        EXPECT_EQ(p.savedVar(h.key), entry - 1);
        EXPECT_EQ(hintShown(h.hint), entry == 4);
        g.advanceMs(5100);  // the toast goes
    }
}

INSTANTIATE_TEST_SUITE_P(
    Garden, Cap2GardenHints,
    ::testing::Values(Hint{{{"cavalloVisited", true}}, "hintDente", kHintForTheTooth},
                      Hint{{{"mosaicoStep", 1}}, "hintMosaic", kHintForTheMosaic}),
    [](const auto& info) { return std::string(info.param.key); });

// Two readings after the piece went in: the first is the reference, the second turns the mosaic
// only when its x gravity has the strictly opposite sign.
struct Turn {
    double first, second;
    bool turns;
};
class Cap2GardenTurn : public Cap2Garden, public ::testing::WithParamInterface<Turn> {};

TEST_P(Cap2GardenTurn, TurnsOnAStrictChangeOfSign) {
    const Turn t = GetParam();
    ASSERT_NO_FATAL_FAILURE(setThePieceIn());
    cap2steps::tilt(g, t.first);
    EXPECT_EQ(p.lineId(), 0) << "the first reading has nothing to compare with";
    cap2steps::tilt(g, t.second);
    if (!t.turns) {
        EXPECT_EQ(p.lineId(), 0);
        EXPECT_EQ(mosaicLook(), "upsidedown");
        EXPECT_EQ(p.savedVar("mosaicoStep"), 1);
        return;
    }
    EXPECT_EQ(p.lineId(), kMosaicTurned);
    EXPECT_EQ(mosaicLook(), "doing");
    EXPECT_EQ(p.savedVar("mosaicoStep"), 2);
    EXPECT_FALSE(garden()->isWatchingTheTurn());
    g.advanceMs(600);
    EXPECT_EQ(plays("keys"), 1);
    // Examining it now says 342 and gives the skull key.
    ASSERT_TRUE(p.dismiss(kMosaicTurned)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaic"), kMosaicKey)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"skullKey"});
    EXPECT_EQ(p.savedVar("mosaicoStep"), 3);
    EXPECT_EQ(mosaicLook(), "done");
}

INSTANTIATE_TEST_SUITE_P(Signs, Cap2GardenTurn,
                         ::testing::Values(Turn{-0.5, 0.5, true}, Turn{0.6, -0.1, true}, Turn{0.3, 0.9, false},
                                           Turn{-0.3, -0.9, false}, Turn{0, 0.5, false}, Turn{-0.5, 0, false}),
                         [](const auto& info) {
                             auto name = [](double v) { return v < 0 ? std::string("minus") : v > 0 ? "plus" : "zero"; };
                             return name(info.param.first) + "Then" + name(info.param.second) + "_" +
                                    std::to_string(info.index);
                         });

TEST_F(Cap2Garden, ReadingsWhileALineShowsAreNeitherJudgedNorRecorded) {
    inventario::addItem(cap2::kMosaicPiece.record(), true);
    ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse());
    ASSERT_TRUE(p.dragItemTo(cap2::kMosaicPiece.name, p.hotspot("mosaic"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kMosaicUpsideDown)) << p.where();
    cap2steps::tilt(g, 0.5);   // ignored: line 1419 shows
    cap2steps::tilt(g, -0.5);  // ignored too, though the sign changed
    EXPECT_EQ(mosaicLook(), "upsidedown");
    p.tapMessage();
    cap2steps::tilt(g, -0.5);  // the first recorded reading
    EXPECT_EQ(mosaicLook(), "upsidedown") << "had the +0.5 been recorded, this would have turned it";
    cap2steps::tilt(g, 0.5);
    EXPECT_EQ(mosaicLook(), "doing");
}

TEST_F(Cap2Garden, AShakeOnlyRattlesTheDetectiveUnlessTheSignChangesWithIt) {
    ASSERT_NO_FATAL_FAILURE(setThePieceIn());
    const int vibrations = g.eng().device().vibrationCount();
    cap2steps::tilt(g, 0.4, true);
    EXPECT_EQ(p.lineId(), kShakeNoTurn);
    g.advanceMs(400);
    EXPECT_EQ(g.eng().device().vibrationCount(), vibrations + 3);
    EXPECT_EQ(plays("quake"), 1);
    EXPECT_EQ(mosaicLook(), "upsidedown");
    ASSERT_TRUE(p.dismiss(kShakeNoTurn)) << p.where();
    // A shake whose x gravity changed sign turns it.
    cap2steps::tilt(g, -0.4, true);
    EXPECT_EQ(p.lineId(), kMosaicTurned);
    EXPECT_EQ(mosaicLook(), "doing");
}

TEST_F(Cap2Garden, ATapOnTheUpsideDownMosaicOnlyNudges) {
    ASSERT_NO_FATAL_FAILURE(setThePieceIn());
    ASSERT_TRUE(g.tap("mosaic"));
    g.advance();
    EXPECT_EQ(p.lineId(), kMosaicTapped);
    const std::string typed = p.currentLine();
    ASSERT_TRUE(g.tap("mosaic"));  // while a line shows: nothing, not even a fresh start
    EXPECT_EQ(p.lineId(), kMosaicTapped);
    EXPECT_GT(p.currentLine().size(), typed.size());
    EXPECT_EQ(mosaicLook(), "upsidedown");
}

TEST_F(Cap2Garden, WithoutAnAccelerometerThePieceTurnsTheMomentItIsSetIn) {
    cap2steps::setAccelerometer(false);
    inventario::addItem(cap2::kMosaicPiece.record(), true);
    ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse());
    ASSERT_TRUE(p.dragItemTo(cap2::kMosaicPiece.name, p.hotspot("mosaic"))) << p.where();
    EXPECT_EQ(p.lineId(), 0) << "no line";
    EXPECT_EQ(mosaicLook(), "doing");
    EXPECT_EQ(plays("click"), 2) << "set in, and turned";
    g.advanceMs(600);
    EXPECT_EQ(plays("keys"), 1);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaic"), kMosaicKey)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"skullKey"});
}

// Entering at each step of the mosaic, on a device without an accelerometer.
struct Entry {
    int step;
    const char* look;
    int comment;
    bool givesTheKey;
};
class Cap2GardenMosaicEntry : public Cap2Garden, public ::testing::WithParamInterface<Entry> {};

TEST_P(Cap2GardenMosaicEntry, ShowsAndAnswersByTheStep) {
    const Entry e = GetParam();
    cap2steps::setAccelerometer(false);
    ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse({{"mosaicoStep", e.step}}));
    EXPECT_EQ(mosaicLook(), e.look);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaic"), e.comment)) << p.where();
    if (e.step == 1) {
        // Examined at step 1: it turns.
        EXPECT_EQ(mosaicLook(), "doing");
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaic"), kMosaicKey)) << p.where();
    }
    EXPECT_EQ(p.inventoryNames(), e.givesTheKey ? Names{"skullKey"} : Names{});
}

INSTANTIATE_TEST_SUITE_P(Steps, Cap2GardenMosaicEntry,
                         ::testing::Values(Entry{1, "upsidedown", kMosaicTurned, true},
                                           Entry{2, "doing", kMosaic, true}, Entry{3, "done", kMosaic, false}),
                         [](const auto& info) { return "step" + std::to_string(info.param.step); });

// The development build stands in for the simulator.
harness::Options simulator() {
    harness::Options o;
    o.development = true;
    return o;
}
class Cap2GardenInTheSimulator : public Cap2Garden {
protected:
    Cap2GardenInTheSimulator() : Cap2Garden(simulator()) {}
};

TEST_F(Cap2GardenInTheSimulator, TheFirstShakeRattlesAndTheNextTurnsTheMosaic) {
    ASSERT_NO_FATAL_FAILURE(setThePieceIn());
    cap2steps::tilt(g, 0.4, true);
    EXPECT_EQ(p.lineId(), kShakeNoTurn);
    ASSERT_TRUE(p.dismiss(kShakeNoTurn)) << p.where();
    cap2steps::tilt(g, 0.4, true);  // no change of sign: the simulator's shake turns it all the same
    EXPECT_EQ(p.lineId(), kMosaicTurned);
    EXPECT_EQ(mosaicLook(), "doing");
}

TEST_F(Cap2Garden, TheFountainBreaksOnceForTheAmphora) {
    ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse({{"sputato", true}}));
    const int sounds = plays("inventarioIn");
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("fountain"), kFountain)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"anfora"});
    EXPECT_EQ(p.savedVar("fontanaVandalizzata"), true);
    EXPECT_EQ(plays("breakingStatue"), 1);
    EXPECT_EQ(plays("inventarioIn"), sounds) << "the amphora comes silently";
    g.advanceMs(1100);
    EXPECT_EQ(plays("inventarioIn"), sounds + 1) << "its sound a second later";
    auto broken = p.hotspot("fountain");
    EXPECT_TRUE(!broken || !broken->x()) << "the broken fountain answers no more in this visit";
    // Later visits: it answers 242 and nothing happens.
    ASSERT_NO_FATAL_FAILURE(enterFromTheGlasshouse({{"sputato", true}}));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("fountain"), kFountain)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"anfora"});
    // Before the figure had its mouthful the fountain is no hotspot at all.
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kGarden, cap2::kGlasshouse, {{"sputato", nullptr}}));
    EXPECT_EQ(p.hotspot("fountain"), nullptr);
}

}  // namespace
