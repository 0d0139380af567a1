// The touch screen of a headless run: a phone's, which follows more than one finger. One finger
// holds the right arrow while another taps the exit button; the harness test of it, the game run
// headless with the same fingers, and a replay of the recording all see the exit's toast at the
// same frame, with the hero walking on beneath it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"
#include "text/conversation.h"

namespace {

// What the player sees after the two fingers.
struct Seen {
    long long frame = 0;
    std::vector<std::string> toasts;
    double heroX = 0;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "frame " << s.frame << ", hero at " << s.heroX << ", toasts:";
    for (const auto& t : s.toasts) *os << " \"" << t << "\"";
}

// The game started as the program starts it (the start-up, then a room of chapter 1).
harness::Options inTheLivingRoom() {
    harness::Options o;
    o.boot = true;
    o.scene = "cap1_soggiornoVilla";
    o.seed = 11;
    return o;
}

double heroX() {
    play::Room* room = play::currentRoom();
    return room && room->heroObject() ? room->heroObject()->x : -1;
}

Seen look(harness::Game& g) {
    Seen s;
    s.frame = g.frame();
    for (const auto& t : g.findAll("toastText"))
        if (t->isOnStage()) s.toasts.push_back(static_cast<const engine::TextObject&>(*t).text());
    s.heroX = heroX();
    return s;
}

constexpr int kArrowFinger = 1, kExitFinger = 2;

// Until the hero walks freely, then the right arrow held with one finger, the exit button tapped
// with another, and what shows then; the arrow is let go afterwards.
Seen holdRightAndTapExit(harness::Game& g) {
    EXPECT_TRUE(g.runUntil(
        [] { return walker::canWalk && walker::joystickOn && !storyboard::narrationOn && !storyboard::tapEnabled(); },
        30 * 5))
        << "the hero never walked in " << g.currentScene();
    const engine::Point arrow = harness::Game::centreOf(*walker::tastoRight());
    const double startX = heroX();
    g.touch(engine::TouchPhase::Began, arrow.x, arrow.y, kArrowFinger);
    g.advance(10);
    auto exit = g.find("tastoExit");
    EXPECT_TRUE(exit && exit->isOnStage());
    const engine::Point e = harness::Game::centreOf(*exit);
    g.tap(e.x, e.y, kExitFinger);
    g.advance(5);
    Seen s = look(g);
    EXPECT_GT(s.heroX, startX) << "the held arrow walks the hero";
    g.touch(engine::TouchPhase::Ended, arrow.x, arrow.y, kArrowFinger);
    return s;
}

}  // namespace

TEST(TwoFingers, TheHarnessAHeadlessRunAndAReplayOfTheRecordingSeeTheSame) {
    const auto dir = harness::makeTempDir();
    const auto recording = dir / "two-fingers.txt";
    const std::vector<std::string> exitToast = {conversation::getStory(236)};

    Seen tested, played, replayed;
    long long lastFrame = 0;
    {
        // The harness test of it, recorded.
        harness::Options o = inTheLivingRoom();
        o.record = recording.string();
        harness::Game g(o);
        harness::Player p(g);
        tested = holdRightAndTapExit(g);
        g.advance(5);
        lastFrame = g.frame();
    }
    ASSERT_EQ(tested.toasts, exitToast) << "the second finger reached the exit button";
    {
        // The game headless with the same fingers and no harness player: the start-up's touch set-up.
        harness::Game g(inTheLivingRoom());
        EXPECT_TRUE(g.eng().input().multitouch);
        played = holdRightAndTapExit(g);
    }
    EXPECT_EQ(played, tested);
    {
        // The recording played back headless, as --replay does.
        harness::Options o = inTheLivingRoom();
        o.replay = recording.string();
        harness::Game g(o);
        EXPECT_TRUE(g.eng().input().multitouch);
        ASSERT_TRUE(g.runUntil([&] { return g.frame() >= tested.frame; }, static_cast<int>(lastFrame) + 10));
        replayed = look(g);
    }
    EXPECT_EQ(replayed, tested);
    std::filesystem::remove_all(dir);
}
