// The interrogation, the night reception and the laundry: the hero's pacing behind the glass, the
// desk that talks once, the coffee and the janitor, the mop that completes the disguise, the badge
// reader, and Rasta's menus and ticket.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;
using nlohmann::json;

// These tests start in mid-chapter: items given and variables set before a room is entered stand
// for the scenes a player would have gone through first.
class Cap5Night : public Chapter5Test {
protected:
    void give(const play::Item& item) { inventario::addItem(item.record(), true); }
    // The names are kept in a local so that begin and end come from the same vector.
    bool holds(const std::string& name) {
        auto names = p.inventoryNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(Cap5Night, TheHeroPacesBehindTheGlassHisShadowTwiceAsFast) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kInterrogation, cap5::kReception));
    auto shadow = g.find("heroShadow");
    auto hero = p.hero();
    ASSERT_TRUE(shadow && hero);
    const double x0 = hero->x, s0 = shadow->x;
    g.advance(30);
    // 30 frames move the hero by about 30 units and the shadow by about 60, so one and two units a
    // frame; each tolerance is one frame's step.
    EXPECT_NEAR(hero->x - x0, 30, 1);
    EXPECT_NEAR(shadow->x - s0, 60, 2);
    // At W - 50 both turn back.
    const double sign = hero->xScale;
    // The faster shadow reaches the edge first, so the wait watches the shadow and the hero's turn
    // is checked after it.
    ASSERT_TRUE(g.runUntil([&] { return shadow->x >= g.eng().contentWidth() - 50; }, 30 * 10));
    g.advance(3);
    EXPECT_LT(shadow->x, g.eng().contentWidth() - 50);
    // The turn shows as a change of sign in xScale, compared with the value read before it.
    EXPECT_DOUBLE_EQ(hero->xScale, -sign);
    EXPECT_EQ(play::flag(hero, "noDark"), true);
    // A fill of 0.5 halves the room's colour while the hero keeps 1; the noDark flag marks him as
    // left out of the dimming.
    EXPECT_DOUBLE_EQ(g.find("interrogationRoom")->fill.r, 0.5) << "the room is dimmed, the hero is not";
    EXPECT_DOUBLE_EQ(hero->fill.r, 1);
}

TEST_F(Cap5Night, TheBossShoutsFromHisOfficeAfterTheQuestions) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kInterrogation, cap5::kReception));
    ASSERT_TRUE(p.dismiss(kInterrogationOpens)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(894) != nullptr; }, 30 * 2));
    p.tapMessage();  // a tap while the menu waits does nothing
    g.advance(3);
    // Both rows must still be there after the tap, so it neither chose an option nor closed the
    // menu.
    EXPECT_TRUE(personaggiConversation::rowOf(894));
    EXPECT_TRUE(personaggiConversation::rowOf(903));
    for (const auto& pair : kQuestions) ASSERT_NO_FATAL_FAILURE(choose(p, pair[1]));
    ASSERT_TRUE(p.dismiss(kAfterQuestions, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitForLine(kIntercom)) << p.where();
    EXPECT_EQ(p.talkerLabel().empty(), false);
    // The office must not exist while the intercom speaks; it appears once that line is dismissed.
    EXPECT_EQ(g.find("ufficioBoss"), nullptr);
    ASSERT_TRUE(p.dismiss(kIntercom));
    ASSERT_TRUE(p.waitForLine(kOffice)) << p.where();
    auto boss = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("ufficioBossSeated"));
    ASSERT_TRUE(boss) << "the office over the room";
    EXPECT_EQ(play::text(boss, "prefix"), "scream");
    // The sequence's name begins with the prefix: "scream" and "talk" give "screamtalk".
    EXPECT_EQ(boss->sequence(), "screamtalk");
    EXPECT_EQ(p.savedVar("theme"), "mainStrings");
}

TEST_F(Cap5Night, TheNightDeskTalksOnceAndTakesOnlyCoffee) {
    // The uniform is the wrong item to offer at the desk, later in this test.
    give(cap5::kUniform);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX(), kNightDesk)) << p.where();
    EXPECT_EQ(p.savedVar("talkedReceptionist2"), true);
    ASSERT_TRUE(p.tapUntilLine(kNightDeskLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kNightDeskLast));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX(), kAlreadyTalked)) << "later presses; " << p.where();
    ASSERT_TRUE(p.dismiss(kAlreadyTalked));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.dragItemTo(cap5::kUniform.name, p.hotspot("reception"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kNotForHer)) << p.where();
    EXPECT_TRUE(holds(cap5::kUniform.name)) << "not used up";
    // reception2 stays at 1 after a refused item; 2 is the value that stands for the coffee
    // already thrown, as the next test sets it.
    EXPECT_EQ(p.savedVar("reception2"), 1);
}

TEST_F(Cap5Night, AfterTheCoffeeTheJanitorMopsOnEveryVisitAndTheWigFindsTheMop) {
    // Thrown earlier: the cart rolls in again on entering, and with the kit found the mop is there.
    give(cap5::kUniform);
    give(cap5::kMakeUpKit);
    // The two variables set the stage: reception2 at 2 brings the cart in, and needParrucca makes
    // the hero speak of the wig on arriving.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront, {{"reception2", 2}, {"needParrucca", true}}));
    ASSERT_TRUE(p.waitForLine(kWigNeeded)) << "on arriving; " << p.where();
    ASSERT_TRUE(p.dismiss(kWigNeeded));
    // 3200 ms lets the cart finish rolling in; it stops at x = 50, the spot where the hero looks
    // at it below.
    g.advanceMs(3200);
    auto cart = g.find("janitorCart");
    EXPECT_DOUBLE_EQ(cart->x, 50);
    auto janitor = g.find("janitor");
    const double jx = janitor->x;
    g.advanceMs(1000);
    EXPECT_GT(janitor->x, jx) << "mopping";
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(50, kCart)) << p.where();
    ASSERT_TRUE(p.dismiss(kCart));
    g.advance(2);
    EXPECT_EQ(p.savedVar("mocioTaken"), true);
    // Taking the mop uses up the uniform and the kit together, since the three make one disguise.
    EXPECT_FALSE(holds(cap5::kUniform.name));
    EXPECT_FALSE(holds(cap5::kMakeUpKit.name));
    EXPECT_TRUE(g.find("janitorCartNoMop"));
    // The room goes dark and the hero comes back as a nurse.
    ASSERT_TRUE(g.runUntil([] { return personaggi::getJrPrefix() == cap5::kNurseCostume; }, 30 * 10)) << p.where();
    EXPECT_EQ(p.savedVar("JrPrefix"), cap5::kNurseCostume);
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    EXPECT_EQ(play::text(p.hero(), "prefix"), cap5::kNurseCostume);
    // The two hotspots change places with the disguise: the desk's goes and the badge reader's is
    // there.
    EXPECT_EQ(p.hotspot("reception"), nullptr) << "the desk no longer stops him";
    EXPECT_TRUE(p.hotspot("badgeReader"));
}

TEST_F(Cap5Night, BeforeTheCoffeeTheWigLineIsSaidButTheCartStaysAway) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront, {{"needParrucca", true}}));
    ASSERT_TRUE(p.dismiss(kWigNeeded)) << p.where();
    g.advanceMs(4000);
    // -100 is left of the screen, where the cart waits; after 4000 ms it would have arrived if it
    // were coming.
    EXPECT_DOUBLE_EQ(g.find("janitorCart")->x, -100);
    ASSERT_TRUE(p.walkTo(50 - 2, 2));
    // One frame lets the focus follow the hero's new place before it is read.
    g.advance();
    EXPECT_EQ(storyboard::focusedItem, nullptr) << "nothing in reach where the cart will stop";
}

TEST_F(Cap5Night, TheReaderRefusesTheNurseWithoutABadgeAndOpensTheDoorWithIt) {
    // mocioTaken alone is enough to enter as the nurse with the reader in reach.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront, {{"mocioTaken", true}}));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    auto reader = p.hotspot("badgeReader");
    ASSERT_TRUE(reader);
    for (int i = 0; i < 2; ++i) {  // again and again
        ASSERT_TRUE(p.look(reader, kReaderRefuses)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kReaderRefusesLast)) << p.where();
        ASSERT_TRUE(p.dismiss(kReaderRefusesLast));
        ASSERT_TRUE(p.waitUntilWalking());
    }
    EXPECT_EQ(p.savedVar("needBadge"), true);
    // One sound for each of the two refusals, so looking again repeats the whole answer.
    EXPECT_EQ(timesPlayed("denied"), 2);
    // An item that is not the badge gets the common no-effect line, and the reader still takes the
    // badge afterwards.
    give(cap5::kCoffee);
    ASSERT_TRUE(p.dragItemTo(cap5::kCoffee.name, reader));
    ASSERT_TRUE(p.waitForLine(play::lines::kNoEffect)) << p.where();
    ASSERT_TRUE(p.dismiss(play::lines::kNoEffect));
    give(cap5::kBadge);
    ASSERT_TRUE(p.dragItemTo(cap5::kBadge.name, reader));
    ASSERT_TRUE(p.waitForLine(kBadgeAccepted)) << p.where();
    // The variables are already set while the line is showing, before it is dismissed and the door
    // has moved.
    EXPECT_EQ(p.savedVar("cap5_ospizioRoomDoorOpened"), true);
    EXPECT_EQ(p.savedVar("lettoreBedge"), 2);
    EXPECT_EQ(ospizioReceptionRoom::lettoreBedge()->sequence(), "ok");
    EXPECT_FALSE(holds(cap5::kBadge.name));
    ASSERT_TRUE(p.dismiss(kBadgeAccepted));
    g.advanceMs(3100);
    // The door ends 100 units beyond the right edge, so it is out of sight and the way is open.
    EXPECT_DOUBLE_EQ(ospizioReceptionRoom::portaScorrevole()->x, g.eng().contentWidth() + 100);
    EXPECT_EQ(timesPlayed("slidingDoor"), 1);
    EXPECT_EQ(p.hotspot("badgeReader"), nullptr);
    // A later visit: the reader shows green and the door slides away as the room opens.
    g.eng().scenes().removeScene(cap5::kNightReception);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    EXPECT_EQ(ospizioReceptionRoom::lettoreBedge()->sequence(), "ok");
    g.advanceMs(3100);
    EXPECT_DOUBLE_EQ(ospizioReceptionRoom::portaScorrevole()->x, g.eng().contentWidth() + 100);
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 34));
    g.advance();
    ASSERT_TRUE(storyboard::focusedItem) << "the way to the corridors";
    // The focused item must lead to another scene, so an ordinary thing to look at would not pass
    // here.
    EXPECT_TRUE(storyboard::focusedItem->changeScene);
}

TEST_F(Cap5Night, BeforeTheDisguiseTheReaderIsOutOfReach) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.hotspot("badgeReader"), nullptr);
    p.holdArrow("r");
    // 120 frames is about four seconds of walking right, long enough to show that a limit stops
    // the hero and not the end of the key press.
    g.advance(120);
    p.releaseArrow();
    EXPECT_LT(p.heroX(), g.eng().centerX() + 100);
}

// ---- The laundry ------------------------------------------------------------------------------------------

TEST_F(Cap5Night, BeforeTheTicketRastaTellsWhereToFindOne) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet));
    ASSERT_TRUE(p.look(g.eng().centerX() - 29, kTalkSpot)) << p.where();
    ASSERT_TRUE(p.dismiss(kTalkSpot));
    for (int id : {kRastaHello, kRasta2a}) {
        // The rows are waited for because a menu comes up only after the lines before it are gone;
        // choosing earlier would find no row.
        ASSERT_TRUE(g.runUntil([=] { return personaggiConversation::rowOf(id) != nullptr; }, 30 * 3)) << p.where();
        g.advance(2);
        ASSERT_TRUE(p.chooseOption(id));
        ASSERT_TRUE(p.dismiss(id + 1));
        ASSERT_TRUE(p.dismiss(id + 2));
    }
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kRasta3a) != nullptr; }, 30 * 3));
    // Without the ticket the third menu has no row for showing it, and the fourth offers
    // kBeforeTicket in place of kAfterTicket.
    EXPECT_FALSE(personaggiConversation::rowOf(kShowTicket));
    g.advance(2);
    ASSERT_TRUE(p.chooseOption(kRasta3a));
    ASSERT_TRUE(p.dismiss(kRasta3a + 1));
    ASSERT_TRUE(p.dismiss(kRasta3a + 2));
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kBeforeTicket) != nullptr; }, 30 * 3));
    EXPECT_FALSE(personaggiConversation::rowOf(kAfterTicket));
    g.advance(2);
    ASSERT_TRUE(p.chooseOption(kBeforeTicket));
    ASSERT_TRUE(p.dismiss(kBeforeTicket + 1));
    ASSERT_TRUE(p.dismiss(kBeforeTicket + 2));
    ASSERT_TRUE(p.waitUntilWalking());
    EXPECT_EQ(p.savedVar("talkedRasta"), true);
    EXPECT_TRUE(p.hotspot("rastaCounter")) << "a later talk may still help";
    EXPECT_TRUE(p.inventoryNames().empty());
}

TEST_F(Cap5Night, ShowingTheTicketInTheTalkGivesTheUniformAfterIt) {
    give(cap5::kLaundryTicket);
    // The item and the variable that records the find are separate, so both are set, and before
    // the scene is entered.
    util::setVar("bigliettoLavanderiaTaken", true);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet));
    ASSERT_NO_FATAL_FAILURE(talkToRasta(p, kShowTicket, kAfterTicket));
    EXPECT_EQ(p.savedVar("divisaTaken"), true);
    // The whole list is compared: the ticket is gone, and the uniform comes before the locker
    // number.
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{cap5::kUniform.name, cap5::kLockerNumber.name}));
    EXPECT_EQ(p.hotspot("rastaCounter"), nullptr);
    g.eng().scenes().removeScene(cap5::kLaundry);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet));
    // The counter must be gone right after the talk and also in a room built anew from the saved
    // game.
    EXPECT_EQ(p.hotspot("rastaCounter"), nullptr) << "nothing more to talk about";
}

TEST_F(Cap5Night, TheTicketDroppedOnRastaGivesBothItemsOnceWithOneSound) {
    give(cap5::kLaundryTicket);
    give(cap5::kCoffee);
    util::setVar("bigliettoLavanderiaTaken", true);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    auto rasta = p.hotspot("rasta");
    ASSERT_TRUE(rasta) << "Rasta takes items once the ticket is found";
    // The wrong item goes first: it is refused, stays in the inventory and so heads the list
    // compared at the end.
    ASSERT_TRUE(p.dragItemTo(cap5::kCoffee.name, rasta));
    ASSERT_TRUE(p.waitForLine(kNotATicket)) << p.where();
    ASSERT_TRUE(p.dismiss(kNotATicket));
    ASSERT_TRUE(p.waitUntilWalking());
    // The count is taken just before the drop, so sounds made earlier do not matter; two items
    // arriving with one sound give a difference of 1.
    const int soundsBefore = timesPlayed("inventarioIn");
    ASSERT_TRUE(p.dragItemTo(cap5::kLaundryTicket.name, rasta));
    ASSERT_TRUE(p.waitForLine(kTicketLine)) << p.where();
    EXPECT_EQ(p.savedVar("rasta"), 2);
    // divisaTaken is already true at the first line after the drop, while the inventory is
    // compared once the whole talk is over.
    EXPECT_EQ(p.savedVar("divisaTaken"), true);
    ASSERT_TRUE(p.dismiss(kTicketLine));
    ASSERT_TRUE(p.dismiss(kTicketLine2));
    ASSERT_TRUE(p.waitForLine(kUniformLine)) << p.where();
    ASSERT_TRUE(p.dismiss(kUniformLine));
    ASSERT_TRUE(p.dismiss(kUniformLineLast));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.inventoryNames(),
              (std::vector<std::string>{cap5::kCoffee.name, cap5::kUniform.name, cap5::kLockerNumber.name}));
    EXPECT_EQ(timesPlayed("inventarioIn") - soundsBefore, 1);
}

TEST_F(Cap5Night, InCostumeTheLaundryNoticesTheHair) {
    // mocioTaken puts the hero in costume, and the line comes by itself on entering, with no key
    // pressed.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet, {{"mocioTaken", true}}));
    ASSERT_TRUE(p.waitForLine(kInCostume)) << p.where();
    ASSERT_TRUE(p.dismiss(kInCostume));
    EXPECT_TRUE(p.waitUntilWalking()) << p.where();
    // Rasta stays beyond the hero's reach.
    p.holdArrow("r");
    g.advance(120);
    p.releaseArrow();
    // The hero is held short of centerX - 20 even after 120 frames of the right arrow.
    EXPECT_LT(p.heroX(), g.eng().centerX() - 20);
}

}  // namespace
