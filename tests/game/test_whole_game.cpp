// The whole game in one run, as a new player plays it: the real start-up with a fresh documents
// folder, New game on the main menu, the normal difficulty, and then every chapter in the order
// the story plays them, through what a player does only (the chapters' own walkthrough steps).
// Between two chapters the game goes on by itself: each chapter's end leads to the next chapter's
// title card, with no menu in between. At each title card the saved game is checked: the resume
// scene is the card, the chapters unlocked so far are the ones reached, the game still counts as
// started from chapter 1, no game over has been counted, and the pockets are empty. The run ends
// with the ending's credits and the main menu, the finished game in the settings.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "chapters/cap2/cap2.h"
#include "chapters/cap3/cap3.h"
#include "chapters/cap4/cap4.h"
#include "chapters/cap5/cap5.h"
#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaTortureFinale.h"
#include "play/room.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap1/cap1_steps.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"
#include "tests/chapters/cap2/cap2_steps.h"
#include "tests/chapters/cap3/cap3_night_steps.h"
#include "tests/chapters/cap4/cap4_bike_steps.h"
#include "tests/chapters/cap4/cap4_end_steps.h"
#include "tests/chapters/cap4/cap4_ride_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/chapters/cap4/cap4_tunnel_steps.h"
#include "tests/chapters/cap5/cap5_ward_steps.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_fight_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/walkthrough.h"
#include "text/conversation.h"

namespace {

using nlohmann::json;

class WholeGame : public ::testing::Test, protected harness::BootedGame {
protected:
    // The saved game as chapter n's title card leaves it, on a run started with New game.
    void expectAtTitleCard(int n) {
        const std::string card = "cap" + std::to_string(n);
        SCOPED_TRACE("at the title card of " + card);
        EXPECT_EQ(g.currentScene(), card);
        EXPECT_EQ(p.savedVar("lastScene"), card) << "Continue starts the chapter again from its card";
        json unlocked = json::array();
        for (int c = 1; c <= n; ++c) unlocked.push_back("cap" + std::to_string(c));
        EXPECT_EQ(util::getUnlockedChapters(), unlocked);
        EXPECT_EQ(p.savedVar("playedFrom"), 1) << "the game was started with New game";
        EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "not one game over so far";
        EXPECT_TRUE(p.inventoryNames().empty()) << "every chapter starts with empty pockets";
        EXPECT_FALSE(util::easyMode());
    }
};

TEST_F(WholeGame, FromNewGameToTheEndingAndBackToTheMainMenu) {
    // ---- New game on a fresh documents folder: the difficulty is asked at once. ----
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapNewGame());
    ASSERT_TRUE(menu.chooseDifficulty(false));
    ASSERT_TRUE(p.waitForScene("cap1", 30 * 2)) << p.where();
    const double startedAt = g.nowMs();
    expectAtTitleCard(1);

    // ---- Chapter 1: the house of the three brothers. ----
    ASSERT_NO_FATAL_FAILURE(cap1steps::playOpening(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playGroundFloor(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyRoom(p));
    ASSERT_TRUE(p.waitForScene("cap1_topRoom")) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap1second::playUpstairs(p));
    ASSERT_NO_FATAL_FAILURE(cap1second::playFinale(p));
    expectAtTitleCard(2);

    // ---- Chapter 2: the forest, the labyrinth and Anacleto's villa, on a device without an
    // accelerometer. ----
    cap2steps::setAccelerometer(false);
    ASSERT_NO_FATAL_FAILURE(cap2steps::playOpening(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::playLabyrinthWithTheSnake(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::arriveInTheGarden(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(cap2steps::lookAtTheHorse(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::takeThePaintingAndTheBucket(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::openTheWayToTheFirstRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::hangTheFirstPainting(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::takeThePaintingAndFillTheBucket(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::hangTheSecondPainting(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::openTheSkullDoor(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::giveTheBucket(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::drinkAndSpit(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::quenchTheFigure(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::playAnacletoRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::playEndScene(p));
    g.advance();
    expectAtTitleCard(3);

    // ---- Chapter 3: the institute by day and by night, the crypt, the bar. The bells are switched
    // off on the main menu halfway, as the corridor asks, and the game is continued from there. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playArrival(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playWalkingCorridor(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsRinging(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::switchBells(p, menu, false));
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor.name)) << p.where();
    EXPECT_EQ(p.savedVar("playedFrom"), 1) << "Continue keeps the game started from chapter 1";
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsSilent(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgneseRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playCourtyardToTheShed(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playShedToTheNightEntrance(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playNightEntranceAndStealth(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playFirstLibrary(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::followTheFigure(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::pickUpTheFallenBook(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::firstLookAtTheOffice(p));
    const std::vector<int> code = cap3steps::readTheCode(p);
    ASSERT_EQ(code.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveBy(p, 30, cap3::kAgneseOffice, false));
    ASSERT_NO_FATAL_FAILURE(cap3steps::openTheLock(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::openTheSafe(p, code));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgnesesRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playCryptInside(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgatasEnd(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playChapterEnd(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBar(p, cap3::lines::kBarDrinkHer, cap3::lines::kBarTheCase));
    expectAtTitleCard(4);
    EXPECT_EQ(p.savedVar("campaneOn"), false) << "the bells stay off";

    // ---- Chapter 4: the lake, the still, the motorboat, the vision, the tunnel, the bike race. ----
    const double W = engine::contentWidth();
    ASSERT_NO_FATAL_FAILURE(cap4steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::walkToIrma(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playIrmaHouse(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPier(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPierEnd(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playCrossing(p));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, W - 30, cap4::kPetrolStationBack));
    ASSERT_NO_FATAL_FAILURE(cap4steps::intoTheShop(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::searchTheShop(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::coffeeAndTheBackRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::fuelTheBoat(p));
    ASSERT_TRUE(p.waitForScene(cap4::kMotorboatRide.name, 30 * 10)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerRide(p));
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoBoat.name, 30 * 3)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::solveChest(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::readPages(p));
    ASSERT_TRUE(p.waitForScene(cap4::kPlayground.name, 30 * 4)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPlayground(p));
    ASSERT_TRUE(p.waitForScene(cap4::kVision.name, 30 * 4)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::playVision(p));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkToTheTunnel(p));
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::waitForTheDog(p));
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::talkToTheChild(p));
    ASSERT_NO_FATAL_FAILURE(cap4end::playEnd(p));
    ASSERT_NO_FATAL_FAILURE(cap4bike::playIntro(p));
    ASSERT_NO_FATAL_FAILURE(cap4bike::ride(p));

    // ---- Chapter 5's prologue, before its card: the four grandfathers' ward. ----
    EXPECT_EQ(g.currentScene(), cap5::kPrologue.name);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kPrologue.name);
    ASSERT_NO_FATAL_FAILURE(cap5steps::playPrologue(p));
    expectAtTitleCard(5);

    // ---- Chapter 5: the hospice by day and by night, the ward, the morgue, Timmy's den; the
    // device's clock set inside Renee's shift when she is to come. ----
    cap5steps::setClock(g, 10, 35);
    ASSERT_NO_FATAL_FAILURE(cap5steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playFrontFirstVisit(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playReceptionTalk(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playBoothCall(p));
    cap5steps::setClock(g, 14, 59);
    ASSERT_NO_FATAL_FAILURE(cap5steps::playRegistry(p));
    cap5steps::setClock(g, 16, 0);
    ASSERT_NO_FATAL_FAILURE(cap5steps::playReneeArrives(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playInterrogation(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playNightReceptionFirstVisit(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::leaveBy(p, 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(cap5steps::leaveBy(p, W - 30, cap5::kShoppingStreet));
    ASSERT_NO_FATAL_FAILURE(cap5steps::leaveBy(p, g.eng().centerX() - 13, cap5::kLaundry));
    ASSERT_NO_FATAL_FAILURE(cap5steps::talkToRasta(p, cap5::lines::kRasta3a, cap5::lines::kBeforeTicket));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playSecondThird(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playCorridors(p, true));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playGrandpa(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playColleagueLocker(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playReneeDead(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playGardenEnd(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playEnd(p));
    ASSERT_NO_FATAL_FAILURE(cap5steps::playDen(p));
    expectAtTitleCard(6);

    // ---- Chapter 6: the street, the villa, the chase and the woods, to the rope. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playAbduction(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampFirstTalk(p, cap6::lines::kSendHimOff));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkToTheWallet(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::pickUpTheWallet(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playGrounds(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playHallUpToTheBusts(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playBustsRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playCompassRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTwinsRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playStatueAndCorridor(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playMusicBox(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playPianoRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playDarkRoom(p));
    ASSERT_TRUE(p.waitForScene(cap6::kChase.name, 30 * 3)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap6steps::playChase(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkBehindTheWreck(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::followTheBloodTracks(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::talkToTheMayor(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::marchThroughTheForest(p));

    ASSERT_TRUE(p.waitForScene(cap6::kRope, 30 * 3)) << p.where();

    // ---- The rope, the frozen lake, the ambush. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkOntoTheRope(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::crossTheRope(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::crossTheLake(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkIntoTheAmbush(p));

    ASSERT_TRUE(p.waitForScene(cap6::kChapel, 30 * 8)) << p.where();

    // ---- The chapel, the punch, the fight in the chapel and in the snow. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playChapel(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playPunch(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::getKnockedDown(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::beatTheMayor(p));
    ASSERT_TRUE(p.waitForScene(cap6::kAftermath, 30 * 5)) << p.where();

    // ---- The aftermath, the cliff, the epilogue with the whole run's statistics. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playAftermath(p, cap6::lines::kAskTheMayor));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playCliff(p, cap6::lines::kLookDown));
    auto* epilogue = play::currentRoomAs<cap6::Epilogue>();
    ASSERT_TRUE(epilogue);
    ASSERT_NO_FATAL_FAILURE(cap6steps::reachTheStatistics(p));
    ASSERT_TRUE(epilogue->statistics());
    // The time played is the whole run's, every chapter's frames counted, the menu's not (the
    // bells' visit to it in chapter 3 was short); all six chapters were played; no game over.
    const std::string panel = epilogue->statistics()->text();
    std::smatch hms;
    ASSERT_TRUE(std::regex_match(panel, hms,
                                 std::regex(conversation::getStory(cap6::lines::kTimePlayed) +
                                            R"re( ([0-9]+):([0-9]+):([0-9]+) \(6/6\)\n\nNormal mode)re")))
        << panel;
    const long long h = std::stoll(hms[1]), m = std::stoll(hms[2]), sec = std::stoll(hms[3]);
    const double playedMs = double((h * 60 + m) * 60 + sec) * 1000;
    const double runMs = g.nowMs() - startedAt;
    EXPECT_LE(playedMs, runMs + 1000) << panel;
    EXPECT_GE(playedMs, runMs - 60 * 1000) << panel << " after " << runMs << " ms of play";
    EXPECT_NE(p.currentLine().find(std::to_string(h) + " hours and " + std::to_string(m) + " minutes"),
              std::string::npos)
        << p.currentLine();
    EXPECT_NE(p.currentLine().find(" 0 times"), std::string::npos) << p.currentLine();
    ASSERT_NO_FATAL_FAILURE(cap6steps::leaveTheEpilogue(p));

    // ---- The ending: the settings remember the finished game; back to the main menu. ----
    EXPECT_EQ(util::loadTable(util::kSettingsFile).value("gameFinished", false), true);
    EXPECT_EQ(util::loadTable(util::kSettingsFile).value("easyMode", true), false);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playEnding(p));
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kEpilogue.name) << "Continue plays the epilogue again";
    EXPECT_EQ(p.savedVar("playedFrom"), 1);
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "the whole game without a single game over";
    EXPECT_EQ(util::getUnlockedChapters(), json::array({"cap1", "cap2", "cap3", "cap4", "cap5", "cap6"}));
    for (const auto& miss : g.missingAssets()) ADD_FAILURE() << "missing: " << miss;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the game asked for has a text";
}

}  // namespace
