// The spider room: it opens afresh each time until its black hole is stirred; then the spiders
// pour out and Junior runs, once, back to the living room.
#include <gtest/gtest.h>

#include "chapters/cap1/cap1.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

class Cap1StanzaRagni : public cap1steps::Chapter1Test {
protected:
    void SetUp() override {
        util::setVar("stanzaRagniDone", true);  // a stale flag: every entry starts afresh
        ASSERT_NO_FATAL_FAILURE(enter(cap1::kSpiderRoom, cap1::kLivingRoom));
        ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    }
    size_t spiders() {
        size_t n = 0;
        for (const auto& s : g.findAll("spider"))
            if (s->isOnStage()) ++n;
        return n;
    }
};

TEST_F(Cap1StanzaRagni, LeftBeforeTheHoleTheRoomStaysOpen) {
    EXPECT_EQ(p.savedVar("stanzaRagniDone"), false);
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_stanzaRagni");
    ASSERT_TRUE(p.look(engine::contentWidth() - 30, 56)) << p.where();  // a locked door
    p.tapMessage();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kLivingRoom, 5)) << p.where();
    EXPECT_EQ(p.savedVar("stanzaRagniDone"), false);
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kSpiderRoom, 5)) << p.where();
}

TEST_F(Cap1StanzaRagni, TheBlackHoleLetsOutTheSpidersAndJuniorRunsOnce) {
    ASSERT_TRUE(p.look(engine::centerX(), 1200)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return p.chooseOption(1204); }, 30 * 2));
    EXPECT_FALSE(walker::canWalk) << "no more walking in here";
    ASSERT_TRUE(p.dismiss(1205)) << p.where();
    ASSERT_TRUE(p.dismiss(1206)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return p.savedVar("stanzaRagniDone") == true; }, 30));
    EXPECT_EQ(p.savedVar("theme"), "spiders");
    ASSERT_TRUE(p.waitForLine(198, 30 * 5)) << p.where();
    // Taps do not clear the cry; the spiders come one a frame and Junior flees past a hundred.
    p.tapMessage();
    EXPECT_EQ(p.lineId(), 198);
    auto junior = p.hero();
    ASSERT_TRUE(junior);
    const double start = junior->x;
    ASSERT_TRUE(g.runUntil([&] { return junior->x < start - 5; }, 30 * 6)) << "he never ran";
    EXPECT_GT(spiders(), 100u);
    EXPECT_LE(spiders(), 500u);
    ASSERT_TRUE(p.waitForScene(cap1::kLivingRoom, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("theme"), "amb_windy");
    EXPECT_EQ(p.savedVar("stanzaRagniDone"), true);
    EXPECT_EQ(spiders(), 0u) << "the spiders stay in their room";
}

}  // namespace
