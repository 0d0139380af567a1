// The player's steps through the first third of chapter 3 (see cap3_steps.h).
#include "tests/chapters/cap3/cap3_steps.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "chapters/cap3/cap3_istitutoStealth.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/locker.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/options_panel.h"
#include "shell/scene_registry.h"
#include "shell/util_saved.h"

namespace cap3steps {

using namespace cap3::lines;

// The 240 frames are eight seconds at 30 frames a second, one more than the card stays up, so a
// card that never leaves fails here and not in a later step.
void playTitleCard(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap3::kTitleCard);
    ASSERT_TRUE(p.waitForScene(cap3::kArrival, 30 * 8)) << p.where();
}

void playArrival(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kArrivalGreeting)) << p.where();
    // Tapping stops with the last line still on the screen. That line needs its own dismissal
    // before the walk out can start, and the same pattern closes the other dialogue scenes.
    ASSERT_TRUE(p.tapUntilLine(kArrivalLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kArrivalLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kWalkingCorridor, 30 * 3)) << p.where();
}

// A row's two answers carry the two line numbers after its own: row 381 is answered by 382 and
// 383. The wait covers a menu that is not open yet, one still performing the previous choice, and
// one that does not offer this row, so calls can follow each other directly.
void ask(harness::Player& p, int option) {
    harness::Game& g = p.game();
    ASSERT_TRUE(g.runUntil([&] { return personaggiConversation::showing() && !personaggiConversation::isPerformingNow() &&
                                        personaggiConversation::rowOf(option); },
                           30 * 5))
        << option << " is not offered; " << p.where();
    g.advance();
    ASSERT_TRUE(p.chooseOption(option)) << option;
    ASSERT_TRUE(p.dismiss(option + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(option + 2)) << p.where();
}

void playWalkingCorridor(harness::Player& p, const std::vector<int>& topics) {
    for (int topic : topics) {
        ASSERT_NO_FATAL_FAILURE(ask(p, topic));
        // Each topic takes three numbers, so the follow-up of 381 is row 384, answered by 385 and
        // 386, and the next topic starts at 387.
        ASSERT_NO_FATAL_FAILURE(ask(p, topic + 3));  // its follow-up
    }
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor, 30 * 3)) << p.where();
}

void playBellsRinging(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kBellsArrival)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kNunTurns)) << p.where();
    ASSERT_TRUE(p.dismiss(kNunTurns)) << p.where();
    ASSERT_TRUE(p.waitForLine(kSwitchThemOff)) << p.where();
    ASSERT_TRUE(p.dismiss(kSwitchThemOff)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void leaveForTheMenu(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
}

// The panel's visibility is checked before the switch is tapped and again after closing, so the
// caller gets the main menu back with nothing over it.
void switchBells(harness::Player& p, harness::MenuPlayer& menu, bool on) {
    harness::Game& g = p.game();
    ASSERT_TRUE(menu.openOptions());
    ASSERT_TRUE(soundOptions::isVisibleNow());
    ASSERT_TRUE(g.tap(on ? "bellsRight" : "bellsLeft"));
    ASSERT_TRUE(g.tap("optionsClose"));
    ASSERT_FALSE(soundOptions::isVisibleNow());
}

void playBellsSilent(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kSilence)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBurstIn)) << p.where();
    ASSERT_TRUE(p.dismiss(kBurstIn)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseRoom)) << p.where();
}

void playAgneseRoom(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kAgneseFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAgneseLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgneseLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kCourtyard)) << p.where();
}

void walkOutRight(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The walk stops short of the edge (the bound is W - 20, never reached): near is enough.
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 22, 4)) << p.where();
    p.game().advance();
    p.pressAction();
}

namespace {

// Whether walking right from x to target, from the next frame on, keeps him out of every nun's
// sight, the nuns going on as he has watched them go (with a margin of a few units).
bool clearWalk(const cap3::Stealth& s, double x, double target) {
    const double W = engine::contentWidth();
    // Places, directions and counters are copied, so the walk is played ahead on local values and
    // the real nuns stay where they are.
    double nx[2] = {s.patrol(1).nun->x, s.patrol(2).nun->x};
    int dir[2] = {s.patrol(1).direction, s.patrol(2).direction};
    const double step[2] = {s.patrol(1).step, s.patrol(2).step};
    const auto columns = s.columnsStanding();
    // The cover is taken two units narrower than the game's, so a place at its very edge counts as
    // seen. Only the two patrols are tested against it; the window nun and the third nun rule a
    // walk out even beside a column.
    auto hidden = [&](double hx) {
        for (double c : columns)
            if (std::abs(hx - c) <= cap3::kColumnCover - 2) return true;
        return false;
    };
    int window = s.windowFrames(), third = s.thirdNunFrames();
    const bool thirdOut = s.stage() >= cap3::kStealthThirdNunStage;
    // One turn is one frame, at three units a frame. From 100 to 110 he passes 103, 106 and 109
    // and arrives at 112, so four frames are tested, the arrival included.
    for (int t = 1; x < target + 3 * 4; ++t) {
        x = std::min(x + 3, W - 20);
        for (int n = 0; n < 2; ++n) {
            // The direction is settled before the step, so a nun who has crossed the turning
            // margin heads back on the next frame.
            if (nx[n] < cap3::kPatrolTurn) dir[n] = 1;
            else if (nx[n] > W - cap3::kPatrolTurn) dir[n] = -1;
            nx[n] += step[n] * dir[n];
            if (std::abs(nx[n] - x) < cap3::kPatrolSight + 4 && !hidden(x)) return false;
        }
        // The counter moves on before it is tested, as the walk starts from the next frame. The
        // span in which she counts as looking is widened by a frame or two at both ends.
        window = window >= cap3::kWindowLast ? 0 : window + 1;
        if (window > cap3::kWindowOn - 3 && window <= cap3::kWindowOff + 1 &&
            std::abs(s.windowNun()->x - x) < cap3::kWindowSight + 4)
            return false;
        if (thirdOut) {
            // Her look is a single count of her round; two frames on either side of it are treated
            // as dangerous too.
            third = third >= cap3::kThirdNunLast ? 0 : third + 1;
            if (std::abs(third - cap3::kThirdNunLooks) <= 2 && std::abs(s.thirdNun()->x - x) < cap3::kThirdNunSight + 4)
                return false;
        }
        if (x >= target) return true;
    }
    return true;
}

// Frames until the third nun's next look, from her counter now.
int framesToLook(int third) {
    // On or after the look, the rest of the round is added to the next one's start. With a look at
    // 100 and a last count of 299, a counter at 150 gives 300 - 150 + 100 = 250 frames; exactly at
    // 100 it gives a full round of 300.
    return third < cap3::kThirdNunLooks ? cap3::kThirdNunLooks - third
                                        : cap3::kThirdNunLast + 1 - third + cap3::kThirdNunLooks;
}

// He goes to the middle column beside the third nun only when she will not look for a good while
// after he gets there: time enough for the patrols to leave him a clear way on.
constexpr int kTimeAtTheMiddle = 200;

}  // namespace

// Each frame he is either walking with the arrow held or standing until the next stretch is clear.
// Success is the room ceasing to be the corridor; a catch, or 7200 frames without getting out,
// fails.
void playStealthCorridor(harness::Player& p) {
    harness::Game& g = p.game();
    // Asked again every frame, never kept: it gives null once the room has changed, and an older
    // pointer could then be dangling.
    auto stealth = [] { return play::currentRoomAs<cap3::Stealth>(); };
    ASSERT_TRUE(g.runUntil([&] { return stealth() && walker::canWalk && walker::joystickOn; }, 30 * 5)) << p.where();
    const double W = engine::contentWidth(), cx = engine::centerX();
    bool walking = false;
    double target = 0;
    int stage = stealth()->stage();
    for (int frame = 0; frame < 30 * 60 * 4; ++frame) {
        cap3::Stealth* s = stealth();
        if (!s) return;  // out of the corridor: on to the library
        ASSERT_FALSE(s->isCaught()) << "caught in stage " << s->stage() << "; " << p.where();
        if (s->stage() != stage) {
            // Over the line: the pause, and in again from the left.
            if (walking) p.releaseArrow();
            walking = false;
            stage = s->stage();
            // The last crossing may end in a scene change instead of a new walk in, so a vanished
            // room also ends the wait, and the next turn of the loop returns.
            ASSERT_TRUE(g.runUntil([&] { return !stealth() || (walker::canWalk && walker::joystickOn); }, 30 * 4));
            continue;
        }
        const double x = p.heroX();
        if (walking) {
            // For a column the arrow is let go up to six units early, two frames of walking. For
            // the finishing line the first condition is false, so it stays held until the stage or
            // the room changes.
            if (target < W - cap3::kColumnEdge && x >= target - 6) {
                p.releaseArrow();
                walking = false;
            }
        } else {
            // The next place to stop: the middle column, else the finishing line. Beside the third
            // nun he waits only while she is not about to look.
            target = W - cap3::kColumnEdge + 1;
            bool timely = true;
            if (x < cx - cap3::kColumnCover) {
                target = cx;
                // Rounded up, at three units a frame: 140 units give 47 frames, so in the third
                // nun's stage her look must be at least 247 frames away before he sets off.
                const int walkFrames = static_cast<int>((target - x) / 3) + 1;
                timely = s->stage() < cap3::kStealthThirdNunStage ||
                         framesToLook(s->thirdNunFrames()) - walkFrames >= kTimeAtTheMiddle;
            }
            if (timely && clearWalk(*s, x, target)) {
                p.holdArrow("r");
                walking = true;
                continue;  // holdArrow ran the frame
            }
        }
        g.advance();
    }
    FAIL() << "still in the corridor: " << p.where();
}

// The recorder keeps the full path, so the bare name is wrapped in folder and extension before
// comparing. Without a recording audio the list is empty, just as for a sound never played.
std::vector<int> channelsOf(const std::string& sound) {
    std::vector<int> out;
    if (auto* audio = engine::recordingAudio())
        for (const auto& r : audio->recordsOf("play"))
            if (r.sound == "sound/" + sound + ".wav") out.push_back(r.channel);
    return out;
}

std::string soundingOn(int channel) {
    auto* audio = engine::recordingAudio();
    return audio ? audio->playingOn(channel) : std::string();
}

nlohmann::json janitorMark(int option) {
    const nlohmann::json dialogs = util::getVar("dialogs");
    const std::string key = "Junior-Bidella-" + std::to_string(option);
    // The key is looked for first because reading a missing one from a constant json object is
    // undefined behaviour.
    return dialogs.is_object() && dialogs.contains(key) ? dialogs[key] : nlohmann::json();
}

std::vector<int> menuRows() {
    std::vector<int> out;
    // Going slot by slot gives the order on the screen whatever order the rows are stored in; an
    // empty slot adds nothing.
    for (int slot = 1; slot <= 3; ++slot)
        for (const auto& r : personaggiConversation::rows())
            if (r.slot == slot) out.push_back(r.option.index);
    return out;
}

void dialLock(harness::Game& g, const std::vector<int>& code) {
    ASSERT_TRUE(locker::isShowing());
    ASSERT_EQ(code.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const engine::Point c = harness::Game::centreOf(*locker::wheel(n)->surface());
        const int shown = std::max(0, locker::shownDigit(n));  // a wheel left on a digit turns on from it
        // Fifty units of drag turn a wheel by one digit, upwards for a higher one. From 2 to 5 the
        // finger rises 150 units in 20 moves of 7.5; from 7 to 4 it goes down by 150. The wheel is
        // never taken the short way past 9.
        const double rise = 50.0 * (code[static_cast<size_t>(n - 1)] - shown);
        const int steps = 20;
        g.touch(engine::TouchPhase::Began, c.x, c.y, 4);
        g.advance();
        for (int k = 1; k <= steps; ++k) {
            g.touch(engine::TouchPhase::Moved, c.x, c.y - rise * k / steps, 4);
            g.advance();
        }
        g.advance(10);  // held still before letting go: no fling
        g.touch(engine::TouchPhase::Ended, c.x, c.y - rise, 4);
        g.advance(3);
        // Checked wheel by wheel, so a slipped drag is reported by its number before the lock
        // judges the whole code.
        ASSERT_EQ(locker::shownDigit(n), code[static_cast<size_t>(n - 1)]) << "wheel " << n;
    }
    g.advanceMs(2100);
}

void standInForTheNextRooms(harness::Game& g) {
    auto& scenes = g.eng().scenes();
    for (const play::SceneId& s : {cap3::kShed, cap3::kCemetery, cap3::kHills, cap3::kCrypt, cap3::kNightEntrance, cap3::kLibrary2,
                                       cap3::kAgneseKey})
        if (!scenes.isRegistered(s))
            game::registerRunScene(scenes, s, game::SceneKind::Room, [] { return std::make_unique<engine::Scene>(); });
}

}  // namespace cap3steps
