// The crypt from outside "cap3_istitutoCripta": he always walks in from the left, stops short of
// the crypt, the gate clangs as he tries it and that is remembered (the courtyard's centre door
// waits for it); the clouds drift and come round again; the way back is the hills.
#include <gtest/gtest.h>

#include "chapters/cap3/cap3.h"
#include "engine/display.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;

class CryptTest : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
};

class CryptArrivals : public CryptTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CryptArrivals, AlwaysFromTheLeft) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCrypt, GetParam()));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 3.5);
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCripta");
}

INSTANTIATE_TEST_SUITE_P(Crypt, CryptArrivals, ::testing::Values("cap3_istitutoHills", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("fromTheHills") : std::string("resumed");
                         });

TEST_F(CryptTest, TheGateClangsAndIsRemembered) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCrypt, cap3::kHills));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    EXPECT_FALSE(p.walkTo(W() - 100)) << "stopped short";
    EXPECT_NEAR(p.heroX(), W() - 150, 3.5) << "he goes no closer than the gate";
    EXPECT_TRUE(cap3steps::channelsOf("ironGateClose").empty());
    // As close as he gets, the gate is in reach.
    g.advance(2);
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(cap3::lines::kCryptGate)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("ironGateClose").size(), 1u) << "with the comment, at once";
    ASSERT_TRUE(p.dismiss(cap3::lines::kCryptGate)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("criptaVisited"), true);
}

TEST_F(CryptTest, TheCloudsDriftRightAndComeRoundAgain) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCrypt, cap3::kHills));
    auto clouds = g.findAll("cryptCloud");
    ASSERT_EQ(clouds.size(), 3u);
    const double x0 = clouds[0]->x;
    EXPECT_NEAR(x0, -50, 2) << "starts left of the screen";
    g.advance(30);
    EXPECT_NEAR(clouds[0]->x, x0 + 30, 1.5);
    g.advance(static_cast<int>(W() + 140));
    EXPECT_LT(clouds[0]->x, 100) << "back near its start once past the right edge";
}

TEST_F(CryptTest, TheWayBackIsTheHills) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCrypt, cap3::kHills));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap3_istitutoHills", 30 * 3)) << p.where();
}

TEST_F(CryptTest, MuddyShoesLeavePrintsAllVisit) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCrypt, cap3::kHills, json{{"hasDirtyShoes", true}}));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.walkTo(300)) << p.where();
    EXPECT_FALSE(g.findAll("mudPrint").empty());
}

}  // namespace
