// Chapter 3's second third played as a player would: from the custodian's shed, where the first
// third ends with the park's ball in the pockets, through the puzzle chain of the grounds (the
// tape knocked down for the courtyard's tap, the janitor's scarves for the well, the money from
// the well's bottom for the custodian's canvas), the cemetery, the hills and the crypt's gate, the
// canvas over the courtyard's mud, the middle door, the night entrance, the stealth corridor and
// the first library, into the second, where the next walkthrough goes on. At each milestone the scene and the
// saved game are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "chapters/cap3/cap3_istitutoCasa.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

class Cap3SecondThird : public cap3steps::Chapter3Test {
protected:
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // Walks to the way out at x (the edges' exits stop a few units short of them), takes it and
    // waits for the next scene; a word about his shoes on the way in is put away.
    void leaveBy(double x, const play::SceneId& to) {
        ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
        p.walkTo(std::clamp(x, 23.0, W() - 23), 4);
        g.advance();
        p.pressAction();
        ASSERT_TRUE(p.waitForScene(to.name)) << p.where();
        settle();
    }
    // Until he may walk, putting away the courtyard's word about the mud and the shed's about the
    // banana when the walk in brings them.
    void settle() {
        g.advanceMs(2200);
        for (int line : {kMuddyShoes, kWhoSquashedMyLunch})
            if (p.lineId() == line) {
                ASSERT_TRUE(p.dismiss(line)) << p.where();
            }
        ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
    }
    // A menu row, asked through its owner's "talk to" comment at x.
    void openMenu(double x) {
        ASSERT_TRUE(p.look(x, kTalkTo)) << p.where();
        ASSERT_TRUE(p.dismiss(kTalkTo)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30 * 2));
    }
    void closeMenu(int bye) {
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, bye));
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::showing(); }, 30));
        ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
        g.advanceMs(600);
    }
    void drop(const std::string& item, const util::HotspotPtr& onto, int line) {
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(onto && onto->x()) << item;
        p.walkTo(*onto->x(), 3);
        ASSERT_TRUE(p.dragItemTo(item, onto)) << item << "; " << p.where();
        ASSERT_TRUE(p.waitForLine(line)) << p.where();
        ASSERT_TRUE(p.dismiss(line)) << p.where();
    }
    bool has(const std::string& item) {
        const auto names = p.inventoryNames();
        return std::find(names.begin(), names.end(), item) != names.end();
    }
};

TEST_F(Cap3SecondThird, FromTheShedThroughTheFirstLibrary) {
    // Where the first third ends: the ball taken, the shoes washed in the pond, up the path.
    // Normal difficulty: four crossings of the stealth corridor, the last with the third nun.
    util::settingsTable["easyMode"] = false;
    inventario::addItem(cap3::kBall.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kShed, cap3::kPark,
                                  json{{"playedFrom", 3}, {"pallaTaken", true}, {"fango", 1}, {"rubinetto", 1},
                                       {"hasDirtyShoes", false}, {"campaneOn", false}}));
    ASSERT_NO_FATAL_FAILURE(settle());

    // ---- The shed: the ball knocks the tape down onto the banana. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCasa");
    EXPECT_EQ(p.savedVar("custodeVisited"), true);
    ASSERT_TRUE(p.dragItemTo("palla", play::currentRoomAs<cap3::Shed>()->ladderTape())) << p.where();
    ASSERT_TRUE(p.waitForLine(kLunchIsOver, 30 * 4)) << p.where();
    ASSERT_TRUE(p.dismiss(kLunchIsOver)) << p.where();
    EXPECT_EQ(p.savedVar("bananaRotta"), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(W() - 110, kTapeInTheMush)) << p.where();
    ASSERT_TRUE(p.dismiss(kTapeInTheMush)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return has("scotch"); }, 30 * 2));
    EXPECT_EQ(p.savedVar("scotchTaken"), true);

    // ---- The courtyard: the tape on the tap, and the janitor's scarves over two visits. ----
    ASSERT_NO_FATAL_FAILURE(leaveBy(20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(20, cap3::kCourtyard));
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), true) << "the walk in ends by the open mud";
    ASSERT_NO_FATAL_FAILURE(drop("scotch", p.hotspot("courtyardTap"), kTapTaped));
    EXPECT_EQ(p.savedVar("rubinetto"), 2);
    ASSERT_NO_FATAL_FAILURE(openMenu(150));
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kAskTapFixed));
    ASSERT_NO_FATAL_FAILURE(closeMenu(kByeJanitor));
    EXPECT_EQ(p.savedVar("sciarpaTaken"), true);
    ASSERT_NO_FATAL_FAILURE(leaveBy(W() - 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(20, cap3::kCourtyard));
    ASSERT_NO_FATAL_FAILURE(openMenu(150));
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kAskLongerScarf));
    ASSERT_NO_FATAL_FAILURE(closeMenu(kByeJanitor));
    EXPECT_EQ(p.savedVar("sciarpeTaken"), true);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"sciarpe"});

    // ---- The park's well: the scarves tied, down to the money and the mummy, and up again. ----
    ASSERT_NO_FATAL_FAILURE(leaveBy(W() - 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(drop("sciarpe", p.hotspot("well"), kScarvesTied));
    EXPECT_EQ(p.savedVar("sciarpeUsed"), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NEAR(p.heroX(), 200, 5) << "still by the well";
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap3::kWell.name)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("money"), kMoneyHeap)) << p.where();
    ASSERT_TRUE(p.dismiss(kMoneyHeap)) << p.where();
    ASSERT_TRUE(p.look(100, kMummy)) << p.where();
    ASSERT_TRUE(p.dismiss(kMummy)) << p.where();
    EXPECT_EQ(p.savedVar("soldiTaken"), true);
    EXPECT_EQ(p.savedVar("mummiaVisited"), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kPark.name)) << p.where();
    ASSERT_NO_FATAL_FAILURE(settle());

    // ---- The shed again: the money dropped on the custodian buys his canvas. ----
    ASSERT_NO_FATAL_FAILURE(leaveBy(cx() + 50, cap3::kShed));
    ASSERT_TRUE(p.dragItemTo("soldi", play::currentRoomAs<cap3::Shed>()->custodianSpot())) << p.where();
    ASSERT_TRUE(p.dismiss(kPayHere)) << p.where();
    ASSERT_TRUE(p.dismiss(kSold)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("custodePagato"), true);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"pollock2"});

    // ---- The cemetery, the hills and the crypt's gate. ----
    ASSERT_NO_FATAL_FAILURE(leaveBy(W() - 20, cap3::kCemetery));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCimitero");
    ASSERT_TRUE(p.look(cx())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kHills.name)) << p.where();
    ASSERT_TRUE(p.waitForLine(kCatSneeze, 30 * 5)) << p.where();
    ASSERT_TRUE(p.dismiss(kCatSneeze)) << p.where();
    EXPECT_EQ(p.savedVar("catVisietd"), true);
    ASSERT_NO_FATAL_FAILURE(leaveBy(W() - 30, cap3::kCrypt));
    ASSERT_TRUE(p.walkTo(W() - 150, 4)) << "the gate stands at his bound; " << p.where();
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kCryptGate)) << p.where();
    ASSERT_TRUE(p.dismiss(kCryptGate)) << p.where();
    EXPECT_EQ(p.savedVar("criptaVisited"), true);

    // ---- Back the whole row to the courtyard: the canvas over the mud, then the middle door. ----
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap3::kHills));
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap3::kCemetery));
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap3::kShed));
    ASSERT_NO_FATAL_FAILURE(leaveBy(20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(20, cap3::kCourtyard));
    ASSERT_NO_FATAL_FAILURE(drop("pollock2", p.hotspot("courtyardMud"), kMudCovered));
    EXPECT_EQ(p.savedVar("fango"), 2);
    ASSERT_NO_FATAL_FAILURE(leaveBy(W() - 20, cap3::kPark));
    ASSERT_NO_FATAL_FAILURE(leaveBy(20, cap3::kCourtyard));
    ASSERT_TRUE(p.look(cx(), kCentreDoor)) << p.where();
    ASSERT_TRUE(p.dismiss(kCentreDoor)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kNightEntrance.name, 30 * 2)) << p.where();

    // ---- The night entrance: the nuns go their rounds, and he follows. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoIngressoStealth");
    ASSERT_TRUE(p.dismiss(kNightGreeting)) << p.where();
    ASSERT_TRUE(p.waitForLine(kFollowThem, 30 * 8)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kStealth.name, 30 * 5)) << p.where();

    // ---- The stealth corridor: four crossings unseen, and out into the library. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoStealth");
    EXPECT_EQ(p.savedVar("theme"), "mainSpeedMerged");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playStealthCorridor(p));
    EXPECT_EQ(p.savedVar("ach_stealth"), nullptr) << "never caught";

    // ---- The first library: its two books read, and on to the left. ----
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary.name, 30)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoLibreria");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() + 200, kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.dismiss(kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() - 200, kLibraryBook2)) << p.where();
    ASSERT_TRUE(p.dismiss(kLibraryBook2)) << p.where();
    EXPECT_EQ(p.savedVar("ach_books"), json::array({1, 2}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary2.name, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoLibreria2");
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

}  // namespace
