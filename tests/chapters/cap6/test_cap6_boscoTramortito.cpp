// The clearing: the hero walks in from the left and says what he sees; the mayor waits behind the
// big tree, a black shape breathing, a log in his hands; where the tracks stop (the clearing's
// middle) the controls go and he speaks, and the tap on that line brings the blow: the log flies
// at him, he drops, and the night fades to black on the way to the chapel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

class Cap6Ambush : public cap6steps::Chapter6Test {
protected:
    void arrive(const std::string& from = cap6::kFrozenLake.str()) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kAmbush, from));
    }
    std::shared_ptr<engine::SpriteObject> mayor() {
        return std::dynamic_pointer_cast<engine::SpriteObject>(g.find("mayor"));
    }
};

TEST_F(Cap6Ambush, HeWalksInFromTheLeftAndSaysWhatHeSees) {
    for (const std::string from : {"cap6_boscoLagoGhiacciato", ""}) {
        SCOPED_TRACE(from);
        g.eng().scenes().removeScene(cap6::kAmbush);
        ASSERT_NO_FATAL_FAILURE(arrive(from));
        EXPECT_NEAR(p.heroX(), 0, 4);
        ASSERT_TRUE(p.waitForLine(kClearing)) << p.where();
        EXPECT_NEAR(p.heroX(), 50, 1);
        EXPECT_TRUE(walker::canWalk) << "he can walk while the line is up";
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoTramortito");
        EXPECT_EQ(p.savedVar("theme"), "amb_snowForrest");
        p.tapMessage();
        g.advance(2);
        EXPECT_EQ(storyboard::currentId(), 0) << "a tap puts it away";
    }
}

TEST_F(Cap6Ambush, TheMayorWaitsBehindTheTreeInTheDarkAndBreathes) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    auto m = mayor();
    ASSERT_TRUE(m);
    auto tree = g.find("bigTree");
    ASSERT_TRUE(tree);
    EXPECT_DOUBLE_EQ(m->x, tree->x + 80);
    EXPECT_DOUBLE_EQ(m->fill.r, 0) << "a silhouette";
    EXPECT_EQ(m->sequence(), "badhandsup");
    EXPECT_FALSE(m->isPlaying()) << "he waits, the log raised";
    ASSERT_EQ(m->parentShared(), tree->parentShared());
    EXPECT_LT(m->parentShared()->indexOf(m.get()), tree->parentShared()->indexOf(tree.get())) << "behind the tree";
    auto log = g.find("log");
    ASSERT_TRUE(log);
    EXPECT_DOUBLE_EQ(log->x, m->x);
    EXPECT_DOUBLE_EQ(log->y, m->y - 50);
    EXPECT_DOUBLE_EQ(log->xScale, 0.5);
    EXPECT_DOUBLE_EQ(log->fill.r, 0);
    auto puffsByHim = [&] {
        int n = 0;
        for (const auto& c : m->parentShared()->children())
            if (c->name == "breath" && std::abs(c->x - m->x) < 30) ++n;
        return n;
    };
    g.advance(81);
    EXPECT_GE(puffsByHim(), 3);
}

TEST_F(Cap6Ambush, WhereTheTracksStopTheLogComesDownAndTheNightGoesBlack) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.dismiss(kClearing)) << p.where();
    ASSERT_TRUE(p.look(engine::centerX(), kTracksStop)) << p.where();
    EXPECT_FALSE(walker::canWalk);
    EXPECT_FALSE(inventario::inventarioEnabled()) << "no pockets now";
    auto* room = play::currentRoom();
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->hotspotList()->empty()) << "the trigger works once";
    const int woosh = cap6steps::timesPlayed(g, "singleWoosh"), hit = cap6steps::timesPlayed(g, "bastoneHit");
    auto hero = p.hero();
    const double heroX = hero->x, heroY = hero->y;
    p.tapMessage();
    g.advance(2);
    EXPECT_TRUE(mayor()->isPlaying()) << "he swings";
    EXPECT_EQ(cap6steps::timesPlayed(g, "singleWoosh"), woosh + 1);
    auto log = g.find("log");
    g.advanceMs(250);
    EXPECT_GT(log->fill.r, 0) << "out of the dark as it flies";
    g.advanceMs(300);
    EXPECT_EQ(cap6steps::timesPlayed(g, "bastoneHit"), hit + 1) << "it lands";
    g.advanceMs(400);
    EXPECT_DOUBLE_EQ(hero->rotation, 90);
    EXPECT_DOUBLE_EQ(hero->y, heroY + 35);
    EXPECT_DOUBLE_EQ(hero->x, heroX);
    EXPECT_NEAR(log->x, heroX + 100, 1e-6);
    // The tracks' spot is gone: the action button finds nothing to do.
    p.pressAction();
    g.advance(2);
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_EQ(g.currentScene(), cap6::kAmbush);
    g.advanceMs(3500);
    EXPECT_EQ(g.currentScene(), cap6::kAmbush) << "the fade takes five seconds";
    ASSERT_TRUE(cap6steps::headedFor(g, cap6::kChapel, 30 * 3)) << p.where();
}

}  // namespace
