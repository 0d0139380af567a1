// Chapter 5's first third as a player plays it: from the prologue through the title card, the
// front, the reception, the booth's call, the registry and the wait for Renee's shift on the
// device's clock, the interrogation and the night reception, across the grounds and the shopping
// street to the laundry. The saved game is checked at each milestone.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/personaggi.h"
#include "shell/util_saved.h"
#include "shell/util_shift.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;

class Cap5FirstThird : public Chapter5Test {};

TEST_F(Cap5FirstThird, FromThePrologueToTheLaundry) {
    setClock(g, 10, 35);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kPrologue));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kPrologue.name);
    ASSERT_NO_FATAL_FAILURE(playPrologue(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap5");
    EXPECT_EQ(p.savedVar("playedFrom"), 5);
    ASSERT_NO_FATAL_FAILURE(playTitleCard(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kFront.name);
    ASSERT_NO_FATAL_FAILURE(playFrontFirstVisit(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kReception.name);
    ASSERT_NE(p.savedVar("ReneeShiftStart"), nullptr) << "the reception makes a shift when none is saved";

    ASSERT_NO_FATAL_FAILURE(playReceptionTalk(p, "ze pruno"));
    EXPECT_EQ(p.savedVar("talkedReceptionist"), true);
    EXPECT_EQ(p.savedVar("askForPruno"), true);
    ASSERT_NO_FATAL_FAILURE(playBoothCall(p));
    EXPECT_EQ(p.savedVar("receptionistGone"), true);

    setClock(g, 14, 59);
    ASSERT_NO_FATAL_FAILURE(playRegistry(p));
    EXPECT_EQ(p.savedVar("reneeNameFound"), true);
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], 16);
    EXPECT_EQ(p.savedVar("ReneeShiftEnd")["hour"], 23);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kReception.name);

    setClock(g, 16, 0);  // the shift begins
    ASSERT_NO_FATAL_FAILURE(playReneeArrives(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kInterrogation.name);
    ASSERT_NO_FATAL_FAILURE(playInterrogation(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kNightReception.name);
    EXPECT_EQ(p.savedVar("theme"), "mainStrings");

    ASSERT_NO_FATAL_FAILURE(playNightReceptionFirstVisit(p));
    EXPECT_EQ(p.savedVar("talkedReceptionist2"), true);
    EXPECT_EQ(p.savedVar("coffyTakenOspizio"), true);
    EXPECT_EQ(p.savedVar("reception2"), 2);
    EXPECT_TRUE(p.inventoryNames().empty()) << "the coffee is on the floor";

    // Out by the left to the grounds, along to the shopping street (where the name typed at the
    // desk brings the cameo), and in through the laundry's sliding door.
    const double W = g.eng().contentWidth(), cx = g.eng().centerX();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(30)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kNightFront.name)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kNightFront.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(W - 30)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kShoppingStreet.name)) << p.where();
    EXPECT_EQ(p.savedVar("prunoShowed"), true);
    ASSERT_TRUE(p.dismiss(cap5::lines::kCameo)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(cx - 13)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kLaundry.name)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kLaundry.name);
    g.advanceMs(8000);  // the cameo's achievement card, shown as the street was left, goes away
    ASSERT_NO_FATAL_FAILURE(talkToRasta(p, cap5::lines::kRasta3a, cap5::lines::kBeforeTicket));
    EXPECT_EQ(p.savedVar("talkedRasta"), true);
    EXPECT_EQ(p.savedVar("divisaTaken"), nullptr);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The chapter's end and Timmy's den, built with this first third so that the chapter's start and
// end exist first: from the boss's office to chapter 6's title card.
TEST_F(Cap5FirstThird, FromTheChaptersEndToChapterSix) {
    personaggi::setJrPrefix(cap5::kNurseCostume);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kEnd, cap5::kInnerGarden));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kEnd.name);
    EXPECT_EQ(p.savedVar("JrPrefix"), "") << "the nurse's costume comes off";
    EXPECT_EQ(p.savedVar("theme"), "mainFlute");
    ASSERT_NO_FATAL_FAILURE(playEnd(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kDen.name);
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    ASSERT_NO_FATAL_FAILURE(playDen(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
