// The endless forest: the hero marches on the spot while the wood scrolls past in layers at their
// own speeds, wrapping round; the distance counts net frames of marching right (never below 0),
// the ghosts come once it passes 1000, follow him round when he turns, and once they have followed
// for more than 1000 net frames he walks on to the rope.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_boscoLoop.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Forest = cap6::EndlessForest;

TEST(Cap6EndlessForestLayers, EachLayerScrollsByItsOwnFactor) {
    // Nearer is faster; the sky (not in the list) and the bare snow stand still.
    const std::map<std::string, std::pair<double, Forest::Start>> expected = {
        {"img/liane.png", {0.6, Forest::Start::Pair}},
        {"img/bgBoscoNeve3.png", {0.5, Forest::Start::Pair}},
        {"img/bgBoscoNeve5.png", {0.7, Forest::Start::Pair}},
        {"img/bgBoscoNeve4.png", {0, Forest::Start::Centre}},
        {"img/bgBoscoNeve4Sangue.png", {1.7, Forest::Start::Pair}},
        {"img/bgBoscoNeve2.png", {1.7, Forest::Start::Pair}},
        {"img/bgBoscoNeve6.png", {2, Forest::Start::Left}},
        {"img/bgBoscoNeve7.png", {2.3, Forest::Start::PastRight}},
    };
    ASSERT_EQ(Forest::layers().size(), expected.size());
    for (const auto& l : Forest::layers()) {
        auto it = expected.find(l.image);
        ASSERT_NE(it, expected.end()) << l.image;
        EXPECT_DOUBLE_EQ(l.factor, it->second.first) << l.image;
        EXPECT_EQ(l.start, it->second.second) << l.image;
        EXPECT_EQ(l.inFront, l.factor >= 2) << l.image << ": only the trunks stand in front of the hero";
        EXPECT_DOUBLE_EQ(l.alpha, l.image == std::string("img/liane.png") ? 0.8 : 1) << l.image;
    }
}

TEST(Cap6EndlessForestLayers, ALayerPastABoundComesBackFromTheOther) {
    // The bounds of a 1000-wide sky on a 569-wide canvas: -500 and 569 + 500.
    const double left = -500, right = 1069;
    struct Case {
        double x, wrapped;
    };
    const Case cases[] = {
        {0, 0},               // on screen: stays
        {-499.5, -499.5},     // still inside the left bound
        {-500, 1069},         // at the left bound: in from the right bound
        {-501.7, 1067.3},     // past it: what went past is kept
        {1069, 1069},         // at the right bound: stays
        {1069.6, -499.4},     // beyond it: in from the left bound
        {1071.3, -497.7},
    };
    for (const auto& c : cases) EXPECT_NEAR(Forest::wrap(c.x, left, right), c.wrapped, 1e-9) << c.x;
}

class Cap6EndlessForest : public cap6steps::Chapter6Test {
protected:
    Forest* forest() { return play::currentRoomAs<Forest>(); }
    // In from behind the wreck; the arrival line put away, walking.
    void arrive() {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kEndlessForest, cap6::kBehindTheWreck));
        ASSERT_TRUE(forest());
        EXPECT_NEAR(p.heroX(), engine::centerX() - 50, 4) << "in from the middle";
        ASSERT_TRUE(p.waitForLine(kForestArrival)) << p.where();
        EXPECT_NEAR(p.heroX(), engine::centerX(), 1);
        p.tapMessage();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // Holds the arrow on side (lifting the other) until done, or maxFrames.
    bool march(const std::string& side, const std::function<bool()>& done, int maxFrames = 30 * 90) {
        if (p.isHoldingArrow()) p.releaseArrow();
        p.holdArrow(side);
        return g.runUntil(done, maxFrames);
    }
    // The ghosts come: march right until they do, then the line put away.
    void bringTheGhosts() {
        ASSERT_TRUE(march("r", [&] { return forest()->ghostsCame(); })) << p.where();
        p.releaseArrow();
        ASSERT_TRUE(p.dismiss(kGhostsCome)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
};

TEST_F(Cap6EndlessForest, TheWoodScrollsUnderAHeroWhoStaysInTheMiddle) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    Forest* f = forest();
    const double w = g.find("forestSky")->width();
    EXPECT_DOUBLE_EQ(f->leftBound(), -w / 2);
    EXPECT_DOUBLE_EQ(f->rightBound(), engine::contentWidth() + w / 2);
    std::vector<std::vector<double>> start;
    for (size_t i = 0; i < Forest::layers().size(); ++i) {
        start.emplace_back();
        for (const auto& c : f->copiesOf(i)) start.back().push_back(c->x);
    }
    const double heroAt = p.heroX();
    const int frames = 400;
    ASSERT_TRUE(march("r", [&] { return f->distance() == frames; })) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), heroAt) << "he marches on the spot";
    const double span = f->rightBound() - f->leftBound();
    for (size_t i = 0; i < Forest::layers().size(); ++i) {
        const auto& l = Forest::layers()[i];
        const auto& copies = f->copiesOf(i);
        for (size_t k = 0; k < copies.size(); ++k) {
            // Moved left by factor a frame, come round by whole spans when it passed the left bound.
            double x = start[i][k] - frames * l.factor;
            while (x <= f->leftBound()) x += span;
            EXPECT_NEAR(copies[k]->x, x, 1e-6) << l.image << " copy " << k;
        }
        if (copies.size() == 2) {
            // The two copies stay exactly one picture or the rest of the span apart: no seam opens.
            const double gap = std::abs(copies[1]->x - copies[0]->x);
            EXPECT_TRUE(std::abs(gap - w) < 1e-6 || std::abs(gap - (span - w)) < 1e-6) << l.image << ": " << gap;
        }
    }
    EXPECT_DOUBLE_EQ(g.find("forestSky")->x, engine::centerX());
    // Marching back moves the wood the other way.
    const double nearX = f->copiesOf(5)[0]->x;
    ASSERT_TRUE(march("l", [&] { return f->distance() == frames - 10; })) << p.where();
    EXPECT_NEAR(f->copiesOf(5)[0]->x, Forest::wrap(nearX + 10 * 1.7, f->leftBound(), f->rightBound()), 1e-6);
}

TEST_F(Cap6EndlessForest, MarchingLeftAtTheStartGoesNowhereAndLeavesNoDebt) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    Forest* f = forest();
    const double x = f->copiesOf(0)[0]->x;
    p.holdArrow("l");
    g.advance(90);
    EXPECT_TRUE(walker::isMarching() != 0) << "he does march";
    EXPECT_EQ(f->distance(), 0);
    EXPECT_DOUBLE_EQ(f->copiesOf(0)[0]->x, x) << "the wood did not move";
    ASSERT_TRUE(march("r", [&] { return f->distance() == 5; }, 30)) << "no debt to march off first";
}

TEST_F(Cap6EndlessForest, TheSnowPrintsDriftWithTheNearLayers) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    Forest* f = forest();
    auto prints = [&] {
        std::map<const engine::DisplayObject*, double> xs;
        for (const auto& c : play::currentRoom()->front()->children())
            if (c->name == "snowPrint" && c->isOnStage()) xs[c.get()] = c->x;
        return xs;
    };
    ASSERT_TRUE(march("r", [&] { return f->distance() == 60; })) << p.where();
    const auto before = prints();
    ASSERT_FALSE(before.empty()) << "he leaves prints as he marches";
    g.advance(1);
    const double nearBefore = f->copiesOf(5)[0]->x;
    g.advance(1);
    const double nearStep = nearBefore - f->copiesOf(5)[0]->x;
    EXPECT_NEAR(nearStep, 1.7, 1e-9);
    for (const auto& [print, x] : prints()) {
        if (before.count(print)) {
            EXPECT_NEAR(x, before.at(print) - 2 * 1.7, 1e-6) << "a print drifts with the near trees";
        }
    }
    // Standing still, nothing drifts.
    p.releaseArrow();
    g.advance(2);
    const auto still = prints();
    g.advance(5);
    for (const auto& [print, x] : prints()) {
        if (still.count(print)) {
            EXPECT_DOUBLE_EQ(x, still.at(print));
        }
    }
}

TEST_F(Cap6EndlessForest, TheGhostsComeWhenTheNetMarchPassesAThousand) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    Forest* f = forest();
    // 600 right, 200 back, then right again: the ghosts come as the distance reaches 1001, on the
    // 601st frame of the second march to the right.
    ASSERT_TRUE(march("r", [&] { return f->distance() == 600; })) << p.where();
    ASSERT_TRUE(march("l", [&] { return f->distance() == 400; })) << p.where();
    EXPECT_FALSE(f->ghostsCame());
    ASSERT_TRUE(march("r", [&] { return f->distance() == 1000; })) << p.where();
    EXPECT_FALSE(f->ghostsCame()) << "a thousand is not enough";
    EXPECT_EQ(storyboard::currentId(), 0);
    g.advance(1);
    EXPECT_EQ(f->distance(), 1001);
    EXPECT_TRUE(f->ghostsCame());
    EXPECT_TRUE(f->ghostsFollow());
    EXPECT_EQ(f->followCount(), 1) << "the follow count starts in the same frame";
    EXPECT_EQ(storyboard::currentId(), kGhostsCome);
    EXPECT_EQ(cap6steps::timesPlayed(g, "sinisterPiano"), 1);
    // Walking stops for their line.
    g.advance(5);
    EXPECT_EQ(f->distance(), 1001);
    // They rise behind him (he faces right): Anacleto furthest, Reina nearest, 40 apart.
    const double hx = p.heroX();
    const auto& ghosts = f->ghosts();
    for (size_t i = 0; i < ghosts.size(); ++i) EXPECT_DOUBLE_EQ(ghosts[i]->x, hx - 40.0 * double(4 - i)) << i;
    g.advanceMs(600);
    for (const auto& gh : ghosts) EXPECT_DOUBLE_EQ(gh->alpha, 0.5);
    p.releaseArrow();
    ASSERT_TRUE(p.dismiss(kGhostsCome)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

TEST_F(Cap6EndlessForest, TurningRoundBringsTheGhostsToHisBackAgain) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(bringTheGhosts());
    Forest* f = forest();
    const double hx = p.heroX();
    for (const auto& gh : f->ghosts()) EXPECT_LT(gh->x, hx) << "behind him while he faces right";
    std::vector<double> scales;
    for (const auto& gh : f->ghosts()) scales.push_back(gh->xScale);
    p.holdArrow("l");
    g.advance(3);
    p.releaseArrow();
    g.advanceMs(600);
    const auto& ghosts = f->ghosts();
    for (size_t i = 0; i < ghosts.size(); ++i) {
        EXPECT_DOUBLE_EQ(ghosts[i]->x, hx + 40.0 * double(4 - i)) << i << ": behind him now he faces left";
        EXPECT_DOUBLE_EQ(ghosts[i]->xScale, -scales[i]) << i << " turned with him";
    }
}

TEST_F(Cap6EndlessForest, WalkingBackWithTheGhostsMeansMoreMarchingToTheRope) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(bringTheGhosts());
    Forest* f = forest();
    ASSERT_TRUE(march("l", [&] { return f->followCount() == -150; })) << p.where();
    EXPECT_EQ(f->distance(), 1001 - 151) << "the distance came down with it";
    ASSERT_TRUE(march("r", [&] { return f->followCount() == 1000; }, 30 * 60)) << p.where();
    EXPECT_TRUE(f->ghostsFollow());
    EXPECT_EQ(storyboard::currentId(), 0);
    g.advance(1);
    EXPECT_EQ(f->followCount(), 1001);
    EXPECT_FALSE(f->ghostsFollow()) << "far enough: they stop";
    EXPECT_EQ(storyboard::currentId(), kGhostsFarEnough);
    EXPECT_EQ(p.talkerLabel(), "Agnese:");
    g.advance(30);
    EXPECT_EQ(f->followCount(), 1001) << "the count stopped";
    p.releaseArrow();
}

TEST_F(Cap6EndlessForest, AfterTheGhostsLastLineHeWalksOnToTheRope) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(bringTheGhosts());
    ASSERT_TRUE(march("r", [&] { return p.lineReady(kGhostsFarEnough); })) << p.where();
    p.releaseArrow();
    const int walled = forest()->distance();
    const double x = p.heroX();
    p.tapMessage();
    g.advanceMs(1000);
    EXPECT_EQ(forest()->distance(), walled) << "no marching on the way";
    EXPECT_NEAR(p.heroX(), x + 50, 3) << "a hundred units in two seconds";
    p.holdArrow("l");
    g.advance(3);
    EXPECT_GT(p.heroX(), x + 50) << "the arrows are off";
    p.releaseArrow();
    EXPECT_EQ(g.currentScene(), cap6::kEndlessForest);
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLoop");
    ASSERT_TRUE(p.waitForScene(cap6::kRope, 30 * 2)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoFune");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 1) << "he walks in to the rope's end from the left";
}

TEST_F(Cap6EndlessForest, EveryVisitStartsFromNothing) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(bringTheGhosts());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLoop");
    g.eng().scenes().removeScene(cap6::kEndlessForest);
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kEndlessForest));
    ASSERT_TRUE(forest());
    EXPECT_EQ(forest()->distance(), 0);
    EXPECT_FALSE(forest()->ghostsCame());
    for (const auto& gh : forest()->ghosts()) EXPECT_DOUBLE_EQ(gh->alpha, 0);
    ASSERT_TRUE(p.waitForLine(kForestArrival)) << p.where();
}

}  // namespace
