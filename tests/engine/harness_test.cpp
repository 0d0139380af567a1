// The harness itself: a fresh documents folder, finding and tapping objects by name, the tree
// dump, time helpers and the date hook.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/local_clock.h"
#include "tests/harness/harness.h"

namespace {

TEST(Harness, EachGameGetsAFreshDocumentsFolderThatGoesAwayAfterwards) {
    // The path is kept outside the block so that it can still be checked once the game is gone.
    // The file written into the folder shows that a folder with contents is removed too.
    std::filesystem::path dir;
    {
        harness::Game g;
        dir = g.dataDir();
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        std::ofstream(dir / "gameFile.txt") << "{}";
        EXPECT_EQ(g.eng().options().dataDir, dir.string());
        EXPECT_EQ(g.eng().options().lang, "en-GB");
        EXPECT_EQ(g.eng().options().platform, "android");
        EXPECT_EQ(g.eng().contentWidth(), 569);
        EXPECT_EQ(g.eng().contentHeight(), 320);
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// A folder handed in through the options stays the caller's: the game leaves it in place, and the
// test removes it itself at the end.
TEST(Harness, AGivenFolderIsKept) {
    auto dir = harness::makeTempDir();
    {
        harness::Options o;
        o.dataDir = dir;
        harness::Game g(o);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game goes away.
        std::ofstream(dir / "settings.txt") << "{}";
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.txt"));
    std::filesystem::remove_all(dir);
}

TEST(Harness, FindPrefersTheTopmostVisibleObjectOnTheStage) {
    harness::Game g;
    auto hidden = engine::newRect(nullptr, 10, 10, 5, 5);
    hidden->name = "door";
    hidden->isVisible = false;
    auto shown = engine::newRect(nullptr, 100, 100, 20, 20);
    shown->name = "door";
    // This group is made directly and never put on the stage, so "key" has a parent but cannot be
    // reached from the stage. Holding the group in loose keeps that parent alive.
    auto loose = std::make_shared<engine::Group>();
    auto off = engine::newRect(loose.get(), 0, 0, 5, 5);
    off->name = "key";
    EXPECT_EQ(g.find("door"), shown);
    // Unlike find, which picks the visible door, findAll counts the hidden one too.
    EXPECT_EQ(g.findAll("door").size(), 2u);
    EXPECT_EQ(g.find("nothing"), nullptr);
    EXPECT_EQ(g.find("key"), nullptr);  // not in the display tree at all
}

TEST(Harness, TapByNameTapsTheCentreOfAVisibleObject) {
    harness::Game g;
    auto button = engine::newRect(nullptr, 200, 150, 40, 20);
    button->name = "ok";
    button->anchorX = 0;  // the centre is not x/y
    // The start value of -1,-1 cannot be mistaken for the expected tap position.
    engine::Point at{-1, -1};
    button->addTapListener([&](const engine::TapEvent& e) {
        at = {e.x, e.y};
        return true;
    });
    EXPECT_TRUE(g.tap("ok"));
    // With anchorX 0 the left edge is at 200, so the centre is 200 + 40 / 2 = 220. The vertical
    // anchor is untouched, so y stays 150.
    EXPECT_EQ(at.x, 220);
    EXPECT_EQ(at.y, 150);
    button->isVisible = false;
    EXPECT_FALSE(g.tap("ok"));
    EXPECT_FALSE(g.tap("missing"));
}

TEST(Harness, TheTreeDumpShowsKindNamePositionSizeAndState) {
    harness::Game g;
    auto grp = engine::newGroup();
    grp->name = "room";
    auto r = engine::newRect(grp.get(), 10, 20, 30, 40);
    r->name = "box";
    r->alpha = 0.5;
    r->isVisible = false;
    engine::TextOptions o;
    o.text = "Hi";
    auto t = engine::newText(grp.get(), o, 1, 2);
    t->name = "label";
    std::string tree = g.dumpTree();
    EXPECT_NE(tree.find("Group \"stage\""), std::string::npos) << tree;
    // Each level is indented by two spaces: none for the stage, two for the room and four for its
    // children.
    EXPECT_NE(tree.find("  Group \"room\" at 0,0"), std::string::npos) << tree;
    EXPECT_NE(tree.find("    Rect \"box\" at 10,20 size 30x40 alpha 0.5 hidden"), std::string::npos) << tree;
    EXPECT_NE(tree.find("    Text \"label\" at 1,2"), std::string::npos) << tree;
    EXPECT_NE(tree.find("text \"Hi\""), std::string::npos) << tree;
}

TEST(Harness, TimeHelpersCountFrames) {
    harness::Game g;
    g.advanceMs(1000);
    EXPECT_EQ(g.frame(), 30);
    g.advanceMs(10);  // less than a frame still takes one
    EXPECT_EQ(g.frame(), 31);
    int n = 0;
    g.eng().addFrameListener([&] { ++n; });
    // The condition becomes true after five frames and runUntil stops there, far from its limit of
    // 100. The next call can never succeed, so it uses all 7 frames and returns false: 5 + 7 = 12.
    EXPECT_TRUE(g.runUntil([&] { return n == 5; }, 100));
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(g.runUntil([] { return false; }, 7));
    EXPECT_EQ(n, 12);
}

TEST(Harness, ADragIsDownMovesAndUpOneFrameEach) {
    harness::Game g;
    std::vector<engine::TouchPhase> phases;
    // The pad reaches from -50 to 250 both ways, so the whole path from 50,50 to 150,90 stays on
    // it and no phase is lost.
    auto pad = engine::newRect(nullptr, 100, 100, 300, 300);
    pad->addTouchListener([&](const engine::TouchEvent& e) {
        phases.push_back(e.phase);
        return true;
    });
    long long before = g.frame();
    g.drag({50, 50}, {150, 90}, 4);
    // One frame for the press, four for the moves and one for the release make six.
    EXPECT_EQ(g.frame() - before, 6);
    ASSERT_EQ(phases.size(), 6u);
    EXPECT_EQ(phases.front(), engine::TouchPhase::Began);
    EXPECT_EQ(phases.back(), engine::TouchPhase::Ended);
}

TEST(Harness, SetDateFixesTheDevicesClock) {
    harness::Game g;
    // The clock service is optional, and localClock() is used only after this check.
    if (!g.eng().hasLocalClock()) GTEST_SKIP() << "no local clock service in this build";
    engine::DateTime t;
    t.year = 2024;
    t.month = 12;
    t.day = 24;
    t.hour = 23;
    t.min = 30;
    g.setDate(t);
    auto now = g.eng().localClock().now();
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.month, 12);
    EXPECT_EQ(now.day, 24);
    EXPECT_EQ(now.hour, 23);
    EXPECT_EQ(now.min, 30);
}

TEST(Harness, TheRealStartUpRunsWhenAsked) {
    harness::Options o;
    o.boot = true;
    o.scene = "dev_demo";
    // The test advances no frame itself, so the constructor has to bring the game into the scene
    // before it returns.
    harness::Game g(o);
    EXPECT_EQ(g.currentScene(), "dev_demo");
}

}  // namespace
