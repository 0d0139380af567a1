// The player's steps through the second half of chapter 1.
#include "tests/chapters/cap1/cap1_steps_second_half.h"

#include <cmath>

#include "chapters/cap1/cap1_balcone.h"
#include "chapters/cap1/cap1_bagno.h"
#include "chapters/cap1/cap1_timmyRun.h"
#include "chapters/cap1/cap1_tommy.h"
#include "chapters/cap1/cap1_tony.h"
#include "chapters/cap1/cap1_topRoom.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/startup.h"
#include "shell/util.h"

namespace cap1second {

// ---- Small actions ---------------------------------------------------------------------------------

void waitForLine(harness::Player& p, int id, int maxFrames) {
    const bool ok = p.game().runUntil(
        [id] {
            return storyboard::tapEnabled() && !storyboard::isTyping() && !storyboard::isGuarded() &&
                   storyboard::currentId() == id;
        },
        maxFrames);
    ASSERT_TRUE(ok) << "line " << id << " never came; the board shows " << p.lineId() << " \"" << p.currentLine()
                    << "\" in " << p.game().currentScene();
}

void dismiss(harness::Player& p, int id) {
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, id));
    p.tapMessage();
}

void waitForScene(harness::Game& g, const std::string& name, int maxFrames) {
    ASSERT_TRUE(g.runUntil([&] { return g.currentScene() == name; }, maxFrames))
        << "still in " << g.currentScene() << ", waiting for " << name;
    g.advance();  // its create has run and its first frame too
}

bool waitUntilWalking(harness::Game& g, int maxFrames) {
    return g.runUntil(
        [] { return walker::canWalk && walker::joystickOn && !storyboard::narrationOn && !storyboard::tapEnabled(); },
        maxFrames);
}

void look(harness::Game& g, harness::Player& p, const util::HotspotPtr& spot, int id) {
    ASSERT_TRUE(spot) << "no such hotspot in " << g.currentScene();
    ASSERT_TRUE(spot->x().has_value());
    ASSERT_TRUE(waitUntilWalking(g)) << "the hero cannot walk in " << g.currentScene();
    const double x = *spot->x();
    p.walkTo(x, 2);
    g.advance();  // the focus search runs with the hero in place
    ASSERT_LT(std::abs(p.heroX() - x), 10) << "the hero stopped at " << p.heroX() << ", short of " << x;
    ASSERT_EQ(storyboard::focusedItem, spot) << "another hotspot is in reach at " << x;
    p.pressAction();
    if (id > 0)
        ASSERT_NO_FATAL_FAILURE(waitForLine(p, id));
    else
        ASSERT_TRUE(p.waitForLine());
}

void lookAndDismiss(harness::Game& g, harness::Player& p, const util::HotspotPtr& spot, int id) {
    ASSERT_NO_FATAL_FAILURE(look(g, p, spot, id));
    p.tapMessage();
}

long timesPlayed(const std::string& sound, int channel) {
    auto* audio = engine::recordingAudio();
    if (!audio) return 0;
    long n = 0;
    for (const auto& r : audio->records())
        if (r.op == "play" && r.sound == "sound/" + sound + ".wav" && (channel == 0 || r.channel == channel)) ++n;
    return n;
}

double lastVolume(const std::string& sound) {
    auto* audio = engine::recordingAudio();
    double v = -1;
    if (!audio) return v;
    for (const auto& r : audio->records())
        if (r.op == "play" && r.sound == "sound/" + sound + ".wav") v = r.volume;
    return v;
}

std::vector<FrameShown> watchFrames(harness::Game& g, const std::shared_ptr<engine::SpriteObject>& sprite, double ms) {
    std::vector<FrameShown> seen;
    if (!sprite) return seen;
    const double start = g.nowMs();
    seen.push_back({0, sprite->sheetFrame()});
    while (g.nowMs() - start < ms) {
        g.advance();
        const int f = sprite->sheetFrame();
        if (f != seen.back().frame) seen.push_back({g.nowMs() - start, f});
    }
    return seen;
}

double meanChangeMs(const std::vector<FrameShown>& seen) {
    if (seen.size() < 3) return 0;
    // From the first change to the last: the first entry is only where the watch began.
    return (seen.back().atMs - seen[1].atMs) / static_cast<double>(seen.size() - 2);
}

// ---- The chase -------------------------------------------------------------------------------------

bool playChaseRun(harness::Game& g, harness::Player& p, const ChasePolicy& policy, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        cap1::Chase* chase = play::currentRoomAs<cap1::Chase>();
        if (!chase || chase->isCaught()) break;
        if (chase->isFinished()) {
            if (p.isHoldingArrow()) p.releaseArrow();
            return true;
        }
        if (p.isHoldingArrow()) {
            p.releaseArrow();
            continue;
        }
        const cap1::Runner& timmy = chase->timmy();
        bool pressed = false;
        if (!timmy.isJumping && !timmy.isScivolando) {
            const double tx = timmy.sprite->x;
            // What the player sees: the next obstacle that can still hit Timmy.
            for (const cap1::ObstaclePtr& o : chase->obstacleList()) {
                if (o->innoquo) continue;
                const double half = o->image->width() / 2;
                if (o->image->x + half <= tx) continue;  // behind him
                if (policy.ignore(o->placement)) break;
                const double framesAway = (o->image->x - half - tx) / cap1::kScrollStep;
                if (framesAway <= (o->scivola ? policy.slideLead : policy.jumpLead)) {
                    p.holdArrow(o->scivola ? "r" : "l");  // the down arrow slides, the up arrow jumps
                    pressed = true;
                }
                break;
            }
        }
        if (!pressed) g.advance();
    }
    if (p.isHoldingArrow()) p.releaseArrow();
    return false;
}

// ---- The scenes ------------------------------------------------------------------------------------

void playTopRoomArrival(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTopRoom));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 168));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 169));
    auto* room = play::currentRoomAs<cap1::TopRoom>();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->entryState(), cap1::EntryState::Arrival);
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, room->windowSpot(), 170));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kBalcony));
}

void playFirstBalconyAndChase(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kBalcony));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 212));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 166));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kChase, 30 * 5));
    ASSERT_TRUE(playChaseRun(g, p)) << "Timmy was caught by placement "
                                    << (play::currentRoomAs<cap1::Chase>() && play::currentRoomAs<cap1::Chase>()->hitBy()
                                            ? play::currentRoomAs<cap1::Chase>()->hitBy()->placement
                                            : 0);
    ASSERT_EQ(p.savedVar("timmyRunDone"), true);
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kBalcony, 30 * 5));
}

void playBathroomTrip(harness::Game& g, harness::Player& p) {
    auto* balcony = play::currentRoomAs<cap1::Balcony>();
    ASSERT_TRUE(balcony);
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, balcony->leftWindowSpot(), 209));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kBathroom));

    ASSERT_NO_FATAL_FAILURE(dismiss(p, 213));
    auto* bathroom = play::currentRoomAs<cap1::Bathroom>();
    ASSERT_TRUE(bathroom);
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, bathroom->tubSpot(), 214));
    ASSERT_EQ(p.savedVar("bagnoVisited"), true);
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, bathroom->windowSpot(), 170));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kBalcony));

    balcony = play::currentRoomAs<cap1::Balcony>();
    ASSERT_TRUE(balcony);
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, balcony->rightWindowSpot(), 210));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTopRoom));
}

void playTopRoomAfterBathroom(harness::Game& g, harness::Player& p) {
    auto* room = play::currentRoomAs<cap1::TopRoom>();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->entryState(), cap1::EntryState::AfterBathroom);
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 211));
    if (room->bedsideSpot()->index == 172) {
        ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, room->bedsideSpot(), 172));
    }
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, room->bedsideSpot(), 175));
    ASSERT_TRUE(room->tableSlid());
    g.advanceMs(300);  // the table slides aside
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, room->holeSpot(), 176));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTonyRoom));
}

void playTonyRoom(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTonyRoom));
    for (int id = 79; id <= 85; ++id) ASSERT_NO_FATAL_FAILURE(dismiss(p, id));
    for (int asked = 0; asked < 9; ++asked) {
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && !personaggiConversation::isPerformingNow(); }, 60));
        ASSERT_EQ(personaggiConversation::rowOf(cap1::lines::kUntieTony), nullptr) << "101 offered before the others";
        const auto rows = personaggiConversation::rows();
        ASSERT_FALSE(rows.empty());
        const int option = rows.front().option.index;
        g.advance();
        ASSERT_TRUE(p.chooseOption(option)) << "row " << option;
        ASSERT_NO_FATAL_FAILURE(dismiss(p, option + 1));
        ASSERT_NO_FATAL_FAILURE(dismiss(p, option + 2));
    }
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(cap1::lines::kUntieTony) != nullptr; }, 60));
    ASSERT_EQ(personaggiConversation::rows().size(), 1u) << "101 comes alone";
    g.advance();
    ASSERT_TRUE(p.chooseOption(cap1::lines::kUntieTony));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 102));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 103));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTopRoom, 30 * 3));
    ASSERT_EQ(p.savedVar("backFromTony"), true);
}

void playTopRoomNight(harness::Game& g, harness::Player& p) {
    auto* room = play::currentRoomAs<cap1::TopRoom>();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->entryState(), cap1::EntryState::Night);
    for (int id = 200; id <= 203; ++id) ASSERT_NO_FATAL_FAILURE(dismiss(p, id));
    ASSERT_NO_FATAL_FAILURE(lookAndDismiss(g, p, room->beamSpot(), 181));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTommyRoom));
}

void playTommyRoom(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTommyRoom));
    for (int id = 108; id <= 127; ++id) ASSERT_NO_FATAL_FAILURE(dismiss(p, id));
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(220) != nullptr; }, 60));
    g.advance();
    ASSERT_TRUE(p.chooseOption(220));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 221));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 222));
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(223) && !personaggiConversation::isPerformingNow(); }, 60));
    g.advance();
    ASSERT_TRUE(p.chooseOption(223));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 224));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 225));
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 128));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, "fineCap1", 30 * 6));
}

void playEndScene(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, "fineCap1"));
    for (int id = 244; id <= 265; ++id) ASSERT_NO_FATAL_FAILURE(dismiss(p, id));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, "cap2", 30));
}

void playUpstairs(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playTopRoomArrival(g, p));
    ASSERT_NO_FATAL_FAILURE(playFirstBalconyAndChase(g, p));
    ASSERT_NO_FATAL_FAILURE(playBathroomTrip(g, p));
    ASSERT_NO_FATAL_FAILURE(playTopRoomAfterBathroom(g, p));
    ASSERT_NO_FATAL_FAILURE(playTonyRoom(g, p));
}

void playFinale(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playTopRoomNight(g, p));
    ASSERT_NO_FATAL_FAILURE(playTommyRoom(g, p));
    ASSERT_NO_FATAL_FAILURE(playEndScene(g, p));
}

// ---- The fixture -------------------------------------------------------------------------------------

SecondHalfTest::SecondHalfTest(harness::Options o) : g(o), p(g) {
    game::startServices(g.eng());
    util::newGame();
}

void SecondHalfTest::enter(const std::string& scene, const std::string& prev, const nlohmann::json& vars) {
    if (vars.is_object())
        for (auto it = vars.begin(); it != vars.end(); ++it) util::setVar(it.key(), it.value());
    util::setLastScene(prev.empty() ? scene : prev);
    // As the game leaves a scene: the one shown goes first, then the next is entered.
    if (const std::string shown = g.currentScene(); !shown.empty()) g.eng().scenes().removeScene(shown);
    ASSERT_TRUE(g.gotoScene(scene));
    g.advance();
}

play::Room* SecondHalfTest::room() const { return play::currentRoom(); }

}  // namespace cap1second
