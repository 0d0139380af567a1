// The player's steps through the rest of chapter 3 (see cap3_night_steps.h).
#include "tests/chapters/cap3/cap3_night_steps.h"

#include <algorithm>
#include <regex>

#include "chapters/cap3/cap3_istitutoCasa.h"
#include "play/conversation_menu.h"
#include "play/locker.h"

namespace cap3steps {

using nlohmann::json;
using namespace cap3::lines;

namespace {
// Steps that play chapter 3 from the courtyard to the bar as a player would, one function for each
// stretch. Each waits until the hero can walk or a line shows, acts, waits for the resulting line
// or scene, and checks the saved game on the way. They build on each other: a step expects the
// room, the items and the saved variables its forerunner left, so they run in story order. The
// lock's digits are the one thing passed by hand, from readTheCode to openTheSafe. A fatal failure
// ends only the function it is in, hence the wrapped calls.
double W() { return engine::contentWidth(); }
double cx() { return engine::centerX(); }
}  // namespace

// ---- Small steps -----------------------------------------------------------------------------------

void leaveBy(harness::Player& p, double x, const play::SceneId& to, bool settleThere) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
    // Exits are given loosely and pulled in to 23 from either edge: 20 becomes 23, and W() - 20
    // becomes W() - 23. The walk's result is not checked, as the scene change below is the real
    // test.
    p.walkTo(std::clamp(x, 23.0, W() - 23), 4);
    // One frame so that the focus matches where he stopped before the action button is pressed.
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(to.name, 30 * 4)) << p.where();
    // settle clears only the two lines it knows. For a room that opens with another line, such as
    // the office, pass false and let the next step deal with it.
    if (settleThere)
        ASSERT_NO_FATAL_FAILURE(settle(p));
    else
        g.advanceMs(1700);
}

void settle(harness::Player& p) {
    // Gives an arrival line time to appear. The lines are optional and looked for just once, so
    // one that came up later would not be dismissed here.
    p.game().advanceMs(2200);
    // The order counts: muddy shoes are checked first, and once the loop has moved on to the lunch
    // line it does not look for the shoes again.
    for (int line : {kMuddyShoes, kWhoSquashedMyLunch})
        if (p.lineId() == line) {
            ASSERT_TRUE(p.dismiss(line)) << p.where();
        }
    ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
}

// Looking at a person first gives the line kTalkTo; the menu opens only after it is dismissed, so
// the function waits for the menu before any question is asked.
void openMenuAt(harness::Player& p, double x) {
    ASSERT_TRUE(p.look(x, kTalkTo)) << p.where();
    ASSERT_TRUE(p.dismiss(kTalkTo)) << p.where();
    ASSERT_TRUE(p.game().runUntil([] { return personaggiConversation::showing(); }, 30 * 2));
}

// The goodbye is itself a menu entry, so closing means choosing it and then waiting for the menu
// to go and for the hero to be free again.
void closeMenu(harness::Player& p, int bye) {
    ASSERT_NO_FATAL_FAILURE(ask(p, bye));
    ASSERT_TRUE(p.game().runUntil([] { return !personaggiConversation::showing(); }, 30));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    p.game().advanceMs(600);
}

void dropOn(harness::Player& p, const std::string& item, const util::HotspotPtr& onto, int line) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Rules out a null hotspot and one without a position before the position is dereferenced on
    // the next line.
    ASSERT_TRUE(onto && onto->x()) << item;
    p.walkTo(*onto->x(), 3);
    ASSERT_TRUE(p.dragItemTo(item, onto)) << item << "; " << p.where();
    // The expected line is what proves the item was accepted; a refused drop would show another
    // line and fail here.
    ASSERT_TRUE(p.waitForLine(line)) << p.where();
    ASSERT_TRUE(p.dismiss(line)) << p.where();
}

bool holds(harness::Player& p, const std::string& item) {
    // Kept in a local so that begin and end surely belong to the same vector.
    const auto names = p.inventoryNames();
    return std::find(names.begin(), names.end(), item) != names.end();
}

// ---- The grounds by day ----------------------------------------------------------------------------

void playCourtyardToTheShed(harness::Player& p) {
    // The courtyard: the open mud soils his shoes on the way to the park.
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoGiardino");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkUntilLine("r", kMuddyShoes)) << p.where();
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), true);
    // Both variables count stages: fango goes from 1 to 2 when the canvas covers the mud,
    // rubinetto from 1 to 2 when the tap is taped. playShedToTheNightEntrance checks the second
    // stages.
    EXPECT_EQ(p.savedVar("fango"), 1);
    EXPECT_EQ(p.savedVar("rubinetto"), 1);
    ASSERT_TRUE(p.dismiss(kMuddyShoes)) << p.where();
    ASSERT_NO_FATAL_FAILURE(walkOutRight(p));
    ASSERT_TRUE(p.waitForScene(cap3::kPark.name)) << p.where();

    // The park: the ball, the pond washes the shoes, up the path to the shed.
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoParco");
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(100, kBall)) << p.where();
    ASSERT_TRUE(p.dismiss(kBall)) << p.where();
    EXPECT_EQ(p.savedVar("pallaTaken"), true);
    EXPECT_TRUE(holds(p, "palla"));
    // Walking on to the right is all it takes: the pond cleans the shoes on the way and the line
    // stops him.
    ASSERT_TRUE(p.walkUntilLine("r", kCleanShoes)) << p.where();
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), false);
    ASSERT_TRUE(p.dismiss(kCleanShoes)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // No line is expected from this look, as it is the way up to the shed and changes the scene.
    ASSERT_TRUE(p.look(cx() + 50)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kShed.name)) << p.where();
}

void playShedToTheNightEntrance(harness::Player& p) {
    harness::Game& g = p.game();
    // The step before stopped at the scene change itself, so the arrival has still to be played
    // out.
    ASSERT_NO_FATAL_FAILURE(settle(p));

    // The shed: the ball knocks the tape down onto the banana.
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCasa");
    EXPECT_EQ(p.savedVar("custodeVisited"), true);
    // The target comes from the room object and not from a hotspot name, so the shed must be the
    // current room at this point.
    ASSERT_TRUE(p.dragItemTo("palla", play::currentRoomAs<cap3::Shed>()->ladderTape())) << p.where();
    ASSERT_TRUE(p.waitForLine(kLunchIsOver, 30 * 4)) << p.where();
    ASSERT_TRUE(p.dismiss(kLunchIsOver)) << p.where();
    EXPECT_EQ(p.savedVar("bananaRotta"), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(W() - 110, kTapeInTheMush)) << p.where();
    ASSERT_TRUE(p.dismiss(kTapeInTheMush)) << p.where();
    // The tape may reach the pockets some frames after the line is dismissed, so this waits for it
    // and does not check at once.
    ASSERT_TRUE(g.runUntil([&] { return holds(p, "scotch"); }, 30 * 2));
    EXPECT_EQ(p.savedVar("scotchTaken"), true);

    // The courtyard: the tape on the tap, and the janitor's scarves over two visits.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 20, cap3::kCourtyard));
    // The pond had cleaned them; coming back from the park soils them again, and leaveBy's settle
    // has already dismissed the line about it.
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), true) << "the walk in ends by the open mud";
    ASSERT_NO_FATAL_FAILURE(dropOn(p, "scotch", p.hotspot("courtyardTap"), kTapTaped));
    EXPECT_EQ(p.savedVar("rubinetto"), 2);
    ASSERT_NO_FATAL_FAILURE(openMenuAt(p, 150));
    ASSERT_NO_FATAL_FAILURE(ask(p, kAskTapFixed));
    ASSERT_NO_FATAL_FAILURE(closeMenu(p, kByeJanitor));
    EXPECT_EQ(p.savedVar("sciarpaTaken"), true);
    // The longer scarf is asked for on a second visit, so he goes out to the park and back between
    // the two talks.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W() - 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 20, cap3::kCourtyard));
    ASSERT_NO_FATAL_FAILURE(openMenuAt(p, 150));
    ASSERT_NO_FATAL_FAILURE(ask(p, kAskLongerScarf));
    ASSERT_NO_FATAL_FAILURE(closeMenu(p, kByeJanitor));
    EXPECT_EQ(p.savedVar("sciarpeTaken"), true);
    // The whole list is compared: ball and tape are used up, and the scarves are one item.
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"sciarpe"});

    // The park's well: the scarves tied, down to the money and the mummy, and up again.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W() - 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, "sciarpe", p.hotspot("well"), kScarvesTied));
    EXPECT_EQ(p.savedVar("sciarpeUsed"), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // dropOn walked him to the well. The action button works on what is near him, so he must not
    // have moved before it is pressed.
    ASSERT_NEAR(p.heroX(), 200, 5) << "still by the well";
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap3::kWell.name)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("money"), kMoneyHeap)) << p.where();
    ASSERT_TRUE(p.dismiss(kMoneyHeap)) << p.where();
    ASSERT_TRUE(p.look(100, kMummy)) << p.where();
    ASSERT_TRUE(p.dismiss(kMummy)) << p.where();
    EXPECT_EQ(p.savedVar("soldiTaken"), true);
    EXPECT_EQ(p.savedVar("mummiaVisited"), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kPark.name)) << p.where();
    // Needed because he came up by a look and not by leaveBy, which would have settled the room
    // itself.
    ASSERT_NO_FATAL_FAILURE(settle(p));

    // The shed again: the money dropped on the custodian buys his canvas.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx() + 50, cap3::kShed));
    ASSERT_TRUE(p.dragItemTo("soldi", play::currentRoomAs<cap3::Shed>()->custodianSpot())) << p.where();
    // Two lines in a fixed order make up the sale; afterwards the canvas has taken the place of
    // the money in the pockets.
    ASSERT_TRUE(p.dismiss(kPayHere)) << p.where();
    ASSERT_TRUE(p.dismiss(kSold)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("custodePagato"), true);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"pollock2"});

    // The cemetery, the hills and the crypt's gate.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W() - 20, cap3::kCemetery));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCimitero");
    ASSERT_TRUE(p.look(cx())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kHills.name)) << p.where();
    ASSERT_TRUE(p.waitForLine(kCatSneeze, 30 * 5)) << p.where();
    ASSERT_TRUE(p.dismiss(kCatSneeze)) << p.where();
    EXPECT_EQ(p.savedVar("catVisietd"), true);
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W() - 30, cap3::kCrypt));
    ASSERT_TRUE(p.walkTo(W() - 150, 4)) << "the gate stands at his bound; " << p.where();
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kCryptGate)) << p.where();
    ASSERT_TRUE(p.dismiss(kCryptGate)) << p.where();
    EXPECT_EQ(p.savedVar("criptaVisited"), true);

    // Back the whole row to the courtyard: the canvas over the mud, then the middle door.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap3::kHills));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap3::kCemetery));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap3::kShed));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 20, cap3::kCourtyard));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, "pollock2", p.hotspot("courtyardMud"), kMudCovered));
    EXPECT_EQ(p.savedVar("fango"), 2);
    // Out and in again, so that the middle door is tried in a courtyard entered with fango already
    // at 2.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W() - 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 20, cap3::kCourtyard));
    ASSERT_TRUE(p.look(cx(), kCentreDoor)) << p.where();
    // The door answers with a line first, and the night entrance follows once that is dismissed.
    ASSERT_TRUE(p.dismiss(kCentreDoor)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kNightEntrance.name, 30 * 2)) << p.where();
}

// ---- By night --------------------------------------------------------------------------------------

void playNightEntranceAndStealth(harness::Player& p) {
    // The night entrance: the nuns go their rounds, and he follows.
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoIngressoStealth");
    ASSERT_TRUE(p.dismiss(kNightGreeting)) << p.where();
    ASSERT_TRUE(p.waitForLine(kFollowThem, 30 * 8)) << p.where();
    // kFollowThem is not tapped away: the scene has to change without the player's help.
    ASSERT_TRUE(p.waitForScene(cap3::kStealth.name, 30 * 5)) << p.where();

    // The stealth corridor: every crossing unseen, and out into the library.
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoStealth");
    EXPECT_EQ(p.savedVar("theme"), "mainSpeedMerged");
    ASSERT_NO_FATAL_FAILURE(playStealthCorridor(p));
    // A variable that was never saved reads as null, so this fails if being caught even once has
    // stored something.
    EXPECT_EQ(p.savedVar("ach_stealth"), nullptr) << "never caught";
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary.name, 30)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoLibreria");
}

void playFirstLibrary(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() + 200, kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.dismiss(kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() - 200, kLibraryBook2)) << p.where();
    ASSERT_TRUE(p.dismiss(kLibraryBook2)) << p.where();
    // Both books must be on record, in the order they were read.
    EXPECT_EQ(p.savedVar("ach_books"), json::array({1, 2}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary2.name, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoLibreria2");
}

void followTheFigure(harness::Player& p) {
    harness::Game& g = p.game();
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kLibrary2.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.walkTo(30, 4);
    g.advance();
    p.pressAction();
    g.advance();
    // Saved within a frame of the action, long before the scene changes, so the check stands ahead
    // of the wait.
    EXPECT_EQ(p.savedVar("agnesePassed"), true);
    // The allowance grows with the screen: 5 ms for each unit of width plus two seconds, at 30
    // frames a second. A width of 480 gives 2.4 + 2 = 4.4 seconds, or 132 frames.
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary3.name, static_cast<int>(30 * (W() * 5 / 1000 + 2)))) << p.where();
}

void pickUpTheFallenBook(harness::Player& p) {
    harness::Game& g = p.game();
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kLibrary3.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The book falls by itself shortly after he can walk; its fall has to be saved before he goes
    // to pick it up.
    g.advanceMs(800);
    EXPECT_EQ(p.savedVar("libroDropped"), true);
    ASSERT_TRUE(p.walkTo(cx() + 15, 4)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kGhostFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kGhostLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kGhostLast)) << p.where();
    EXPECT_EQ(p.savedVar("libroTaken"), true);
    g.advanceMs(1200);
    // Passes false because the office opens with kOfficeArrival, which firstLookAtTheOffice waits
    // for and dismisses.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap3::kAgneseOffice, false));
}

void firstLookAtTheOffice(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kOfficeArrival)) << p.where();
    EXPECT_EQ(p.savedVar("ufficioAgneseVisited"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kAgneseOffice.name);
    ASSERT_TRUE(p.dismiss(kOfficeArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("safe"), kSafe)) << p.where();
    // The same three frames as in openTheLock, where the lock must be showing. Here they give it
    // the same chance to appear, and it must not.
    p.game().advance(3);
    EXPECT_FALSE(locker::isShowing()) << "no code read yet";
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W() - 30, cap3::kLibrary3, false));
}

// Uses EXPECT throughout, since ASSERT returns without a value and cannot stand in a function that
// returns one. After a failed read it carries on and hands back an empty vector.
std::vector<int> readTheCode(harness::Player& p) {
    std::vector<int> digits;
    EXPECT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_TRUE(p.look(cx() + 100, kCodeBook)) << p.where();
    EXPECT_TRUE(p.dismiss(kCodeBook)) << p.where();
    EXPECT_TRUE(p.waitForLine(kCodeDigits)) << p.where();
    // Taken before the line is dismissed, and kept in a named string because the match results
    // point into it.
    const std::string shown = p.currentLine();
    std::smatch m;
    // The line must begin with three single digits: "4, 0, 7" gives {4, 0, 7}. Group 0 is the
    // whole match, so the digits are groups 1 to 3. Any other text leaves the vector empty, and
    // the check below prints it.
    if (std::regex_search(shown, m, std::regex("^(\\d), (\\d), (\\d)")))
        for (int k = 1; k <= 3; ++k) digits.push_back(std::stoi(m[k]));
    EXPECT_EQ(digits.size(), 3u) << shown;
    EXPECT_TRUE(p.dismiss(kCodeDigits)) << p.where();
    return digits;
}

// Stops with the lock on screen and nothing dialled, so the caller can try codes before
// openTheSafe enters the right one.
void openTheLock(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("safe"), kSafe)) << p.where();
    p.game().advance(3);
    ASSERT_TRUE(locker::isShowing()) << p.where();
}

// Expects the lock to be showing already and the digits in the order readTheCode gave them.
void openTheSafe(harness::Player& p, const std::vector<int>& code) {
    ASSERT_NO_FATAL_FAILURE(dialLock(p.game(), code));
    ASSERT_TRUE(p.waitForLine(kSafeOpen)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kSafeLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kSafeLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseKey.name, 30 * 8)) << p.where();
}

// ---- The end -------------------------------------------------------------------------------------

void playAgnesesRoom(harness::Player& p) {
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoChiaveAgnese");
    ASSERT_TRUE(p.waitForLine(kKeyRoomFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kKeyRoomLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kKeyRoomLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() + 70, kFalseTeethOnChair)) << p.where();
    ASSERT_TRUE(p.dismiss(kFalseTeethOnChair)) << p.where();
    // The teeth are needed in the very next scene, where playCryptInside puts them in the coffin.
    EXPECT_TRUE(holds(p, "dentieraAgnese"));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(W() - 100, kKeyRoomBed)) << p.where();
    ASSERT_TRUE(p.dismiss(kKeyRoomBed)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kCryptInside.name, 30 * 3)) << p.where();
}

void playCryptInside(harness::Player& p) {
    harness::Game& g = p.game();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCriptaInside");
    g.advanceMs(1600);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.walkTo(W() - 150, 3);
    auto spot = p.hotspot("coffinBase");
    ASSERT_TRUE(spot);
    ASSERT_TRUE(p.dragItemTo("dentieraAgnese", spot)) << p.where();
    // Saved at the drop, before the wait that follows, and the teeth leave the pockets at the same
    // time.
    EXPECT_EQ(p.savedVar("baraAgata"), 2);
    EXPECT_FALSE(holds(p, "dentieraAgnese"));
    g.advanceMs(500 + 2000 + 100);
    // He still stands at the coffin, where he put the teeth in.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // He is not walked anywhere: one frame renews the focus and the action falls on the coffin he
    // stands at.
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kCoffinOpen)) << p.where();
    ASSERT_TRUE(p.dismiss(kCoffinOpen)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kAgataDies.name, 30 * 2)) << p.where();
}

void playAgatasEnd(harness::Player& p) {
    harness::Game& g = p.game();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoAgataDie");
    ASSERT_TRUE(p.waitForLine(kAgataFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAgataRises)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataRises)) << p.where();
    // Time for what follows the line to play out before her position is read; the drag has to
    // start where she is then.
    g.advanceMs(5200);
    auto agata = g.find("agata");
    ASSERT_TRUE(agata);
    const engine::Point at = harness::Game::centreOf(*agata);
    // Sixty to the right and thirty up, as y grows downwards: from (200, 150) the finger would end
    // at (260, 120).
    g.drag(at, {at.x + 60, at.y - 30}, 8, 3);
    ASSERT_TRUE(p.waitForLine(kAgataThrown)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataThrown)) << p.where();
    ASSERT_TRUE(p.waitForLine(kAgataAfter, 30 * 9)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataAfter)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Her x is read now and not before the throw, because she lies where she landed. The photo is
    // then found 100 to the right of that.
    ASSERT_TRUE(p.look(agata->x, kAgataOnTheFloor)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataOnTheFloor)) << p.where();
    ASSERT_TRUE(p.look(agata->x + 100, kAgataPhoto)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataPhoto)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kEnd.name, 30 * 4)) << p.where();
}

void playChapterEnd(harness::Player& p) {
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap3");
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kEndLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kEndLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kBar.name, 30 * 3)) << p.where();
}

// The caller picks the answers for two menus that come one after the other, so different talks can
// be played with the same step.
void playBar(harness::Player& p, int first, int second) {
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_bar");
    ASSERT_TRUE(p.waitForLine(kBarFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBarBeforeMenus)) << p.where();
    // Taps the last line before the menus away; from here on the talk advances by the chosen
    // answers until kBarGlasses.
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(ask(p, first));
    ASSERT_NO_FATAL_FAILURE(ask(p, second));
    ASSERT_TRUE(p.waitForLine(kBarGlasses)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBarLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kBarLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kNextChapter.name, 10)) << p.where();
}

}  // namespace cap3steps
