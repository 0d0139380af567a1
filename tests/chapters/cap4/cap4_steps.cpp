// The player's steps through the first third of chapter 4 (see cap4_steps.h).
#include "tests/chapters/cap4/cap4_steps.h"

#include <cmath>
#include <memory>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/network_fake.h"
#include "play/conversation_menu.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"

namespace cap4steps {

using namespace cap4::lines;

// A scene already registered is left as it is, so calling this again, or for a room the build has,
// changes nothing.
void standIn(harness::Game& g, play::SceneId scene) {
    auto& scenes = g.eng().scenes();
    if (!scenes.isRegistered(scene))
        game::registerRunScene(scenes, scene.str(), game::SceneKind::Room, [] { return std::make_unique<engine::Scene>(); });
}

// The flag stays as set for whatever runs next, so a step that depends on the connection needs it
// set beforehand.
void setOnline(bool online) {
    auto* net = engine::fakeNetwork();
    ASSERT_TRUE(net) << "the harness's network is the fake one";
    net->connected = online;
}

// Matches the whole path, so "bell" finds "sound/bell.wav" and no longer name containing it. The
// list is also empty when the engine has no recording audio.
std::vector<engine::AudioRecord> plays(const std::string& sound) {
    std::vector<engine::AudioRecord> out;
    if (auto* audio = engine::recordingAudio())
        for (const auto& r : audio->recordsOf("play"))
            if (r.sound == "sound/" + sound + ".wav") out.push_back(r);
    return out;
}

// ---- The walk to Irma's --------------------------------------------------------------------------

void playTitleCard(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap4::kTitleCard);
    // 330 frames are 11 s at 30 frames a second: the card's 10 s and one to spare.
    ASSERT_TRUE(p.waitForScene(cap4::kLakeside, 30 * 11)) << p.where();
    ASSERT_TRUE(p.waitForLine(kLakeArrival)) << p.where();
}

// Call it while the old room is still shown, since a restart is recognised by the room's address
// changing. The old pointer is compared and never followed, because its room may be gone by then;
// moments with no room at all are waited through.
void waitForRestart(harness::Player& p, int maxFrames) {
    const play::Room* before = play::currentRoom();
    ASSERT_TRUE(before) << p.where();
    ASSERT_TRUE(p.game().runUntil([before] { return play::currentRoom() && play::currentRoom() != before; }, maxFrames))
        << "no restart; " << p.where();
    p.game().advance();
}

// Passes no line id to look, as the press at an edge is judged by the scene it leads to.
void leaveBy(harness::Player& p, double x, play::SceneId next) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(x)) << p.where();
    ASSERT_TRUE(p.waitForScene(next)) << p.where();
}

void walkToIrma(harness::Player& p) {
    // The way on lies 30 inside the right edge in all four rooms, so one x serves the whole walk.
    const double edge = engine::contentWidth() - 30;
    ASSERT_TRUE(p.dismiss(kLakeArrival)) << p.where();
    ASSERT_TRUE(p.dismiss(kLakeArrival + 1)) << p.where();
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, edge, cap4::kWood));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, edge, cap4::kHouses));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, edge, cap4::kHouses2));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, edge, cap4::kIrmaHouse));
}

// ---- Irma's house --------------------------------------------------------------------------------

void seeIrma(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() - 100, kIrmaPine)) << p.where();
    ASSERT_TRUE(p.dismiss(kIrmaPine)) << p.where();
    ASSERT_TRUE(p.dismiss(kIrmaAppears)) << p.where();
    ASSERT_TRUE(p.dismiss(kIrmaGoesIn)) << p.where();
}

// Needs the connection on. The spot and the first line are the same as in knockAndEnter; what
// follows kKnock tells the two knocks apart.
void knockRefused(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::contentWidth() - 70, kKnock)) << p.where();
    ASSERT_TRUE(p.dismiss(kKnock)) << p.where();
    for (int id = kKnockRefused; id < kKnockRefused + 3; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
}

void knockAndEnter(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::contentWidth() - 70, kKnock)) << p.where();
    ASSERT_TRUE(p.dismiss(kKnock)) << p.where();
    ASSERT_TRUE(p.dismiss(kDoorOpens)) << p.where();
    ASSERT_TRUE(p.dismiss(kIrmaFirstQuestion)) << p.where();
    ASSERT_TRUE(p.game().runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    p.game().advance();
}

// The option is itself a line id, and its two lines must carry the next two ids: option 600
// expects 601, then 602. A new question has to keep that numbering to be playable by this step.
void answer(harness::Player& p, int option) {
    harness::Game& g = p.game();
    ASSERT_TRUE(g.runUntil([option] { return personaggiConversation::rowOf(option) != nullptr; }, 30 * 2))
        << option << " is not offered; " << p.where();
    g.advance();
    ASSERT_TRUE(p.chooseOption(option)) << option << " is not on screen";
    ASSERT_TRUE(p.dismiss(option + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(option + 2)) << p.where();
}

// The order matters: the refused knock is made online and comes before the one made offline, which
// opens the door.
void playIrmaHouse(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(seeIrma(p));
    ASSERT_NO_FATAL_FAILURE(setOnline(true));
    ASSERT_NO_FATAL_FAILURE(knockRefused(p));
    ASSERT_NO_FATAL_FAILURE(setOnline(false));
    ASSERT_NO_FATAL_FAILURE(knockAndEnter(p));
    // A question stores its two options and which of them is wrong, so the right one is whichever
    // is not q.wrong: with first 10, second 13 and wrong 10, this answers 13; with wrong 13, it
    // answers 10.
    for (const auto& q : kIrmaQuiz) ASSERT_NO_FATAL_FAILURE(answer(p, q.first == q.wrong ? q.second : q.first));
    ASSERT_TRUE(p.waitForLine(kIrmaSatisfied)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap4::kPier, 30 * 3)) << p.where();
}

// ---- The pier and its end ------------------------------------------------------------------------

void winPierQuiz(harness::Player& p) {
    // Picks the option that is not q.wrong, as in playIrmaHouse.
    for (const auto& q : kPierQuiz) ASSERT_NO_FATAL_FAILURE(answer(p, q.first == q.wrong ? q.second : q.first));
    for (int id = kQuizWon; id < kQuizWon + 4; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
}

void playPier(harness::Player& p) {
    for (int id = kOnThePier; id < kOnThePier + 3; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Looked up once and used twice, for the photo's drop and for the walk up to him.
    auto fishmonger = p.hotspot("fishmonger");
    ASSERT_TRUE(fishmonger) << "the fishmonger is a hotspot";
    ASSERT_TRUE(p.dragItemTo(cap4::kEliseoPhoto.name, fishmonger)) << p.where();
    ASSERT_TRUE(p.dismiss(kPhotoKnown)) << p.where();
    ASSERT_TRUE(p.look(fishmonger, kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(p.dismiss(kFishmongerQuiz)) << p.where();
    ASSERT_NO_FATAL_FAILURE(winPierQuiz(p));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap4::kPierEnd));
}

void playPierEnd(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::contentWidth() - 110, kFarmer)) << p.where();
    ASSERT_TRUE(p.dismiss(kFarmer)) << p.where();
    for (int option : {kFarmerAsk1, kFarmerAsk2, kFarmerAsk3, kFarmerCrossing}) {
        // The menu may still be performing after the previous answer, so it gets up to a second to
        // settle before the next option is looked for.
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::isPerformingNow(); }, 30)) << p.where();
        ASSERT_NO_FATAL_FAILURE(answer(p, option));
    }
    for (int id = kFarmerExplains; id <= kFarmerExplains + 10; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kCrossing)) << p.where();
}

// ---- The crossing ----------------------------------------------------------------------------------

cap4::Crossing* crossing() { return play::currentRoomAs<cap4::Crossing>(); }

void startCrossing(harness::Player& p) {
    ASSERT_TRUE(crossing()) << p.where();
    for (int id = kCrossingOpening; id < kCrossingOpening + 3; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

// Needs the crossing on screen and the boat free to move. A boat already within 3 of x is left
// alone without touching an arrow, which lets callers ask for a side it may already be at.
void driveTo(harness::Player& p, double x) {
    cap4::Crossing* c = crossing();
    ASSERT_TRUE(c) << p.where();
    const auto& boat = c->boat();
    if (std::abs(boat->x - x) <= 3) return;
    p.holdArrow(x < boat->x ? "l" : "r");
    double last = boat->x;
    for (int i = 0; i < 30 * 20; ++i) {
        p.game().advance();
        // No movement since the previous frame means the boat has met its limit; the arrow is then
        // let go, and the assertion below fails if that was short of x.
        if (std::abs(boat->x - x) <= 3 || boat->x == last) break;
        last = boat->x;
    }
    p.releaseArrow();
    ASSERT_LE(std::abs(boat->x - x), 3) << "the boat stopped at " << boat->x;
}

void driveToSide(harness::Player& p, const std::string& side) {
    const double W = engine::contentWidth();
    // Aims 2 inside the limit, less than driveTo's tolerance of 3, so a boat stopped at the limit
    // itself still counts as there. With a limit of 100 and a width of 800, the targets are 102
    // and 698.
    driveTo(p, side == "l" ? cap4::kBoatLimit + 2 : W - cap4::kBoatLimit - 2);
}

void dragFigure(harness::Player& p, const std::string& name, double x, double y) {
    cap4::Crossing* c = crossing();
    ASSERT_TRUE(c) << p.where();
    // Taken from where the figure stands now, so the same call works from a pier and from the
    // boat.
    const engine::Point from = harness::Game::centreOf(*c->figure(name).obj);
    p.game().drag(from, {x, y}, 10);
    p.game().advance();
}

// Shifts the drop 20 towards the nearer pier: with the centre at 400, a boat at 698 gives 718 and
// one at 102 gives 82. It reads the crossing unchecked, so the crossing must be on screen.
double boatDropX() { return crossing()->boat()->x + (crossing()->boat()->x > engine::centerX() ? 20 : -20); }
// The three spots are 36 for the wolf, 60 for the goat and 74 for the cabbage; a name not known
// here gets the goat's.
double leftPierDropX(const std::string& name) {
    if (name == "wolf") return 36;
    return name == "cabbage" ? 74 : 60;
}
double rightPierDropX(const std::string& name) {
    // Clear of the cabbage's spot (W - 50) for the goat.
    return engine::contentWidth() - (name == "goat" ? 75 : 60);
}

namespace {

// A figure from the pier on this side onto the boat, or from the boat onto the pier there.
void board(harness::Player& p, const std::string& name) {
    // The boat must already lie at the figure's pier, because the drop point follows the boat. The
    // onBarca check catches a drop the game did not accept.
    ASSERT_NO_FATAL_FAILURE(dragFigure(p, name, boatDropX(), engine::centerY() - 20));
    ASSERT_TRUE(crossing()->figure(name).onBarca) << name << " is not on board; " << p.where();
}
void land(harness::Player& p, const std::string& name, const std::string& side) {
    ASSERT_NO_FATAL_FAILURE(
        dragFigure(p, name, side == "l" ? leftPierDropX(name) : rightPierDropX(name), engine::centerY() - 20));
    ASSERT_EQ(crossing()->figure(name).where, side) << name << "; " << p.where();
}
// Fetches first: for a passage to "l" the boat goes to "r", where the figure has to be waiting.
// That drive costs nothing if the boat is there already, and otherwise it is the empty return
// trip.
void ferry(harness::Player& p, const std::string& name, const std::string& to) {
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, to == "l" ? "r" : "l"));
    ASSERT_NO_FATAL_FAILURE(board(p, name));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, to));
    ASSERT_NO_FATAL_FAILURE(land(p, name, to));
}

}  // namespace

void playCrossing(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(startCrossing(p));
    ASSERT_NO_FATAL_FAILURE(solveCrossing(p));
}

// Everyone starts on the right. The seven crossings are goat left, back empty, wolf left, goat
// right, cabbage left, back empty, goat left; the empty ones are the opening drives of the wolf's
// ferry and the last one. The goat is the figure that cannot be left with either of the others, so
// it travels three times.
void solveCrossing(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(ferry(p, "goat", "l"));
    ASSERT_NO_FATAL_FAILURE(ferry(p, "wolf", "l"));
    // The wolf would eat the goat: the goat goes back aboard at once...
    ASSERT_NO_FATAL_FAILURE(board(p, "goat"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    // ...and now it would eat the cabbage: the cabbage goes aboard at once.
    ASSERT_NO_FATAL_FAILURE(land(p, "goat", "r"));
    ASSERT_NO_FATAL_FAILURE(board(p, "cabbage"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    ASSERT_NO_FATAL_FAILURE(land(p, "cabbage", "l"));
    ASSERT_NO_FATAL_FAILURE(ferry(p, "goat", "l"));
    // Checked as soon as the goat lands, before the wait of up to 8 s for the closing line, so a
    // crossing not won fails here at once.
    ASSERT_TRUE(crossing()->isWon()) << p.where();
    ASSERT_TRUE(p.waitForLine(kCrossed, 30 * 8)) << p.where();
    for (int id = kCrossed; id <= kCrossed + 7; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kPetrolStation)) << p.where();
}

// ---- The petrol station and the still ------------------------------------------------------------

bool headedFor(harness::Game& g, play::SceneId scene, int maxFrames) {
    // Must match the console's message word for word, or a way out to a scene not yet built goes
    // unnoticed until the frames run out.
    const std::string unbuilt = "Room: the scene \"" + scene.str() + "\" is not in this build";
    return g.runUntil([&] { return g.currentScene() == scene.str() || g.consoleHas(unbuilt); }, maxFrames);
}

// Waits for walking at both ends, so the next step finds the detective free to move.
void takeAt(harness::Player& p, double x, int id) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(x, id)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

// The hotspot is looked up by name at the moment of the drop, after the wait. Nothing is awaited
// after the tap, since the last drop may lead out of the room; a following step does its own
// waiting.
void dropOn(harness::Player& p, const std::string& item, const std::string& spot, int id) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(item, p.hotspot(spot))) << item << " on " << spot << ": " << p.where();
    ASSERT_TRUE(p.waitForLine(id)) << item << " on " << spot << ": " << p.where();
    p.tapMessage();
}

void intoTheShop(harness::Player& p) {
    const double W = engine::contentWidth();
    // Read on arrival, while the back of the station is shown; the spots for the lighter and the
    // jerry can are measured from it.
    const double binX = p.game().find("bin")->x;
    ASSERT_NO_FATAL_FAILURE(takeAt(p, binX + 30, kLighterFound));
    // The jerry can lies 5 left of the coffee machine, which comes first: reached from its left.
    ASSERT_NO_FATAL_FAILURE(takeAt(p, binX + 50 - 6, kJerryCanFound));
    ASSERT_NO_FATAL_FAILURE(takeAt(p, W - 50, kCrowbarFound));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap4::kPetrolStation));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kCrowbar.name, "shutter", kShutterOpens));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 170, cap4::kServiceStation));
}

void searchTheShop(harness::Player& p) {
    const double cx = engine::centerX(), W = engine::contentWidth();
    ASSERT_NO_FATAL_FAILURE(takeAt(p, p.game().find("counter")->x + 130, kWatermelonFound));
    ASSERT_NO_FATAL_FAILURE(takeAt(p, p.game().find("pumpPanel")->x + 140, kEnergyDrinkFound));
    ASSERT_NO_FATAL_FAILURE(takeAt(p, cx - 32, kPumpKeyFound));
    // The holder lies on the key: a finger stands it up, then it gives the key.
    ASSERT_TRUE(p.game().tap("napkinHolder")) << p.where();
    // Two frames pass before the holder's position is read and the detective is sent to it.
    p.game().advance(2);
    ASSERT_NO_FATAL_FAILURE(takeAt(p, p.game().find("napkinHolder")->x, kBackRoomKeyFound));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap4::kPetrolStation));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap4::kPetrolStationBack));
}

void coffeeAndTheBackRoom(harness::Player& p) {
    const double cx = engine::centerX(), W = engine::contentWidth();
    // The door has to be opened first: the next step leaves through it, at x = 70.
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kBackRoomKey.name, "cellarDoor", kCellarDoorOpens));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 70, cap4::kServiceStation));
    ASSERT_NO_FATAL_FAILURE(takeAt(p, 65, kTokenFound));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap4::kPetrolStationBack));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kToken.name, "coffeeMachine", kCoffeeMade));
    // The cup stands in the silent machine, 5 right of where the jerry can lay: found from its right.
    ASSERT_NO_FATAL_FAILURE(takeAt(p, cx + 50 + 7, kCupFound));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 70, cap4::kServiceStation));
}

// The hotspot's name follows the still's state: "still" until the lighter is used, "stillLit"
// while the three ingredients go in, "stillReady" for the can. The lighter must therefore come
// first and the can last. The step ends on the final tap, without checking the scene that follows;
// headedFor can do that.
void fuelTheBoat(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kLighter.name, "still", kStillCatches));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kWatermelon.name, "stillLit", kWatermelonIn));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kCoffee.name, "stillLit", kCoffeeIn));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kEnergyDrink.name, "stillLit", kEnergyDrinkIn));
    ASSERT_NO_FATAL_FAILURE(dropOn(p, cap4::kJerryCan.name, "stillReady", kCanFilled));
}

// The four steps must run in this order, as each begins in the room where the one before it
// stopped and looks up that room's objects by name. The first starts at the back of the station,
// hence the walk round before it.
void playPetrolStation(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, engine::contentWidth() - 30, cap4::kPetrolStationBack));
    ASSERT_NO_FATAL_FAILURE(intoTheShop(p));
    ASSERT_NO_FATAL_FAILURE(searchTheShop(p));
    ASSERT_NO_FATAL_FAILURE(coffeeAndTheBackRoom(p));
    ASSERT_NO_FATAL_FAILURE(fuelTheBoat(p));
}

}  // namespace cap4steps
