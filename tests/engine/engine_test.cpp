// The frame loop: the order of one frame, the virtual clock, listeners, random, log, assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/renderer.h"
#include "tests/harness/harness.h"

namespace {

// Thirty frames make one second and 500 ms make 15 more, hence frame 45. The clock is compared
// with a tolerance because a thirtieth of a second has no exact binary form.
TEST(Engine, TheVirtualClockMovesExactlyOneThirtiethOfASecondAFrame) {
    harness::Game g;
    EXPECT_EQ(g.frame(), 0);
    g.advance(30);
    EXPECT_NEAR(g.nowMs(), 1000, 1e-9);
    g.advanceMs(500);
    EXPECT_EQ(g.frame(), 45);
}

// All the work is set up first and then a single step runs, so the list holds the order of one
// frame. The lists are compared whole: a part that ran twice or not at all would fail too.
TEST(Engine, OneFrameRunsItsPartsInTheDocumentedOrder) {
    harness::Game g;
    std::vector<std::string> order;
    auto& eng = g.eng();
    auto target = engine::newRect(nullptr, 100, 100, 50, 50);
    target->addTouchListener([&](const engine::TouchEvent&) {
        order.push_back("input");
        return true;
    });
    eng.post([&] { order.push_back("posted"); });
    eng.timers().performWithDelay(0, [&](const engine::TimerEvent&) { order.push_back("timer"); });
    eng.addFrameListener([&] { order.push_back("frame"); });
    engine::TweenOptions o;
    // With a time of 0 the transition completes in the very step under test, as the timer with a
    // delay of 0 does.
    o.time = 0;
    o.onComplete = [&] { order.push_back("transition"); };
    eng.transitions().to(target, {{"x", 1}}, o);
    auto sheet = engine::ImageSheet::load("img/test-missing.png", engine::SheetOptions{10, 10, 2, 0, 20, 10});
    auto sprite = engine::newSprite(nullptr, sheet, {engine::Sequence{"s", {1, 2}, 1, 2, 0, 0, engine::LoopDirection::Forward}});
    sprite->addSpriteListener([&](const engine::SpriteEvent& e) {
        // Other sprite phases are left out, since an extra entry would break the exact comparison.
        if (e.phase == engine::SpritePhase::Next) order.push_back("sprite");
    });
    sprite->play();
    eng.queueTouch(engine::TouchPhase::Began, 100, 100);
    eng.step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "posted", "timer", "frame", "transition", "sprite"}));
}

TEST(Engine, FrameListenersRunInOrderAndMayBeRemovedWhileRunning) {
    harness::Game g;
    std::string seen;
    auto& eng = g.eng();
    int b = 0;
    eng.addFrameListener([&] { seen += "a"; });
    // The listener needs its own id, which is known only once addFrameListener has returned, so b
    // is declared beforehand and captured by reference.
    b = eng.addFrameListener([&] {
        seen += "b";
        eng.removeFrameListener(b);  // itself
    });
    eng.addFrameListener([&] {
        seen += "c";
        // In the first frame the string is "abc" here, length 3, so d is added but waits. In the
        // second frame a and c make it "abcac", length 5, so no other d is added, and the waiting
        // one gives "abcacd".
        if (seen.size() < 4) eng.addFrameListener([&] { seen += "d"; });  // from the next frame on
    });
    g.advance(1);
    EXPECT_EQ(seen, "abc");
    g.advance(1);
    EXPECT_EQ(seen, "abcacd");
}

TEST(Engine, StartAndFirstResizeComeOnTheFirstFrame) {
    harness::Game g;
    std::vector<std::string> seen;
    g.eng().addSystemListener([&](const std::string& type) { seen.push_back(type); });
    g.eng().addResizeListener([&] { seen.push_back("resize"); });
    // Three frames run but each event is expected once, so a repeat on the second or third frame
    // would fail.
    g.advance(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"applicationStart", "resize"}));
}

TEST(Engine, PostedWorkFromAnotherThreadRunsOnTheLoop) {
    harness::Game g;
    std::thread::id ran;
    std::thread worker([&] { g.eng().post([&] { ran = std::this_thread::get_id(); }); });
    // Joining first means the work is already queued when the frame runs, and that nothing else
    // touches ran. Had post run the work at once, ran would hold the worker's id; had it never
    // run, ran would still be the empty id.
    worker.join();
    g.advance(1);
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(Engine, TheRandomSourceFollowsTheSeed) {
    std::vector<int> first, second, third;
    // Each game is gone at the end of its pass, before the next is made, because two engines
    // cannot exist together. The block around seed 43 is there for the same reason.
    for (auto* out : {&first, &second}) {
        harness::Options o;
        o.seed = 42;
        harness::Game g(o);
        for (int i = 0; i < 20; ++i) out->push_back(g.eng().randomInt(1, 6));
    }
    {
        harness::Options o;
        o.seed = 43;
        harness::Game g(o);
        for (int i = 0; i < 20; ++i) third.push_back(g.eng().randomInt(1, 6));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
}

TEST(Engine, RandomNumbersStayInTheirRange) {
    harness::Game g;
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        // Both ends of randomInt belong to the range, while random() may return 0 but not 1. With
        // 2000 draws over five values, missing 3 or 7 by chance is as good as impossible.
        int v = g.eng().randomInt(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        sawLo |= v == 3;
        sawHi |= v == 7;
        double r = g.eng().random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(g.eng().randomInt(5, 5), 5);
    // When the low bound is above the high one, the first argument comes back.
    EXPECT_EQ(g.eng().randomInt(9, 2), 9);
    // The range holds 2^32 values, a count that does not fit in 32 bits. Whatever int comes back
    // is valid, so the test asks only that the call returns.
    int v = g.eng().randomInt(-2147483647 - 1, 2147483647);  // the whole range
    (void)v;
}

TEST(Engine, TheLogFileHoldsConsoleLinesSceneChangesAndSavesWithFrameNumbers) {
    auto dir = harness::makeTempDir();
    auto logPath = dir / "run.log";
    {
        harness::Options o;
        o.log = logPath.string();
        harness::Game g(o);
        g.eng().scenes().registerScene("here", [] { return std::make_unique<engine::Scene>(); });
        g.advance(2);
        g.eng().log("hello there");
        g.eng().scenes().gotoScene("here");
        g.advance(1);
        g.eng().logEvent("save", "gameFile.txt");
        EXPECT_EQ(g.console().back(), "hello there");
    }
    // Other parts may log too; these three come in this order, each with its frame.
    std::ifstream in(logPath);
    // The game's block has ended by now, so the log is read only after the engine that wrote it is
    // gone.
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<std::string> want = {"2 log hello there", "2 scene here", "3 save gameFile.txt"};
    auto it = lines.begin();
    for (const auto& w : want) {
        // Each search starts at the previous match, which is what checks the order; unrelated
        // lines in between are skipped. After one miss the iterator stays at the end, so the later
        // lines are reported missing as well.
        it = std::find(it, lines.end(), w);
        EXPECT_NE(it, lines.end()) << "missing: " << w;
    }
    std::filesystem::remove_all(dir);
}

TEST(Engine, MissingAssetsAreReportedOncePerPath) {
    harness::Game g;
    // The console may already hold lines from the start, so only the growth is checked: three
    // reports of two different paths add two lines.
    size_t lines = g.console().size();
    g.eng().reportMissing("img/nothing.png");
    g.eng().reportMissing("img/nothing.png");
    g.eng().reportMissing("sound/nothing.wav");
    EXPECT_EQ(g.missingAssets(), (std::vector<std::string>{"img/nothing.png", "sound/nothing.wav"}));
    EXPECT_EQ(g.console().size(), lines + 2);
}

TEST(Engine, ResourcePathsComeFromTheResourceFolder) {
    harness::Options o;
    o.resourceDir = "/opt/brindlemoor";
    harness::Game g(o);
    EXPECT_EQ(g.eng().resourcePath("img/cloud.png"), "/opt/brindlemoor/img/cloud.png");
}

TEST(Engine, CanvasFollowsTheDevice) {
    harness::Options o;
    o.deviceWidth = 1024;
    o.deviceHeight = 768;
    harness::Game g(o);
    // 1024x768 is 4:3, and so is 480x360. Here the width is 480 and the height follows, whereas
    // the harness's usual device gets 569x320.
    EXPECT_EQ(g.eng().contentWidth(), 480);
    EXPECT_EQ(g.eng().contentHeight(), 360);
    EXPECT_EQ(engine::centerX(), 240);
    EXPECT_EQ(engine::centerY(), 180);
}

TEST(Engine, OnlyOneEngineLivesAtATime) {
    harness::Game g;
    EXPECT_TRUE(engine::Engine::exists());
    engine::Options o;
    o.headless = true;
    EXPECT_THROW(engine::Engine second(o), std::logic_error);
    // The failed constructor must leave the first engine registered, or get() would no longer
    // return it.
    EXPECT_EQ(&engine::Engine::get(), &g.eng());
}

TEST(Engine, RunEndsWhenTheGameQuits) {
    harness::Game g;
    g.eng().addFrameListener([&] {
        // The counter reads 12 when quit is called and still 12 after run returns, so no further
        // frame is counted. The argument of quit becomes run's result.
        if (g.frame() == 12) g.eng().quit(3);
    });
    EXPECT_EQ(g.eng().run(), 3);
    EXPECT_EQ(g.frame(), 12);
}

TEST(Engine, TheDevelopmentSceneBuildsAndAnimates) {
    harness::Options o;
    o.scene = "dev_demo";
    harness::Game g(o);
    ASSERT_EQ(g.currentScene(), "dev_demo");
    auto ball = g.find("ball");
    ASSERT_TRUE(ball);
    double x0 = ball->x;
    g.advance(30);
    EXPECT_NE(ball->x, x0);
    for (const char* name : {"text1", "text2", "text3", "text4", "sprite1", "sprite2", "sprite3"}) EXPECT_TRUE(g.find(name)) << name;
    EXPECT_NE(g.dumpTree().find("Sprite \"sprite1\""), std::string::npos);
}

TEST(Engine, TheDevelopmentSceneDrawsIntoAHeadlessScreenshot) {
    harness::Options o;
    o.scene = "dev_demo";
    harness::Game g(o);  // drawing off: the screenshot draws anyway
    g.advance(10);
    auto dir = harness::makeTempDir();
    auto png = dir / "demo.png";
    ASSERT_TRUE(g.screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    auto ball = g.find("ball");
    ASSERT_TRUE(ball);
    auto c = harness::Game::centreOf(*ball);
    // The pixel is read after the screenshot, which did the drawing. Checking green as well as red
    // tells the ball from something white.
    engine::Color px = g.eng().renderer().pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(px.r, 0.7);  // the red ball, where the display list says it is
    EXPECT_LT(px.g, 0.5);
    engine::Color corner = g.eng().renderer().pixel(2, 2);
    EXPECT_LT(corner.r, 0.2);  // the dark background
    std::filesystem::remove_all(dir);
}

TEST(Engine, TheProgramRunsHeadlessAndWritesItsScreenshot) {
    auto dir = harness::makeTempDir();
    auto png = dir / "shot.png";
    std::string cmd = std::string(BRINDLEMOOR_BUILD_DIR) + "/brindlemoor --headless --silent --frames 20 --scene dev_demo --data-dir " +
                      dir.string() + " --screenshot " + png.string() + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS means something only
    // when WIFEXITED holds. A frame count that is not a number must end the program with code 2.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(png));
    cmd = std::string(BRINDLEMOOR_BUILD_DIR) + "/brindlemoor --frames ten > /dev/null 2>&1";
    status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
