// The first third of chapter 6 as a player plays it: chosen on the chapter selection, from the
// title card "cap6" through the abduction, the tramp's street and the wallet's street, the
// villa's grounds, into the hall and the room of the busts, to the hall's upper floor with the
// busts' gifts in the pockets, where the compass room and the twins' room begin the next third.
// Only player actions; the scene and the saved game are checked at each milestone. Both ways
// through the tramp's talks are played: sent away (the wallet's lines lead to the villa), and
// given a coin (the wallet goes back to him and he points at the ticket).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaAtrio.h"
#include "play/room.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

using namespace cap6::lines;

struct Way {
    const char* name;
    int firstChoice;   // the tramp's first menu
    int secondChoice;  // his second one, when the wallet goes back to him (0: it does not)
};

void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }

class Chapter6FirstThird : public ::testing::TestWithParam<Way>, protected harness::BootedGame {};

bool carries(harness::Player& p, const std::string& name) {
    const auto names = p.inventoryNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_P(Chapter6FirstThird, FromTheTitleCardToTheHallsUpperFloor) {
    const Way way = GetParam();
    // A player who reached chapter 6 before picks it on the chapter selection.
    ASSERT_TRUE(util::saveTable(nlohmann::json::array({"cap1", "cap6"}), "unlockedChapters.txt"));
    ASSERT_TRUE(menu.playChapter("cap6", false));
    ASSERT_TRUE(p.waitForScene(cap6::kTitleCard, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap6");
    EXPECT_EQ(p.savedVar("playedFrom"), 6);
    EXPECT_EQ(p.savedVar("theme"), "mainFlute");

    // ---- The street. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTitleCard(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_stradaTonya");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playAbduction(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_stradaBarbone");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampFirstTalk(p, way.firstChoice));
    EXPECT_EQ(p.savedVar("talkedWithBarbone"), way.secondChoice ? 2 : 1);
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkToTheWallet(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_stradaTonya2");
    ASSERT_NO_FATAL_FAILURE(cap6steps::pickUpTheWallet(p));
    EXPECT_EQ(p.savedVar("portafogliTaken"), true);
    if (way.secondChoice) {
        ASSERT_EQ(g.currentScene(), cap6::kTrampStreet);
        ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampSecondTalk(p, way.secondChoice));
        EXPECT_EQ(p.savedVar("talkedWithBarbone"), way.secondChoice == kAskAboutTheCar ? 3 : 2);
    }

    // ---- The villa's grounds. ----
    ASSERT_EQ(g.currentScene(), cap6::kVillaGate);
    EXPECT_EQ(p.savedVar("villaPartStarted"), true);
    EXPECT_EQ(p.savedVar("theme"), "amb_silentNight");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playGrounds(p));
    for (const char* key : {"tronchesiTaken", "reteBucata", "garageVisited", "piantaDone", "chiaveSassiTaken"})
        EXPECT_EQ(p.savedVar(key), true) << key;
    EXPECT_EQ(p.savedVar("reteVilla"), 2);
    EXPECT_EQ(p.savedVar("portaVilla"), 2);
    EXPECT_EQ(p.savedVar("cancelloVillaPerTronchesi"), 1);
    EXPECT_EQ(p.savedVar("intoVillaGate"), false);
    EXPECT_FALSE(carries(p, "tronchesi")) << "used up on the fence";
    EXPECT_FALSE(carries(p, "chiaveModerna")) << "used up on the door";

    // ---- The hall and the room of the busts. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaAtrio");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playHallUpToTheBusts(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaStatue");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playBustsRoom(p));
    EXPECT_EQ(p.savedVar("coloredStatues"), true);
    for (const char* item : {"pinguino", "bambola1", "bambola2", "gemma1"}) {
        EXPECT_EQ(p.savedVar(std::string(item) + "Taken"), true) << item;
        EXPECT_TRUE(carries(p, item)) << item;
    }

    // The start of the next third: on the upper floor, the compass room's door in reach to the left.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto* hall = play::currentRoomAs<cap6::Hall>();
    ASSERT_TRUE(hall);
    EXPECT_TRUE(hall->onUpperFloor());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaAtrio");
    EXPECT_EQ(p.savedVar("statuaViolinista"), 1) << "no gem in the statue yet";
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(TheTrampsTalks, Chapter6FirstThird,
                         ::testing::Values(Way{"SentAway", kSendHimOff, 0},
                                           Way{"GivenACoinThenTheTicket", kOfferACoin, kAskAboutTheCar},
                                           Way{"GivenACoinThenStraightOn", kOfferACoin, kOffToTheVilla}),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

}  // namespace
