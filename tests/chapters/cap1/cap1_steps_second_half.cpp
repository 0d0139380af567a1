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

long timesPlayed(const std::string& sound, int channel) {
    auto* audio = engine::recordingAudio();
    // Without a recording the answer is 0, the same as for a sound that was never played.
    if (!audio) return 0;
    long n = 0;
    // Counts over the whole list of records, not since the last call. The sound is given by its
    // bare name, so "button" matches "sound/button.wav", and channel 0 stands for any channel.
    for (const auto& r : audio->records())
        if (r.op == "play" && r.sound == "sound/" + sound + ".wav" && (channel == 0 || r.channel == channel)) ++n;
    return n;
}

double lastVolume(const std::string& sound) {
    auto* audio = engine::recordingAudio();
    // -1 is returned both when there is no recording and when the sound was never played.
    double v = -1;
    if (!audio) return v;
    // There is no early exit: a later match overwrites an earlier one, so the latest play decides.
    for (const auto& r : audio->records())
        if (r.op == "play" && r.sound == "sound/" + sound + ".wav") v = r.volume;
    return v;
}

// Advances the game itself while it watches, so at least ms of game time have gone by on return. A
// null sprite gives an empty list and leaves the clock alone.
std::vector<FrameShown> watchFrames(harness::Game& g, const std::shared_ptr<engine::SpriteObject>& sprite, double ms) {
    std::vector<FrameShown> seen;
    if (!sprite) return seen;
    const double start = g.nowMs();
    seen.push_back({0, sprite->sheetFrame()});
    while (g.nowMs() - start < ms) {
        g.advance();
        const int f = sprite->sheetFrame();
        // Only changes are stored, with the time since the start: frames 4, 4, 5, 5, 4 leave three
        // entries, 4, 5 and 4.
        if (f != seen.back().frame) seen.push_back({g.nowMs() - start, f});
    }
    return seen;
}

double meanChangeMs(const std::vector<FrameShown>& seen) {
    // Two changes are needed for one interval, and with the starting entry that makes three. Below
    // that the division would have a zero or wrapped divisor. With entries at 0, 40, 140 and 240
    // ms the result is (240 - 40) / 2 = 100.
    if (seen.size() < 3) return 0;
    // From the first change to the last: the first entry is only where the watch began.
    return (seen.back().atMs - seen[1].atMs) / static_cast<double>(seen.size() - 2);
}

// ---- The chase -------------------------------------------------------------------------------------

bool playChaseRun(harness::Player& p, const ChasePolicy& policy, int maxFrames) {
    harness::Game& g = p.game();
    // A pass does one thing: release the arrow, press it, or advance the game. Presses and
    // releases therefore use up maxFrames as well.
    for (int i = 0; i < maxFrames; ++i) {
        // Fetched again on each pass because the room can change under the loop; it is null once
        // the chase is no longer the current room.
        cap1::Chase* chase = play::currentRoomAs<cap1::Chase>();
        if (!chase || chase->isCaught()) break;
        if (chase->isFinished()) {
            // A held arrow would otherwise carry over into the next scene.
            if (p.isHoldingArrow()) p.releaseArrow();
            return true;
        }
        // An arrow pressed in one pass is let go in the next, so each jump or slide is a short
        // press.
        if (p.isHoldingArrow()) {
            p.releaseArrow();
            continue;
        }
        const cap1::Runner& timmy = chase->timmy();
        bool pressed = false;
        // While Timmy is in the air or sliding no new press is made, and the loop just advances.
        if (!timmy.isJumping && !timmy.isScivolando) {
            const double tx = timmy.sprite->x;
            // What the player sees: the next obstacle that can still hit Timmy.
            for (const cap1::ObstaclePtr& o : chase->obstacleList()) {
                if (o->innoquo) continue;
                const double half = o->image->width() / 2;
                // An obstacle counts as passed when its right edge is at or behind Timmy's x: with
                // x 100 and half 20 that is from tx 120 on.
                if (o->image->x + half <= tx) continue;  // behind him
                // Leaves the search instead of trying the next obstacle: an ignored one is still
                // the nearest, so Timmy runs at it without reacting.
                if (policy.ignore(o->placement)) break;
                // Distance from Timmy's x to the obstacle's left edge, in scroll steps. If a step
                // were 6, an edge 60 ahead would be 10 frames away. The value goes negative once
                // the edge has passed him, which still counts as within the lead.
                const double framesAway = (o->image->x - half - tx) / cap1::kScrollStep;
                if (framesAway <= (o->scivola ? policy.slideLead : policy.jumpLead)) {
                    p.holdArrow(o->scivola ? "r" : "l");  // the down arrow slides, the up arrow jumps
                    pressed = true;
                }
                // Only the first obstacle that gets this far is judged, so the loop relies on the
                // list running from near to far.
                break;
            }
        }
        if (!pressed) g.advance();
    }
    // Reached when Timmy is caught, the room has changed or the passes are used up.
    if (p.isHoldingArrow()) p.releaseArrow();
    return false;
}

// ---- The scenes ------------------------------------------------------------------------------------

void playTopRoomArrival(harness::Player& p) {
    ASSERT_TRUE(p.waitForScene(cap1::kTopRoom)) << p.where();
    ASSERT_TRUE(p.dismiss(168)) << p.where();
    ASSERT_TRUE(p.dismiss(169)) << p.where();
    auto* room = play::currentRoomAs<cap1::TopRoom>();
    ASSERT_TRUE(room);
    // The same room is entered three times in this half, and its entry state tells the visits
    // apart. Checking it first shows a wrong saved flag here and not at some later line.
    ASSERT_EQ(room->entryState(), cap1::EntryState::Arrival);
    ASSERT_TRUE(p.lookAndDismiss(room->windowSpot(), 170)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kBalcony)) << p.where();
}

void playFirstBalconyAndChase(harness::Player& p) {
    ASSERT_TRUE(p.waitForScene(cap1::kBalcony)) << p.where();
    ASSERT_TRUE(p.dismiss(212)) << p.where();
    ASSERT_TRUE(p.dismiss(166)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kChase, 30 * 5)) << p.where();
    // The message names the obstacle that hit Timmy, and gives 0 when the room is gone or no hit
    // was recorded.
    ASSERT_TRUE(playChaseRun(p)) << "Timmy was caught by placement "
                                    << (play::currentRoomAs<cap1::Chase>() && play::currentRoomAs<cap1::Chase>()->hitBy()
                                            ? play::currentRoomAs<cap1::Chase>()->hitBy()->placement
                                            : 0);
    ASSERT_EQ(p.savedVar("timmyRunDone"), true);
    ASSERT_TRUE(p.waitForScene(cap1::kBalcony, 30 * 5)) << p.where();
}

void playBathroomTrip(harness::Player& p) {
    auto* balcony = play::currentRoomAs<cap1::Balcony>();
    ASSERT_TRUE(balcony);
    ASSERT_TRUE(p.lookAndDismiss(balcony->leftWindowSpot(), 209)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kBathroom)) << p.where();

    ASSERT_TRUE(p.dismiss(213)) << p.where();
    auto* bathroom = play::currentRoomAs<cap1::Bathroom>();
    ASSERT_TRUE(bathroom);
    ASSERT_TRUE(p.lookAndDismiss(bathroom->tubSpot(), 214)) << p.where();
    // Checked before leaving, because the next step expects the top room to open in its
    // AfterBathroom state.
    ASSERT_EQ(p.savedVar("bagnoVisited"), true);
    ASSERT_TRUE(p.lookAndDismiss(bathroom->windowSpot(), 170)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kBalcony)) << p.where();

    // The balcony has been left and entered again, so the earlier pointer belongs to the previous
    // visit and must not be used.
    balcony = play::currentRoomAs<cap1::Balcony>();
    ASSERT_TRUE(balcony);
    ASSERT_TRUE(p.lookAndDismiss(balcony->rightWindowSpot(), 210)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kTopRoom)) << p.where();
}

void playTopRoomAfterBathroom(harness::Player& p) {
    harness::Game& g = p.game();
    auto* room = play::currentRoomAs<cap1::TopRoom>();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->entryState(), cap1::EntryState::AfterBathroom);
    ASSERT_TRUE(p.dismiss(211)) << p.where();
    // The bedside spot changes its line: 172 comes first where it is still pending, then 175.
    // Testing the index lets the step start from either.
    if (room->bedsideSpot()->index == 172) {
        ASSERT_TRUE(p.lookAndDismiss(room->bedsideSpot(), 172)) << p.where();
    }
    ASSERT_TRUE(p.lookAndDismiss(room->bedsideSpot(), 175)) << p.where();
    // The flag is already true when the table starts to move, so the time for the slide has to be
    // waited out separately.
    ASSERT_TRUE(room->tableSlid());
    g.advanceMs(300);  // the table slides aside
    ASSERT_TRUE(p.lookAndDismiss(room->holeSpot(), 176)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kTonyRoom)) << p.where();
}

void playTonyRoom(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitForScene(cap1::kTonyRoom)) << p.where();
    for (int id = 79; id <= 85; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    // Nine topics must be asked before the option to untie Tony appears; each round checks that it
    // is not there yet.
    for (int asked = 0; asked < 9; ++asked) {
        // A menu that is showing may still be performing, so both are checked before a row is
        // read.
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && !personaggiConversation::isPerformingNow(); }, 60));
        ASSERT_EQ(personaggiConversation::rowOf(cap1::lines::kUntieTony), nullptr) << "101 offered before the others";
        const auto rows = personaggiConversation::rows();
        ASSERT_FALSE(rows.empty());
        // Whatever stands first is taken, so the step does not depend on the order of the topics.
        // The index is kept because the lines to close are counted from it.
        const int option = rows.front().option.index;
        g.advance();
        ASSERT_TRUE(p.chooseOption(option)) << "row " << option;
        // An option is followed by the next two line numbers, as 101 is by 102 and 103 at the end.
        ASSERT_TRUE(p.dismiss(option + 1)) << p.where();
        ASSERT_TRUE(p.dismiss(option + 2)) << p.where();
    }
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(cap1::lines::kUntieTony) != nullptr; }, 60));
    // A single row left over also shows that each topic disappeared once it had been asked.
    ASSERT_EQ(personaggiConversation::rows().size(), 1u) << "101 comes alone";
    g.advance();
    ASSERT_TRUE(p.chooseOption(cap1::lines::kUntieTony));
    ASSERT_TRUE(p.dismiss(102)) << p.where();
    ASSERT_TRUE(p.dismiss(103)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kTopRoom, 30 * 3)) << p.where();
    // The finale depends on this flag: its first step expects the top room in its Night state.
    ASSERT_EQ(p.savedVar("backFromTony"), true);
}

void playTopRoomNight(harness::Player& p) {
    auto* room = play::currentRoomAs<cap1::TopRoom>();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->entryState(), cap1::EntryState::Night);
    for (int id = 200; id <= 203; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(room->beamSpot(), 181)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kTommyRoom)) << p.where();
}

void playTommyRoom(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitForScene(cap1::kTommyRoom)) << p.where();
    for (int id = 108; id <= 127; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(220) != nullptr; }, 60));
    g.advance();
    ASSERT_TRUE(p.chooseOption(220));
    ASSERT_TRUE(p.dismiss(221)) << p.where();
    ASSERT_TRUE(p.dismiss(222)) << p.where();
    // This menu follows the answer to the first one, so its row has to be there and the
    // performance over before 223 is chosen.
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(223) && !personaggiConversation::isPerformingNow(); }, 60));
    g.advance();
    ASSERT_TRUE(p.chooseOption(223));
    ASSERT_TRUE(p.dismiss(224)) << p.where();
    ASSERT_TRUE(p.dismiss(225)) << p.where();
    ASSERT_TRUE(p.waitForLine(128)) << p.where();
    ASSERT_TRUE(p.waitForScene("fineCap1", 30 * 6)) << p.where();
}

void playEndScene(harness::Player& p) {
    ASSERT_TRUE(p.waitForScene("fineCap1")) << p.where();
    // 22 lines, closed one at a time and by number, so a line that is missing or out of order
    // stops the test at that spot.
    for (int id = 244; id <= 265; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap2", 30)) << p.where();
}

void playUpstairs(harness::Player& p) {
    // The order is fixed: each step starts in the scene the one before it reached, and relies on
    // the flags saved on the way.
    ASSERT_NO_FATAL_FAILURE(playTopRoomArrival(p));
    ASSERT_NO_FATAL_FAILURE(playFirstBalconyAndChase(p));
    ASSERT_NO_FATAL_FAILURE(playBathroomTrip(p));
    ASSERT_NO_FATAL_FAILURE(playTopRoomAfterBathroom(p));
    ASSERT_NO_FATAL_FAILURE(playTonyRoom(p));
}

void playFinale(harness::Player& p) {
    // Starts in the top room as playTonyRoom left it, so it has to follow playUpstairs or an equal
    // saved state.
    ASSERT_NO_FATAL_FAILURE(playTopRoomNight(p));
    ASSERT_NO_FATAL_FAILURE(playTommyRoom(p));
    ASSERT_NO_FATAL_FAILURE(playEndScene(p));
}


}  // namespace cap1second
