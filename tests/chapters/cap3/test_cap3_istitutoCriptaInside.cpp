// Inside the crypt "cap3_istitutoCriptaInside": he walks in from the left and may move at once;
// nothing leads out but Agata's coffin. Anything but the false teeth does nothing to its lock; the
// teeth slide the lid aside and the coffin leads on. Restarted inside, in every state the saved
// game can hold, he always finds the way on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;
using Names = std::vector<std::string>;

// Agata's end, while it is not built here: an empty room under its name.
void standInForAgata(harness::Game& g) {
    auto& scenes = g.eng().scenes();
    if (!scenes.isRegistered(cap3::kAgataDies))
        game::registerRunScene(scenes, cap3::kAgataDies, game::SceneKind::Room,
                               [] { return std::make_unique<engine::Scene>(); });
}

class CryptInsideTest : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { standInForAgata(g); }
    double W() const { return engine::contentWidth(); }
    util::HotspotPtr base() { return p.hotspot("coffinBase"); }
    // Through the coffin, once open: its comment, then Agata's end.
    void goOn() {
        // He stands at the coffin already (where he dropped the teeth, or walked to it).
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        if (std::abs(p.heroX() - (W() - 150)) > 8) p.walkTo(W() - 150, 3);
        g.advance();
        p.pressAction();
        ASSERT_TRUE(p.waitForLine(kCoffinOpen)) << p.where();
        ASSERT_TRUE(p.dismiss(kCoffinOpen)) << p.where();
        ASSERT_TRUE(p.waitForScene(cap3::kAgataDies.name, 30 * 2)) << p.where();
    }
    void dropTeeth() {
        // The walk in keeps the arrows off for its first 1600 ms.
        g.advanceMs(1700);
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        p.walkTo(*base()->x(), 3);
        ASSERT_TRUE(p.dragItemTo("dentieraAgnese", base())) << p.where();
    }
};

TEST_F(CryptInsideTest, HeWalksInFromTheLeftAndMayMoveAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCryptInside, cap3::kAgneseKey));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCriptaInside");
    EXPECT_EQ(cap3steps::channelsOf("ironGate").size(), 1u);
    EXPECT_LT(p.heroX(), 10) << "at the left edge";
    g.advanceMs(1700);
    EXPECT_NEAR(p.heroX(), 50, 3.5);
    ASSERT_TRUE(p.waitUntilWalking(5)) << p.where();
    // The left edge leads nowhere.
    p.walkTo(20, 3);
    g.advance(2);
    p.pressAction();
    g.advanceMs(1000);
    EXPECT_EQ(g.currentScene(), "cap3_istitutoCriptaInside");
    ASSERT_TRUE(p.look(p.hotspot("coffin"), kOtherCoffin)) << p.where();
    ASSERT_TRUE(p.dismiss(kOtherCoffin)) << p.where();
    ASSERT_TRUE(p.look(base(), kCoffinShut)) << p.where();
    ASSERT_TRUE(p.dismiss(kCoffinShut)) << p.where();
    g.advanceMs(1500);
    EXPECT_EQ(g.currentScene(), "cap3_istitutoCriptaInside") << "shut, it leads nowhere";
}

TEST_F(CryptInsideTest, AnythingButTheTeethDoesNothingAndStays) {
    inventario::addItem(cap3::kMoney.record(), true);
    inventario::addItem(cap3::kFalseTeeth.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCryptInside, cap3::kAgneseKey));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    p.walkTo(*base()->x(), 3);
    ASSERT_TRUE(p.dragItemTo("soldi", base())) << p.where();
    ASSERT_TRUE(p.waitForLine(kNothingHappens)) << p.where();
    ASSERT_TRUE(p.dismiss(kNothingHappens)) << p.where();
    EXPECT_EQ(p.inventoryNames(), (Names{"soldi", "dentieraAgnese"}));
    EXPECT_TRUE(p.savedVar("baraAgata") == 1 || p.savedVar("baraAgata").is_null());
}

TEST_F(CryptInsideTest, TheTeethSlideTheLidAsideAndTheCoffinLeadsOn) {
    inventario::addItem(cap3::kFalseTeeth.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCryptInside, cap3::kAgneseKey));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    auto lid = g.find("coffinLid");
    ASSERT_TRUE(lid);
    const double shut = lid->x;
    ASSERT_NO_FATAL_FAILURE(dropTeeth());
    EXPECT_EQ(p.savedVar("baraAgata"), 2);
    EXPECT_TRUE(p.inventoryNames().empty()) << "the teeth stay in the lock";
    EXPECT_TRUE(inventario::itemNames().empty());
    EXPECT_EQ(cap3steps::channelsOf("hangUp").size(), 1u);
    g.advanceMs(600);
    EXPECT_EQ(cap3steps::channelsOf("movingRock").size(), 1u);
    g.advanceMs(2100);
    EXPECT_NEAR(lid->x, shut + 70, 0.5);
    ASSERT_NO_FATAL_FAILURE(goOn());
}

// Restarted inside (Continue: the scene is its own previous one) in each state the saved game can
// hold: the lid already aside, the teeth still in the pockets, or, from a saved game whose pockets
// lost them, none at all. Each time the way on is there.
struct Resumed {
    const char* name;
    json coffin;  // the saved baraAgata
    bool teethHeld;
};
void PrintTo(const Resumed& r, std::ostream* os) { *os << r.name; }

class CryptInsideRestart : public CryptInsideTest, public ::testing::WithParamInterface<Resumed> {};

TEST_P(CryptInsideRestart, NeverStuck) {
    const Resumed r = GetParam();
    if (r.teethHeld) inventario::addItem(cap3::kFalseTeeth.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCryptInside, "", json{{"baraAgata", r.coffin}}));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    if (r.coffin != 2) {
        EXPECT_EQ(inventario::itemNames(), Names{"dentieraAgnese"}) << "the teeth are there to use";
        EXPECT_EQ(p.inventoryNames(), Names{"dentieraAgnese"});
        ASSERT_NO_FATAL_FAILURE(dropTeeth());
        g.advanceMs(2700);
    }
    ASSERT_NO_FATAL_FAILURE(goOn());
}

INSTANTIATE_TEST_SUITE_P(CryptInside, CryptInsideRestart,
                         ::testing::Values(Resumed{"lidAside", 2, false}, Resumed{"teethInThePockets", 1, true},
                                           Resumed{"teethLost", nullptr, false}),
                         [](const ::testing::TestParamInfo<Resumed>& info) { return std::string(info.param.name); });

}  // namespace
