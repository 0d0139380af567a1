// The player's steps through the first third of chapter 6 (see cap6_steps.h).
#include "tests/chapters/cap6/cap6_steps.h"

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_piantaGame.h"
#include "chapters/cap6/cap6_sassiGame.h"
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chapters/cap6/cap6_boscoFune.h"
#include "chapters/cap6/cap6_boscoLagoGhiacciato.h"
#include "chapters/cap6/cap6_carillonGame.h"
#include "chapters/cap6/cap6_pianoGame.h"
#include "chapters/cap6/cap6_villaAtrio.h"
#include "chapters/cap6/cap6_villaStanzaCarillon.h"
#include "engine/input.h"

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/walker.h"
#include "shell/util_frame.h"

namespace cap6steps {

using namespace cap6::lines;

namespace {

// The tramp's spot, wherever the pan left it.
util::HotspotPtr trampSpot(harness::Player& p) { return p.hotspot("trampSpot"); }

// A menu row once the menu is up, then its two answer lines.
void choose(harness::Player& p, int row) {
    // The row is retried until the menu accepts it, for three seconds at most. Its answers are the
    // two ids that follow, which holds for the rows passed in here.
    ASSERT_TRUE(p.game().runUntil([&] { return p.chooseOption(row); }, 30 * 3)) << "no row " << row;
    ASSERT_TRUE(p.dismiss(row + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(row + 2)) << p.where();
}

}  // namespace

// ---- The street ------------------------------------------------------------------------------------

void playTitleCard(harness::Player& p) {
    // Needs no tap: the card gives way by itself. It ends with kTonyaWaits on the board, not yet
    // tapped, because playAbduction begins by dismissing that line.
    ASSERT_EQ(p.game().currentScene(), cap6::kTitleCard);
    ASSERT_TRUE(p.waitForScene(cap6::kAbduction, 30 * 8)) << p.where();
    ASSERT_TRUE(p.waitForLine(kTonyaWaits)) << p.where();
}

void playAbduction(harness::Player& p) {
    ASSERT_TRUE(p.dismiss(kTonyaWaits)) << p.where();  // the car sets off
    ASSERT_TRUE(p.waitForLine(kCarArrived, 30 * 10)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kClubSwings)) << p.where();
    ASSERT_TRUE(p.dismiss(kClubSwings)) << p.where();  // the club
    // The last tap sets off the club and the change of scene, so the step ends in the tramp's
    // street while the street may still be panning. playTrampFirstTalk waits for that.
    ASSERT_TRUE(p.waitForScene(cap6::kTrampStreet, 30 * 8)) << p.where();
}

void playTrampFirstTalk(harness::Player& p, int choice) {
    // The street pans first (nothing to do meanwhile), then Junior walks in from the left.
    ASSERT_TRUE(p.game().runUntil([&] { return p.heroX() > 0; }, 30 * 15)) << "the pan did not end: " << p.where();
    // An x above 0 only shows that he has come in from the left; the controls are his once this
    // second wait is over.
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << "the walk in did not end: " << p.where();
    // The spot is fetched after the pan, since its place depends on where the pan stopped.
    ASSERT_TRUE(p.look(trampSpot(p), kTrampFirstTalk)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kTrampFirstMenu)) << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(choose(p, choice));
    // Only the coin leads to more talk. After the other row the two answers close the
    // conversation, and waiting for kTrampAfterCoin would time out.
    if (choice == kOfferACoin) {
        ASSERT_TRUE(p.waitForLine(kTrampAfterCoin)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kTrampAfterCoinEnd)) << p.where();
        ASSERT_TRUE(p.dismiss(kTrampAfterCoinEnd)) << p.where();
    }
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void walkToTheWallet(harness::Player& p) {
    // Fifteen seconds leave room for a street that is still busy when the step starts, where the
    // other steps use the default wait.
    ASSERT_TRUE(p.waitUntilWalking(30 * 15)) << p.where();
    // Thirty units in from the right edge is the way out in this and many later scenes: at width
    // 600 he is sent to 570.
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kWalletStreet)) << p.where();
}

void pickUpTheWallet(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletFound)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kWalletLastLine)) << p.where();
    // Read while the last line is still on the board, before the tap that leads away. A value of 2
    // means he goes back to the tramp; with another value the talk runs on to the villa. The
    // caller must follow with playTrampSecondTalk only in the first case.
    const bool backToTheTramp = cap6::kTalkedWithTramp.asInt() == 2;
    if (backToTheTramp) {
        p.tapMessage();
        ASSERT_TRUE(p.waitForScene(cap6::kTrampStreet)) << p.where();
        return;
    }
    ASSERT_TRUE(p.tapUntilLine(kToTheVillaEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaGate)) << p.where();
}

void playTrampSecondTalk(harness::Player& p, int choice) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(trampSpot(p), kTrampSecondTalk)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kTrampSecondMenu)) << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(choose(p, choice));
    // Asking about the car leaves Junior free, and the talk about the villa waits until he looks
    // at the ticket. With the other row the same talk comes unprompted, so it is only waited for.
    // Both ways meet at kToTheVilla.
    if (choice == kAskAboutTheCar) {
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.look(30, kToTheVilla)) << p.where();  // the ticket by the wall
    } else {
        ASSERT_TRUE(p.waitForLine(kToTheVilla)) << p.where();
    }
    ASSERT_TRUE(p.tapUntilLine(kToTheVillaEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaGate)) << p.where();
}

// ---- The villa's grounds ---------------------------------------------------------------------------

void solveCover(harness::Player& p, const cap6::CoverPuzzle& puzzle) {
    harness::Game& g = p.game();
    // The target has to exist as well as the popup, because the loop below aims at it from its
    // first turn.
    ASSERT_TRUE(g.runUntil([&] { return puzzle.isShowing() && puzzle.target(); }, 30 * 2)) << "the popup is not open";
    // Whatever lies on top at the thing's centre is dragged up to the left corner; once the
    // thing itself is on top, that drag lets go of it and the puzzle is solved.
    for (int tries = 0; tries < 80 && !puzzle.isSolved(); ++tries) {
        // Fetched again on each try, so the drag starts from where the thing lies now.
        const auto target = puzzle.target();
        ASSERT_TRUE(target);
        // The drop point steps down through y 30, 40, 50, 60 and 70 and then starts over, so the
        // pieces do not all pile up on one spot: try 7 gives 7 % 5 = 2, which is y 50.
        g.drag({target->x, target->y}, {30, 30.0 + (tries % 5) * 10}, 4);
    }
    // Eighty drags are the limit; with a heap that needs more, the step fails here instead of
    // looping on.
    ASSERT_TRUE(puzzle.isSolved()) << "the thing under the heap was never reached";
}

void playGrounds(harness::Player& p) {
    // Places are given from the centre or the right edge, so the same walk works at different
    // screen widths. The order matters: the cutters come from the shed before the fence is cut,
    // and the stones are searched before the modern key is dragged to the front door.
    const double cx = engine::centerX(), w = engine::contentWidth();
    ASSERT_TRUE(p.dismiss(kVillaGateLine)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(w - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaSide)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(w - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kShed)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx, kCuttersFound)) << p.where();
    ASSERT_TRUE(p.dismiss(kCuttersFound)) << p.where();
    ASSERT_TRUE(p.look(w - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaSide)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The cutters are dragged from the inventory, so this fails if the shed's line was shown
    // without the item being gained.
    ASSERT_TRUE(p.dragItemTo(cap6::kWireCutters.name, p.hotspot("fenceZone"))) << p.where();
    ASSERT_TRUE(p.dismiss(kFenceCutLine)) << p.where();
    ASSERT_TRUE(p.look(cx + 90)) << p.where();  // through the hole
    ASSERT_TRUE(p.waitForScene(cap6::kVillaDoor)) << p.where();

    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx - 120, kPlant)) << p.where();
    ASSERT_TRUE(p.dismiss(kPlant)) << p.where();
    // The popup opens once the plant's line is tapped away; solveCover does its own waiting for
    // it, up to two seconds.
    ASSERT_NO_FATAL_FAILURE(solveCover(p, piantaGame::puzzle()));
    ASSERT_TRUE(p.dismiss(kPlantSolved)) << p.where();
    // The popup has to be gone before the next look, which is a tap on the room beneath it.
    ASSERT_TRUE(p.game().runUntil([] { return !piantaGame::isShowing(); }, 30)) << "the plant's popup stays";
    ASSERT_TRUE(p.look(w - 30)) << p.where();  // into the yard
    ASSERT_TRUE(p.waitForScene(cap6::kVillaGate)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // From the yard, 189 right of the centre is the garage, while 20 right of it, used on the way
    // back, is the villa's door.
    ASSERT_TRUE(p.look(cx + 189)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kGarage)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx + 10, kGarageTracks)) << p.where();
    ASSERT_TRUE(p.dismiss(kGarageTracks)) << p.where();
    ASSERT_TRUE(p.look(w - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaGate)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx + 20)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaDoor)) << p.where();

    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx + 90, kStones)) << p.where();
    ASSERT_TRUE(p.dismiss(kStones)) << p.where();
    ASSERT_NO_FATAL_FAILURE(solveCover(p, sassiGame::puzzle()));
    ASSERT_TRUE(p.dismiss(kStonesSolved)) << p.where();
    ASSERT_TRUE(p.game().runUntil([] { return !sassiGame::isShowing(); }, 30)) << "the stones' popup stays";
    // The drag also proves that the key was gained from the stones; the door's line then has to be
    // tapped away before he can walk in.
    ASSERT_TRUE(p.dragItemTo(cap6::kModernKey.name, p.hotspot("frontDoor"))) << p.where();
    ASSERT_TRUE(p.dismiss(kKeyTurns)) << p.where();
    ASSERT_TRUE(p.look(cx)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
}

// ---- The villa ----------------------------------------------------------------------------------------

void playHallUpToTheBusts(harness::Player& p) {
    const double cx = engine::centerX();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx - 100)) << p.where();  // the stairs' left foot
    // The stairs get 2.1 seconds before the controls are asked about; playTwinsRoom does the same
    // on the way down.
    p.game().advanceMs(2100);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // From the upper floor the right edge leads to the busts' room. From below, the same spot
    // leads to the corridor, as in playStatueAndCorridor.
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kBustsRoom)) << p.where();
}

void playBustsRoom(harness::Player& p) {
    // The buttons stand at fifths of the width. At width 600, u is 120 and they are at 120, 240,
    // 360 and 480; the last bust starts at 550, near the edge and away from them.
    const double w = engine::contentWidth(), u = w / 5;
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Grey to the free grey button, then each bust to the button the last one freed.
    const std::pair<double, double> moves[] = {{2 * u, 4 * u}, {u, 2 * u}, {3 * u, u}, {w - 50, 3 * u}};
    // There is one free button at a time, so the order is fixed. At width 600 the moves are 240 to
    // 480, 120 to 240, 360 to 120 and 550 to 360, each filling the place just emptied. The first
    // look picks the bust up, the second sets it down.
    for (const auto& [from, to] : moves) {
        ASSERT_TRUE(p.look(from)) << "picking up at " << from << ": " << p.where();
        ASSERT_TRUE(p.look(to)) << "setting down at " << to << ": " << p.where();
    }
    ASSERT_TRUE(p.waitForLine(kBustsOpen, 30 * 6)) << p.where();
    ASSERT_TRUE(p.dismiss(kBustsOpen)) << p.where();
    // One gift per button. Both dolls share a line, so it is dismissed each time before the next
    // look, or the second doll could be taken for found while the first one's line was still up.
    const std::pair<double, int> gifts[] = {{u, kPenguinFound}, {2 * u, kDollFound}, {3 * u, kDollFound}, {4 * u, kGemFound}};
    for (const auto& [x, line] : gifts) {
        ASSERT_TRUE(p.look(x, line)) << p.where();
        ASSERT_TRUE(p.dismiss(line)) << p.where();
    }
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
}

void playCompassRoom(harness::Player& p) {
    // Starts on the upper floor of the hall, where leaving the busts' room puts him, and takes the
    // left edge from there.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kCompassRoom)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto table = p.hotspot("penguinTable");
    ASSERT_TRUE(table) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap6::kPenguin.name, table)) << p.where();
    ASSERT_TRUE(p.dismiss(kPenguinSetDown)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The table is looked at only after the penguin is set down and its line is gone; this second
    // look is what sets the penguin going.
    ASSERT_TRUE(p.look(table, kTableLaid)) << p.where();
    ASSERT_TRUE(p.dismiss(kTableLaid)) << p.where();
    // The penguin's trip happens with no input, so the wait is a long one, ten seconds.
    ASSERT_TRUE(p.waitForLine(kPenguinBringsAGem, 30 * 10)) << p.where();
    ASSERT_TRUE(p.dismiss(kPenguinBringsAGem)) << p.where();
    // The line that brings the gem does not hand it over. He still has to pick it up, 20 left of
    // the centre.
    ASSERT_TRUE(p.look(engine::centerX() - 20, kGemLying)) << p.where();
    ASSERT_TRUE(p.dismiss(kGemLying)) << p.where();
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
}

void playTwinsRoom(harness::Player& p) {
    auto& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // He comes from the upper floor, and the twins' room is reached from the left edge below;
    // without the stairs, the same edge would lead to the compass room.
    ASSERT_TRUE(p.look(engine::centerX())) << p.where();  // down the stairs
    g.advanceMs(2100);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kTwinsRoom)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto table = p.hotspot("twinsTable");
    ASSERT_TRUE(table) << p.where();
    // One doll at a time: the line and the walk back to free control must be over before the next
    // item can be dragged.
    for (const char* doll : {cap6::kDoll1.name, cap6::kDoll2.name}) {
        ASSERT_TRUE(p.dragItemTo(doll, table)) << doll << ": " << p.where();
        ASSERT_TRUE(p.dismiss(kDollSetDown)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // Two steps on the left and one on the right bring the dolls to where the table can be laid;
    // kTableLaid below is expected only after these three. Each step has its own line to put away.
    for (const char* stepper : {"leftStepper", "leftStepper", "rightStepper"}) {
        ASSERT_TRUE(p.look(p.hotspot(stepper), kDollStepped)) << stepper << ": " << p.where();
        ASSERT_TRUE(p.dismiss(kDollStepped)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    ASSERT_TRUE(p.look(table, kTableLaid)) << p.where();
    ASSERT_TRUE(p.dismiss(kTableLaid)) << p.where();
    ASSERT_TRUE(p.waitForLine(kDollsMeet, 30 * 12)) << p.where();
    ASSERT_TRUE(p.dismiss(kDollsMeet)) << p.where();
    for (const char* gem : {cap6::kGem3.name, cap6::kGem4.name}) {
        // The gems' hotspots go by the items' names. The spot is checked before its x is read, so
        // a gem that did not appear fails with its name.
        auto spot = p.hotspot(gem);
        ASSERT_TRUE(spot) << gem << ": " << p.where();
        ASSERT_TRUE(p.look(*spot->x(), kGemLying)) << gem << ": " << p.where();
        ASSERT_TRUE(p.dismiss(kGemLying)) << p.where();
    }
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
}

void playStatueAndCorridor(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    for (const play::Item* gem : cap6::kGems) {
        // Fetched for each gem, so a change of scene between two of them shows up as a failed
        // assertion and not as a stale pointer.
        auto* hall = play::currentRoomAs<cap6::Hall>();
        ASSERT_TRUE(hall) << p.where();
        ASSERT_TRUE(p.dragItemTo(gem->name, hall->statueSpot())) << gem->name << ": " << p.where();
        // The fourth gem has a line of its own, because it completes the statue. The pointers can
        // be compared directly, as the loop walks the same array.
        ASSERT_TRUE(p.waitForLine(gem == cap6::kGems[3] ? kLastGemSet : kGemSet)) << gem->name << ": " << p.where();
        // No id is needed: the line has just been checked, whichever of the two it was.
        ASSERT_TRUE(p.dismiss()) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kCorridor)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kMusicBoxRoom)) << p.where();
}

namespace {

// A finger put down on a disc's ring, `turns` move events clockwise (its angle growing a little
// each time), or held still for as many (which turns the disc back), then lifted.
void turnDisc(harness::Game& g, double radius, int turns) {
    // The finger starts at 20 degrees and gains half a degree per move, so 100 turns take it from
    // 20 to 70. What counts for the disc is the number of move events, not that arc: playMusicBox
    // asks for a hundred to turn a disc a hundred degrees.
    double a = 20;
    auto at = [&] {
        const double r = a * std::numbers::pi / 180;
        return engine::Point{engine::centerX() + radius * std::cos(r), engine::centerY() + radius * std::sin(r)};
    };
    auto pt = at();
    g.touch(engine::TouchPhase::Began, pt.x, pt.y, 4);
    // The sign picks the direction and the size gives the count. With -30 the point is not worked
    // out again, so thirty moves arrive at the same place and the disc runs back.
    for (int i = 0; i < std::abs(turns); ++i) {
        if (turns > 0) {
            a += 0.5;
            pt = at();
        }
        g.touch(engine::TouchPhase::Moved, pt.x, pt.y, 4);
    }
    // The finger must be lifted, since the next disc is turned with the same finger number.
    g.touch(engine::TouchPhase::Ended, pt.x, pt.y, 4);
}

// The key lit yellow now (0: none).
int yellowKey() {
    // Ids start at 1, which leaves 0 free to mean that no key is lit. If two were yellow, the
    // lower id would win.
    for (int id = 1; id <= cap6::PianoGame::kKeys; ++id) {
        auto k = pianoGame::get().key(id);
        // Blue has to be tested too, or a white key, with all three at 1, would pass for a lit
        // one. Missing keys are skipped.
        if (k && k->fill.r == 1 && k->fill.g == 1 && k->fill.b == 0) return id;
    }
    return 0;
}

}  // namespace

// Opens the box by talking, turns the two discs that are out of place, and leaves through the
// passage to the piano. The outer disc is left alone, because touching it would turn it away from
// 90.
void playMusicBox(harness::Player& p) {
    auto& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 200, kMusicBoxTalk)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMusicBoxOpens)) << p.where();
    ASSERT_TRUE(p.dismiss(kMusicBoxOpens)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return carillonGame::isShowing(); }, 30)) << p.where();
    g.advance(2);
    // The outer disc already points at 90: the middle one a hundred degrees on (350 comes round to
    // 90), the inner one thirty back.
    turnDisc(g, 75, 100);
    turnDisc(g, 30, -30);
    // Asserted straight after the last lift, with no wait: the discs must already be right, so a
    // wrong count of moves fails here and not as a missing line later.
    ASSERT_TRUE(carillonGame::get().isSolved()) << p.where();
    // The music plays before the line comes, hence the sixteen seconds.
    ASSERT_TRUE(p.waitForLine(kMusicBoxPlayed, 30 * 16)) << p.where();
    ASSERT_TRUE(p.dismiss(kMusicBoxPlayed)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 40)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kPianoRoom)) << p.where();
}

// Plays by watching the keys, not by knowing the tune: it touches whichever key is yellow until
// the popup closes, for at most forty seconds. The count of touches is then compared with the
// tune's length.
void playTune(harness::Player& p) {
    auto& g = p.game();
    int touched = 0;
    const bool played = g.runUntil(
        [&] {
            // Tested before the keys are read, because the game may have closed in the frame just
            // run.
            if (!pianoGame::isShowing()) return true;
            if (const int id = yellowKey()) {
                // No frame has passed since yellowKey found this key, so it is still there and
                // needs no check of its own.
                auto k = pianoGame::get().key(id);
                g.touch(engine::TouchPhase::Began, k->x, k->y, 5);
                g.touch(engine::TouchPhase::Ended, k->x, k->y, 5);
                ++touched;
            }
            // The touches run frames too, and the last one may close the popup, so the test is
            // made again.
            return !pianoGame::isShowing();
        },
        30 * 40);
    ASSERT_TRUE(played) << "keys touched: " << touched << "; " << p.where();
    // A note touched twice or missed shows up as a different count. It is an EXPECT, so the story
    // can still go on after a mismatch.
    EXPECT_EQ(touched, static_cast<int>(cap6::PianoGame::kTune.size()));
}

void playPianoRoom(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() - 100, kPianoFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kPianoSecond)) << p.where();
    ASSERT_TRUE(p.dismiss(kPianoSecond)) << p.where();
    // The popup must be open before playTune starts, because playTune takes a closed popup as the
    // end of the tune and would stop with no key touched.
    ASSERT_TRUE(p.game().runUntil([] { return pianoGame::isShowing(); }, 30)) << p.where();
    ASSERT_NO_FATAL_FAILURE(playTune(p));
    ASSERT_TRUE(p.waitForLine(kPianoPlayed, 30 * 6)) << p.where();
    ASSERT_TRUE(p.dismiss(kPianoPlayed)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.game().advanceMs(2500);  // the bookcase slides out of the way
    // The way on is 42 left of the centre, behind the bookcase, so looking there any earlier would
    // not lead to the dark room.
    ASSERT_TRUE(p.look(engine::centerX() - 42)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kDarkRoom)) << p.where();
}

void playDarkRoom(harness::Player& p) {
    auto& g = p.game();
    ASSERT_TRUE(p.waitForLine(kDarkRoomArrival, 30 * 4)) << p.where();
    ASSERT_TRUE(p.dismiss(kDarkRoomArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Groping in the dark until the switch can be found.
    ASSERT_TRUE(g.runUntil([&] { return p.hotspot("lightSwitch") != nullptr; }, 30 * 25)) << p.where();
    // The switch is looked up only now, since its hotspot does not exist until he has groped about
    // long enough.
    ASSERT_TRUE(p.look(p.hotspot("lightSwitch"), kLightSwitch)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kDarkRoomRunEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(kDarkRoomRunEnd)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30, kDarkRoomExit)) << p.where();
    // Ends with the tap, without waiting for the next scene. playChase checks its scene at once,
    // so the caller has to wait for the chase in between.
    ASSERT_TRUE(p.dismiss(kDarkRoomExit)) << p.where();
}

// ---- The chase and the woods ----------------------------------------------------------------------

void playChase(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap6::kChase);
    // The race and the crash take a little over six seconds; nothing on the board meanwhile.
    for (int i = 0; i < 4; ++i) {
        // Four taps, one a second, all fall within the race. They show that tapping neither skips
        // it nor brings a line up early.
        p.game().advanceMs(1000);
        p.tapMessage();
        ASSERT_FALSE(p.lineReady()) << p.where();
    }
    // About two seconds of the race are left here; eight leave a margin.
    ASSERT_TRUE(p.waitForLine(kAfterTheCrash, 30 * 8)) << p.where();
    ASSERT_TRUE(p.dismiss(kAfterTheCrash)) << p.where();
    ASSERT_TRUE(p.dismiss(kAfterTheCrashEnd)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kForestRoad, 30 * 3)) << p.where();
}

void walkBehindTheWreck(harness::Player& p) {
    // The left edge leads behind the wreck. The step stops there with the controls free, which is
    // where followTheBloodTracks and talkToTheMayor both start.
    ASSERT_EQ(p.game().currentScene(), cap6::kForestRoad);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kBehindTheWreck)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void followTheBloodTracks(harness::Player& p) {
    ASSERT_TRUE(p.look(p.hotspot("bloodTracks"), kBloodTracks)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBloodTracksEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(kBloodTracksEnd)) << p.where();
    // Waiting for the controls lets talkToTheMayor follow directly.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void talkToTheMayor(harness::Player& p) {
    ASSERT_TRUE(p.look(p.hotspot("mayorSpot"), kMayorTalk)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMayorTalkEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(kMayorTalkEnd)) << p.where();
    // This talk leads out of the scene, so unlike the blood tracks it ends with a wait for the
    // forest and not for the controls.
    ASSERT_TRUE(p.waitForScene(cap6::kEndlessForest, 30 * 4)) << p.where();
}

// Holds one arrow down until the line is ready or the frames run out. The arrow is released in
// both cases, so a timeout leaves no finger down for the next step. It returns the outcome instead
// of asserting, which lets the caller decide what a missing line means.
bool marchUntilLine(harness::Player& p, const std::string& side, int id, int maxFrames) {
    p.holdArrow(side);
    const bool came = p.game().runUntil([&] { return p.lineReady(id); }, maxFrames);
    p.releaseArrow();
    return came;
}

void marchThroughTheForest(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap6::kEndlessForest);
    ASSERT_TRUE(p.dismiss(kForestArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // A little over 33 s of marching right, and as long again with the ghosts behind.
    ASSERT_TRUE(marchUntilLine(p, "r", kGhostsCome)) << p.where();
    ASSERT_TRUE(p.dismiss(kGhostsCome)) << p.where();
    // The ghosts' line interrupts the march and the arrow has been let go, so the second stretch
    // needs the controls back and a new press.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(marchUntilLine(p, "r", kGhostsFarEnough)) << p.where();
    // The step ends at this tap and leaves the wait for the next scene to the caller.
    ASSERT_TRUE(p.dismiss(kGhostsFarEnough)) << p.where();
}

// Lifts the finger when the object goes out of scope while still holding, as when an assertion
// returns from the middle of the rope. The engine may be gone by then, so its existence is checked
// first.
ArrowFinger::~ArrowFinger() {
    if (side_ && engine::Engine::exists()) g_.eng().queueTouch(engine::TouchPhase::Ended, at_.x, at_.y, harness::kArrowFinger);
}

// Steers with one finger that is moved between the arrows. The events are only queued and take
// effect when the caller runs a frame, so the steering itself costs no time.
void ArrowFinger::hold(const std::optional<std::string>& side) {
    // Asking for the side already held does nothing, so calling this on every frame keeps the
    // press going instead of restarting it.
    if (side == side_) return;
    // The old press is ended first, because both arrows use the same finger number. Going from "l"
    // to "r" queues an end on the left arrow and then a start on the right one.
    if (side_) g_.eng().queueTouch(engine::TouchPhase::Ended, at_.x, at_.y, harness::kArrowFinger);
    // Stored before the early return, so that letting go is remembered and the destructor does not
    // lift the finger a second time.
    side_ = side;
    if (!side) return;
    // The place is kept because the lift has to be sent to where the press was. A side other than
    // "l" means the right arrow.
    at_ = harness::Game::centreOf(*(*side == "l" ? walker::tastoLeft() : walker::tastoRight()));
    g_.eng().queueTouch(engine::TouchPhase::Began, at_.x, at_.y, harness::kArrowFinger);
}

void walkOntoTheRope(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap6::kRope);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cap6::RopeCrossing::kRopeEndX, kRopeEnd)) << p.where();
    p.tapMessage();
    auto* rope = play::currentRoomAs<cap6::RopeCrossing>();
    ASSERT_TRUE(rope);
    // The tap on the line starts the crossing, but not at once; crossTheRope asserts that it is
    // under way, so the wait belongs here.
    ASSERT_TRUE(p.game().runUntil([&] { return rope->crossing(); }, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void crossTheRope(harness::Player& p) {
    auto* rope = play::currentRoomAs<cap6::RopeCrossing>();
    ASSERT_TRUE(rope);
    ASSERT_TRUE(rope->crossing());
    auto hero = p.hero();
    // Declared in this scope so that a fall, which returns from the loop, still lifts the finger.
    ArrowFinger finger(p.game());
    while (!rope->isDone()) {
        ASSERT_FALSE(rope->hasFallen()) << "fell at frame " << rope->frame();
        // Presses against the tilt, decided afresh each frame: a rotation of -3 gives the right
        // arrow, while 5, and exactly 0, give the left. There is no neutral position, so he sways
        // around upright.
        finger.hold(hero->rotation < 0 ? "r" : "l");
        p.game().advance();
    }
    // The arrow is let go before the line is tapped, so the finger is not carried into the lake.
    finger.hold(std::nullopt);
    ASSERT_TRUE(p.dismiss(kRopeCrossed)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kFrozenLake, 30 * 3)) << p.where();
}

// Keeps the hero above the ice until the given frame. When a pair of cracks opens it scores six
// places beside him and walks to the clearest one. The optional eachFrame runs after the loop's
// own frames, not after those spent in walkTo.
void steerOnTheLake(harness::Player& p, int untilFrame, const std::function<void()>& eachFrame) {
    auto& g = p.game();
    auto* lake = play::currentRoomAs<cap6::FrozenLake>();
    ASSERT_TRUE(lake);
    const double w = engine::contentWidth();
    // With a pair every 50 frames, starting at frame 100 gives 99 / 50 = 1, so the second pair,
    // 100 / 50 = 2, is still seen as new. At frame 0, -1 / 50 rounds to 0.
    int pairs = (lake->frame() - 1) / lake->crackEvery();  // a pair opening this very frame still counts
    while (lake->frame() < untilFrame) {
        ASSERT_FALSE(lake->isLost()) << "through the ice at frame " << lake->frame();
        g.advance();
        // An empty function is skipped, so callers with nothing to check can leave it out.
        if (eachFrame) eachFrame();
        // Lines come and go; a tap puts each away.
        if (p.lineReady()) p.tapMessage();
        // Only a higher count of pairs calls for a move. With fewer than two cracks on the ice the
        // count is left as it was, so the same pair is looked at again in the next frame.
        if (lake->isWon() || lake->frame() / lake->crackEvery() <= pairs || lake->cracks().size() < 2) continue;
        pairs = lake->frame() / lake->crackEvery();
        // A new pair: somewhere to the side that keeps clear of every crack that will pass under
        // him, by a way that keeps clear of those about to.
        const double x = p.heroX(), y = p.hero()->y;
        std::optional<double> best;
        // Below any real distance, so a place with a clearance of 0 still beats having none.
        double bestClear = -1;
        // Nearer places come first, and the strict comparison below keeps the earlier one on a
        // tie. With no crack in the way, he goes 50 to the left.
        for (const double d : {-50.0, 50.0, -100.0, 100.0, -150.0, 150.0}) {
            const double to = x + d;
            // Places within 40 of either edge are left out: from x 60, both 10 and -40 are
            // dropped.
            if (to < 40 || to > w - 40) continue;
            double clear = 1e9;
            bool blocked = false;
            for (const auto& c : lake->cracks()) {
                // Holes are not weighed.
                if (c.hole) continue;
                const double cx = c.obj->x, cy = c.obj->y;
                // A crack blocks the way if it is about to reach him and lies along the walk,
                // widened by 30 at both ends. From x 300, y 200 to 350, one at 320, 150 blocks:
                // 150 is between 130 and 225, and 320 between 270 and 380.
                if (cy > y - 70 && cy < y + 25 && cx > std::min(x, to) - 30 && cx < std::max(x, to) + 30) blocked = true;
                // The score looks further ahead, 160 instead of 70. For a hero at 300, 200 and a
                // single crack at 340, 60, going to 350 scores 10 and to 250 scores 90, while 150
                // wins with 190.
                if (cy > y - 160 && cy < y + 25) clear = std::min(clear, std::abs(cx - to));
            }
            if (!blocked && clear > bestClear) {
                bestClear = clear;
                best = to;
            }
        }
        // When the six places are all blocked or too near an edge, he stays where he is until the
        // next pair.
        if (best) {
            // The walk uses up frames as well. A pair that opens meanwhile is not lost, because
            // the count is compared and not the exact frame.
            ASSERT_TRUE(p.walkTo(*best, 2, 60)) << p.where();
        }
    }
}

void crossTheLake(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap6::kFrozenLake);
    ASSERT_TRUE(p.dismiss(kLakeArrival)) << p.where();
    // kFrames is the length of the crossing, so the steering lasts until the far side, and the
    // ambush is waited for after it.
    ASSERT_NO_FATAL_FAILURE(steerOnTheLake(p, cap6::FrozenLake::kFrames));
    ASSERT_TRUE(p.waitForScene(cap6::kAmbush, 30 * 3)) << p.where();
}

void walkIntoTheAmbush(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap6::kAmbush);
    ASSERT_TRUE(p.dismiss(kClearing)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX(), kTracksStop)) << p.where();
    // Stops at the tap that sets off what follows, so a test can watch the ambush from its first
    // frame.
    p.tapMessage();
}

bool headedFor(harness::Game& g, const std::string& scene, int maxFrames) {
    // This text has to match the console message letter for letter, or a scene that is not built
    // would end in a timeout.
    const std::string unbuilt = "Room: the scene \"" + scene + "\" is not in this build";
    return g.runUntil([&] { return g.currentScene() == scene || g.consoleHas(unbuilt); }, maxFrames);
}

int timesPlayed(harness::Game& g, const std::string& name) {
    int n = 0;
    // The cast is to a reference, so it throws std::bad_cast if the engine runs with audio that
    // keeps no record. The whole record is counted; to test one moment, compare the counts before
    // and after it.
    for (const auto& r : dynamic_cast<engine::RecordingAudio&>(g.eng().audio()).recordsOf("play"))
        if (r.sound == "sound/" + name + ".wav") ++n;
    return n;
}

// Compares whole names, so a part of an item's name does not count, and an empty inventory gives
// false.
bool carries(harness::Player& p, const std::string& item) {
    const auto names = p.inventoryNames();
    return std::find(names.begin(), names.end(), item) != names.end();
}

}  // namespace cap6steps
