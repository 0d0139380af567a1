// The player's steps through the first third of chapter 5 (see cap5_steps.h).
#include "tests/chapters/cap5/cap5_steps.h"

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_coronerGame.h"
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/sensors.h"
#include "play/conversation_menu.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util_shift.h"

namespace cap5steps {

using namespace cap5::lines;

// Year and month are fixed, so tests vary only the day and the time of day. Fields not set here
// keep DateTime's defaults.
engine::DateTime at(int hour, int min, int day) {
    engine::DateTime t;
    t.year = 2024;
    t.month = 5;
    t.day = day;
    t.hour = hour;
    t.min = min;
    return t;
}

void setClock(harness::Game& g, int hour, int min, int day) { g.setDate(at(hour, min, day)); }

// Picks one menu row and closes the two lines that follow it. Ids run in threes: for row 100 the
// lines dismissed are 101 and 102. A failure here only leaves this function, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void choose(harness::Player& p, int id) {
    harness::Game& g = p.game();
    ASSERT_TRUE(g.runUntil([&] { return personaggiConversation::rowOf(id) != nullptr; }, 30 * 8))
        << "no row " << id << "; " << p.where();
    g.advance(2);
    ASSERT_TRUE(p.chooseOption(id)) << p.where();
    ASSERT_TRUE(p.dismiss(id + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(id + 2)) << p.where();
}

// tapUntilLine() stops with the named line still on screen, so each run of taps is followed by a
// dismiss() of that last line, which is what lets the story go on.
void playPrologue(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kPrologueFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kNurseLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kNurseLast)) << p.where();  // the room goes black
    ASSERT_TRUE(p.waitForLine(kPhoto)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kPrologueLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kPrologueLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kTitleCard)) << p.where();
}

// The game must already be in the title card. Nothing is tapped: the card has up to 240 frames, 8
// s, to move on by itself. The arrival line is left open for playFrontFirstVisit() to dismiss.
void playTitleCard(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap5::kTitleCard);
    ASSERT_TRUE(p.waitForScene(cap5::kFront, 30 * 8)) << p.where();
    ASSERT_TRUE(p.waitForLine(kArrival)) << p.where();
}

void playFrontFirstVisit(harness::Player& p) {
    ASSERT_TRUE(p.dismiss(kArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() - 80)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kReception)) << p.where();
}

// An empty name takes the question about work; any other name is typed in at the desk. Both ways
// join again at the thanks and end outside at the front.
void playReceptionTalk(harness::Player& p, const std::string& name) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX(), kDesk)) << p.where();
    ASSERT_TRUE(p.dismiss(kDesk)) << p.where();
    if (name.empty()) {
        ASSERT_NO_FATAL_FAILURE(choose(p, kAskWork));
    } else {
        ASSERT_NO_FATAL_FAILURE(choose(p, kAskName));
        ASSERT_TRUE(g.runUntil([&] { return g.find("nameStrip") != nullptr; }, 30)) << p.where();
        // The strip is tapped before typing so that it has the input, and the name counts only
        // after the confirm button.
        ASSERT_TRUE(g.tap("nameStrip"));
        g.type(name);
        ASSERT_TRUE(g.tap("nameConfirm"));
        // The answer depends on the name, an ordinary one or a special one, so either line is
        // accepted and the dismiss() below closes whichever is up.
        ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kTypedName || storyboard::currentId() == kSpecialName; },
                               30 * 2))
            << p.where();
        ASSERT_TRUE(p.dismiss()) << p.where();
    }
    ASSERT_NO_FATAL_FAILURE(choose(p, kThanks));
    ASSERT_TRUE(p.dismiss(kDeskBye)) << p.where();
    ASSERT_TRUE(p.dismiss(kDeskByeLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kFront)) << p.where();
}

void playBoothCall(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    play::Room* front = play::currentRoom();
    ASSERT_TRUE(front);
    p.holdArrow("r");
    // The result is kept and the arrow released before the assertion, since a failing ASSERT
    // returns at once and would leave the arrow held down.
    const bool slid = g.runUntil([&] { return front->view()->x < 0; }, 30 * 10);
    p.releaseArrow();
    ASSERT_TRUE(slid) << "the front did not slide; " << p.where();
    // Lets the slide come to rest, so that the booth's x read below is the one it keeps.
    g.advanceMs(2100);
    auto booth = p.hotspot("phoneBooth");
    ASSERT_TRUE(booth && booth->x());
    ASSERT_TRUE(p.look(*booth->x() - 5, kBoothCall)) << p.where();
    ASSERT_TRUE(p.dismiss(kBoothCall)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kReception, 30 * 20)) << p.where();
}

void playRegistry(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // No line is expected here, unlike in playReceptionTalk(): at this point of the story the same
    // desk opens the registry.
    ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kRegistry)) << p.where();
    ASSERT_TRUE(p.dismiss(kRegistryOpens)) << p.where();
    g.advance();
    ASSERT_TRUE(g.tap("registryName8")) << "Renee's row";
    ASSERT_TRUE(p.dismiss(kReneeRowLine)) << p.where();
    ASSERT_TRUE(p.dismiss(kWaiting)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kReception)) << p.where();
}

void playReneeArrives(harness::Player& p) {
    harness::Game& g = p.game();
    // The action button is pressed only once no narration runs and alerts are enabled again.
    // Pressed earlier, it might go unanswered and Renee's line would not come.
    ASSERT_TRUE(g.runUntil([] { return !storyboard::narrationOn && storyboard::alertEnabled; }, 30 * 2)) << p.where();
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kReneeArrives)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kReneeArrivesLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kReneeArrivesLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kInterrogation, 30 * 3)) << p.where();
}

void playInterrogation(harness::Player& p) {
    ASSERT_TRUE(p.dismiss(kInterrogationOpens)) << p.where();
    // The first number of each pair is the menu row. The rows are asked in the table's order, and
    // the talk after them is awaited only when all are done.
    for (const auto& pair : kQuestions) ASSERT_NO_FATAL_FAILURE(choose(p, pair[0]));
    ASSERT_TRUE(p.waitForLine(kAfterQuestions, 30 * 3)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kOfficeLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kOfficeLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kNightReception)) << p.where();
}

void playNightReceptionFirstVisit(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitForLine(kNightArrival)) << p.where();
    ASSERT_TRUE(p.dismiss(kNightArrival)) << p.where();
    ASSERT_TRUE(p.dismiss(kNightArrivalLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX(), kNightDesk)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kNightDeskLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kNightDeskLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The machine stands at 60% of the width, for example x 288 on a screen 480 wide. Its line
    // must be closed before the coffee is dragged to the desk.
    ASSERT_TRUE(p.look(engine::contentWidth() * 0.6, kNightCoffeeMachine)) << p.where();
    ASSERT_TRUE(p.dismiss(kNightCoffeeMachine)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap5::kCoffee.name, p.hotspot("reception"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kCoffeeThrown)) << p.where();
    ASSERT_TRUE(p.dismiss(kCoffeeThrown)) << p.where();
    g.advanceMs(3100);
}

// The first two choices are fixed; the caller picks the third and fourth, so that tests can follow
// different branches. It starts and ends with the hero free to walk.
void talkToRasta(harness::Player& p, int third, int fourth) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() - 29, kTalkSpot)) << p.where();
    ASSERT_TRUE(p.dismiss(kTalkSpot)) << p.where();
    for (int id : {kRastaHello, kRasta2a, third, fourth}) ASSERT_NO_FATAL_FAILURE(choose(p, id));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

// All four pieces are dropped on the same point, the sheet's position, and the closing line is
// awaited only after the fourth.
void solveTattoo(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(g.runUntil([] { return coronerGame::group() != nullptr; }, 30 * 2)) << "the popup is not up";
    auto sheet = coronerGame::sheet();
    for (int piece = 1; piece <= 4; ++piece) ASSERT_NO_FATAL_FAILURE(dragPiece(g, piece, sheet->x, sheet->y));
    ASSERT_TRUE(p.waitForLine(kTattooDone)) << p.where();
}

void playEnd(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kOfficeEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(kOfficeEnd)) << p.where();  // the morgue
    ASSERT_TRUE(p.waitForLine(kMorgue, 30 * 4)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kTattoo)) << p.where();
    ASSERT_TRUE(p.dismiss(kTattoo)) << p.where();
    ASSERT_NO_FATAL_FAILURE(solveTattoo(p));
    ASSERT_TRUE(p.tapUntilLine(kPentacle)) << p.where();
    ASSERT_TRUE(p.dismiss(kPentacle)) << p.where();  // the vision
    ASSERT_TRUE(p.tapUntilLine(kStreet)) << p.where();
    ASSERT_TRUE(p.dismiss(kStreet)) << p.where();  // the street: the hero walks to the middle
    ASSERT_TRUE(p.waitForLine(kStreetLine, 30 * 10)) << p.where();
    ASSERT_TRUE(p.dismiss(kStreetLine)) << p.where();  // the knock-out
    ASSERT_TRUE(p.waitForScene(cap5::kDen, 30 * 8)) << p.where();
    g.advance();
}

// The first two menu choices come from the caller and the third is fixed. Each wait of 30 * 3
// frames, 3 s, covers a pause in which nothing can be tapped.
void playDen(harness::Player& p, int menuA, int menuB) {
    ASSERT_TRUE(p.waitForLine(kDenFirst, 30 * 3)) << p.where();
    ASSERT_TRUE(p.dismiss(kDenFirst)) << p.where();  // the eyes open
    ASSERT_NO_FATAL_FAILURE(choose(p, menuA));
    ASSERT_NO_FATAL_FAILURE(choose(p, menuB));
    ASSERT_TRUE(p.waitForLine(kAfterReveal, 30 * 3)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMenuC)) << p.where();
    ASSERT_TRUE(p.dismiss(kMenuC)) << p.where();
    ASSERT_NO_FATAL_FAILURE(choose(p, kVomit1));
    ASSERT_TRUE(p.waitForLine(kAfterVomit, 30 * 3)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kDenLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kDenLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kNextChapter, 30 * 3)) << p.where();
}

void dragPiece(harness::Game& g, int piece, double x, double y) {
    auto pieces = coronerGame::pieces();
    // Pieces are numbered from 1, so piece 1 is element 0. The check keeps a number beyond the
    // last piece from reading past the end.
    ASSERT_GE(pieces.size(), static_cast<size_t>(piece));
    auto img = pieces[static_cast<size_t>(piece - 1)];
    // The finger takes the piece by its skin: the quarter of the tattoo it keeps lies below its
    // centre on pieces 1 and 3, above it on 2 and 4.
    const double dy = piece % 2 == 1 ? 12 : -12;
    // Both ends carry the same shift, so the piece's centre lands on x, y. Piece 1 at (100, 200)
    // sent to (160, 120) is held at (100, 212) and let go at (160, 132).
    g.drag({img->x, img->y + dy}, {x, y + dy});
}

// The finger moves in equal steps and reaches the target before it lifts: from x 100 to 180 in 4
// steps it passes 120, 140, 160 and 180. With cancel the touch ends as if the system had taken it
// away.
void liftAndDrop(harness::Game& g, const engine::DisplayObjectPtr& lady, double x, double y, bool cancel, int steps) {
    // The same finger id has to run through every phase, so that the moves and the end belong to
    // the touch that began.
    constexpr int kFinger = 7;
    const engine::Point from = harness::Game::centreOf(*lady);
    g.touch(engine::TouchPhase::Began, from.x, from.y, kFinger);
    for (int i = 1; i <= steps; ++i)
        g.touch(engine::TouchPhase::Moved, from.x + (x - from.x) * i / steps, from.y + (y - from.y) * i / steps, kFinger);
    g.touch(cancel ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, x, y, kFinger);
}

// One call is one sensor reading and one frame, so a tilt held for a second takes thirty calls.
// Only the y gravity varies.
void tilt(harness::Game& g, double yGravity) {
    engine::AccelerometerEvent e;
    e.yGravity = yGravity;
    e.zGravity = -0.6;
    e.deltaTime = 1.0 / 30;
    g.eng().sensors().inject(e);
    g.advance();
}

namespace {
// An empty scene, enough for a change of scene to have somewhere to arrive.
class StandIn : public engine::Scene {};
}  // namespace

// A scene already registered is left alone, so tests play the real room wherever there is one.
// Call this before the step that leads there.
void standInUnlessBuilt(harness::Game& g, const std::string& scene) {
    auto& scenes = g.eng().scenes();
    if (!scenes.isRegistered(scene))
        game::registerRunScene(scenes, scene, game::SceneKind::Room,
                               [] { return std::unique_ptr<engine::Scene>(std::make_unique<StandIn>()); });
}

// Takes the bare name: "owl" is looked up as "sound/owl.wav". It counts the whole recording, so
// compare a count from before with one from after. Without recording audio the answer is 0.
int timesPlayed(const std::string& sound) {
    auto* audio = engine::recordingAudio();
    int n = 0;
    if (audio)
        for (const auto& r : audio->recordsOf("play"))
            if (r.sound == "sound/" + sound + ".wav") ++n;
    return n;
}

// True as soon as either sign appears, the scene itself or the console line; false if maxFrames
// pass with neither.
bool headedFor(harness::Game& g, const std::string& scene, int maxFrames) {
    // A way out into a scene not built yet goes back to the menu with this line.
    const std::string unbuilt = "Room: the scene \"" + scene + "\" is not in this build";
    return g.runUntil([&] { return g.currentScene() == scene || g.consoleHas(unbuilt); }, maxFrames);
}

}  // namespace cap5steps
