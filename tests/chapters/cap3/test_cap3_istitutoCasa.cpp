// The custodian's shed "cap3_istitutoCasa": his offers as the saved game sets them on entry, the
// canvas bought through his menu or by dropping the money on him, the throw that brings the tape
// down onto the banana, and what later visits find.
#include <gtest/gtest.h>

#include <vector>

#include "chapters/cap3/cap3_istitutoCasa.h"
#include "engine/audio_recording.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

// Gives the stored mark of one option in his menu, found under a key such as Junior-Custode-493.
// The result is a null json when no dialogs have been saved or the option has no entry, so a test
// that expects nullptr or json() is checking that no mark was ever written.
json custodianMark(int option) {
    const json dialogs = util::getVar("dialogs");
    const std::string key = "Junior-Custode-" + std::to_string(option);
    // The key is looked for first because operator[] on a const json must not be given a key that
    // is absent.
    return dialogs.is_object() && dialogs.contains(key) ? dialogs[key] : json();
}

// Shared steps for the shed's tests. A test enters with a chosen saved game and chosen items, acts
// through the menu or by a drag, then compares the saved keys, the pockets, the marks and the
// room's hotspots.
class ShedTest : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    // Looked up at each call and not kept, because several tests remove the scene and enter it
    // again, and a stored pointer would still refer to the earlier room.
    cap3::Shed* shed() { return play::currentRoomAs<cap3::Shed>(); }
    double W() const { return engine::contentWidth(); }
    // In from the park (the left edge), with these saved keys and these items in the pockets,
    // until he may walk (a greeting on the way put away).
    void enterFromPark(const json& vars = json::object(), const std::vector<play::Item>& items = {}) {
        // The items go in before the scene is entered, so the room already finds them in the
        // pockets when it starts.
        for (const auto& item : items) inventario::addItem(item.record(), true);
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kShed, cap3::kPark, vars));
        // The wait ends on a line or on the hero coming within a pixel of x 50, whichever is
        // first, since a greeting may come up during his walk.
        ASSERT_TRUE(g.runUntil([this] { return p.lineId() != 0 || p.heroX() >= 49; }, 30 * 5)) << p.where();
        // The wait may have ended on the position alone, so this leaves time for a greeting that
        // starts once he has arrived.
        g.advanceMs(600);
        if (p.lineId() == kWhoSquashedMyLunch) {
            ASSERT_TRUE(p.dismiss(kWhoSquashedMyLunch)) << p.where();
        }
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_NEAR(p.heroX(), 50, 3.5) << "walked in from the left edge";
    }
    // His menu through the easel (the rows it shows).
    std::vector<int> openCustodian() {
        // These checks are EXPECT because gtest's ASSERT macros return without a value and this
        // method returns the rows. After a failure the later steps still run.
        EXPECT_TRUE(p.look(60, kTalkTo)) << p.where();
        EXPECT_TRUE(p.dismiss(kTalkTo)) << p.where();
        EXPECT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30 * 2));
        g.advance();
        return cap3steps::menuRows();
    }
    // Asks the top rows until the option shows, then asks it.
    void askWhenOffered(int option) {
        // The rows are read again on each round because an answer can change what is offered.
        // Goodbye is last in the list on a first visit, so the front row is a question while one
        // is left. Twelve rounds bound the loop, and if the option still isn't there the ask below
        // is left to report it.
        for (int i = 0; i < 12 && !personaggiConversation::rowOf(option); ++i) {
            const auto rows = cap3steps::menuRows();
            ASSERT_FALSE(rows.empty());
            ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, rows.front()));
        }
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, option));
    }
    // Closes the menu by its goodbye and waits until the hero can walk again. A payment made in
    // the menu is settled by the end of this, so tests read the pockets only after it.
    void bye() {
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kByeCustodian));
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::showing(); }, 30));
        ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
        g.advanceMs(600);
    }
    // Tells whether a spot is in the room's live list, by identity of the pointer. A spot the room
    // still hands out may already be off the list, so having the pointer alone proves nothing; a
    // null spot counts as not listed.
    bool isHotspot(const util::HotspotPtr& h) {
        if (!h) return false;
        for (const auto& s : *shed()->hotspotList())
            if (s == h) return true;
        return false;
    }
};

// ---- His offers on entry ---------------------------------------------------------------------------

struct Offers {
    const char* what;
    json saved;
    // Only the options listed here are compared. True keeps an option out of the menu, false
    // offers it, and nullptr means that entering left no mark at all.
    std::vector<std::pair<int, json>> marks;  // option -> its stored mark after entering
};
// gtest finds this by the argument's type and prints the description when a case fails, instead of
// the raw bytes of the struct.
void PrintTo(const Offers& o, std::ostream* os) { *os << o.what; }

class CustodianOffers : public ShedTest, public ::testing::WithParamInterface<Offers> {};

TEST_P(CustodianOffers, AreSetFromTheSavedGameOnEntry) {
    const Offers& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterFromPark(c.saved));
    for (const auto& [option, mark] : c.marks) EXPECT_EQ(custodianMark(option), mark) << option;
    EXPECT_EQ(p.savedVar("custodeVisited"), true);
}

// Option 493 shows the order of the rules: true with nothing saved, false once soldiTaken is set,
// and true again when custodePagato is set beside it, so having paid outweighs having the money.
// The cases are named by index because gtest allows no spaces or punctuation in a test name.
INSTANTIATE_TEST_SUITE_P(
    Shed, CustodianOffers,
    ::testing::Values(
        Offers{"a first visit: no money, no payment; the tap question waits for the tap",
               json::object(),
               {{493, true}, {481, true}, {466, nullptr}, {478, nullptr}, {487, nullptr}}},
        Offers{"the money from the well: the payment is offered",
               json{{"soldiTaken", true}},
               {{493, false}}},
        Offers{"the tap taped: he hears about it",
               json{{"rubinetto", 2}},
               {{481, false}}},
        Offers{"the crypt seen, the banana broken, the tape taken",
               json{{"criptaVisited", true}, {"bananaRotta", true}, {"scotchTaken", true}},
               {{466, true}, {478, true}, {487, true}}},
        Offers{"paid: the payment never again, even with the money taken",
               json{{"soldiTaken", true}, {"custodePagato", true}},
               {{493, true}}}),
    [](const ::testing::TestParamInfo<Offers>& info) { return "case" + std::to_string(info.index); });

TEST_F(ShedTest, AFirstVisitOffersTwoQuestionsAndGoodbye) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark());
    // The vectors are compared whole, so the order of the rows and the absence of any other row
    // are checked too.
    EXPECT_EQ(openCustodian(), (std::vector<int>{kAskCrypt, kAskWhoHeIs, kByeCustodian}));
    ASSERT_NO_FATAL_FAILURE(bye());
    EXPECT_TRUE(p.inventoryNames().empty());
}

// ---- The payment -----------------------------------------------------------------------------------

TEST_F(ShedTest, TheMoneyDroppedOnHimBuysTheCanvasOverTwoLines) {
    // The saved key makes the payment available and the item is the thing dragged, so both are
    // set.
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"soldiTaken", true}}, {cap3::kMoney}));
    ASSERT_TRUE(isHotspot(shed()->custodianSpot()));
    ASSERT_TRUE(p.dragItemTo("soldi", shed()->custodianSpot())) << p.where();
    ASSERT_TRUE(p.waitForLine(kPayHere)) << p.where();
    EXPECT_FALSE(inventario::inventarioEnabled()) << "the pockets shut during the exchange";
    // The payment is saved while the first line is still up, whereas the money, the canvas and the
    // easel change only after the second line is put away.
    EXPECT_EQ(p.savedVar("custodePagato"), true);
    EXPECT_EQ(custodianMark(kAskPainting), true);
    ASSERT_TRUE(p.dismiss(kPayHere)) << p.where();
    ASSERT_TRUE(p.waitForLine(kSold)) << p.where();
    EXPECT_FALSE(inventario::inventarioEnabled());
    EXPECT_TRUE(isHotspot(shed()->easelSpot())) << "the painting goes only with the last tap";
    ASSERT_TRUE(p.dismiss(kSold)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // An id of 0 means no line is showing. A counter that ran on from 495 would show 496, the
    // remark about his lunch.
    EXPECT_EQ(p.lineId(), 0) << "496 and the menu's ids are never said here";
    EXPECT_TRUE(inventario::inventarioEnabled());
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"pollock2"});
    EXPECT_EQ(std::dynamic_pointer_cast<engine::SpriteObject>(g.find("easel"))->sequence(), "off");
    EXPECT_FALSE(isHotspot(shed()->easelSpot()));
    EXPECT_FALSE(isHotspot(shed()->custodianSpot()));
    EXPECT_EQ(cap3steps::channelsOf("inventarioIn").size(), 1u) << "the item sound once, at the end";

    // A later entry: neither the easel nor he is a hotspot, and no greeting about the banana.
    g.eng().scenes().removeScene(cap3::kShed);
    // With the old scene removed the room is set up again from the saved game, where custodePagato
    // is still true from the purchase. The broken banana is added because it is what brings the
    // greeting for a custodian who is unpaid.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kShed, "", json{{"bananaRotta", true}}));
    g.advanceMs(1000);
    EXPECT_NE(p.lineId(), kWhoSquashedMyLunch);
    // On this entry the spots are null, a stronger condition than being off the list as they were
    // just after the sale.
    EXPECT_FALSE(shed()->easelSpot());
    EXPECT_FALSE(shed()->custodianSpot());
}

// Paying through the menu only sets a pending flag. The swap of money for canvas waits for
// goodbye, and both painting options are then marked so that neither is offered again.
TEST_F(ShedTest, TheMenuPaymentSettlesWhenGoodbyeEnds) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"soldiTaken", true}}, {cap3::kMoney}));
    openCustodian();
    ASSERT_NO_FATAL_FAILURE(askWhenOffered(kBuyPainting));
    EXPECT_TRUE(shed()->paymentPending());
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"soldi"}) << "not before the menu closes";
    ASSERT_NO_FATAL_FAILURE(bye());
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"pollock2"});
    EXPECT_EQ(p.savedVar("custodePagato"), true);
    EXPECT_EQ(custodianMark(kBuyPainting), true);
    EXPECT_EQ(custodianMark(kAskPainting), true);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::SpriteObject>(g.find("easel"))->sequence(), "off");
    EXPECT_FALSE(isHotspot(shed()->easelSpot()));
    EXPECT_FALSE(isHotspot(shed()->custodianSpot()));
}

struct WrongItem {
    const char* what;
    const char* item;
    bool onCustodian;
    // The id of the line expected in answer to the drop.
    int reply;
};
void PrintTo(const WrongItem& w, std::ostream* os) { *os << w.what; }
class WrongItems : public ShedTest, public ::testing::WithParamInterface<WrongItem> {};

TEST_P(WrongItems, AreAnsweredAndKept) {
    const WrongItem& c = GetParam();
    // The money is in the saved game even when another item is dropped, since without it he would
    // be no target. Three items go in, so a count of three afterwards shows that none was used up.
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"soldiTaken", true}}, {cap3::kMoney, cap3::kBall, cap3::kScarf}));
    const auto target = c.onCustodian ? shed()->custodianSpot() : shed()->ladderTape();
    ASSERT_TRUE(p.dragItemTo(c.item, target)) << p.where();
    ASSERT_TRUE(p.waitForLine(c.reply)) << p.where();
    EXPECT_EQ(p.inventoryNames().size(), 3u);
    EXPECT_EQ(p.savedVar("custodePagato"), nullptr);
    EXPECT_EQ(p.savedVar("bananaRotta"), nullptr);
}

// The ball belongs on the tape and the money on the custodian, so each is tried on the other's
// target, and the scarf fits neither.
INSTANTIATE_TEST_SUITE_P(Shed, WrongItems,
                         ::testing::Values(WrongItem{"the ball on the custodian", "palla", true, 161},
                                           WrongItem{"the scarf on the custodian", "sciarpa", true, 161},
                                           WrongItem{"the money on the tape", "soldi", false, 155}),
                         [](const ::testing::TestParamInfo<WrongItem>& info) { return "case" + std::to_string(info.index); });

TEST_F(ShedTest, WithoutTheMoneyHeIsNoDropTarget) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark());
    EXPECT_FALSE(shed()->custodianSpot());
}

// ---- The throw -------------------------------------------------------------------------------------

TEST_F(ShedTest, TheBallFromAfarBringsTheTapeDownOntoTheBananaAndTheTapeIsTaken) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json::object(), {cap3::kBall}));
    // Cleared so that the sound counts below belong to the throw and not to the walk in.
    engine::recordingAudio()->clearRecords();
    ASSERT_LT(p.heroX(), 100) << "nowhere near the ladder";
    ASSERT_TRUE(p.dragItemTo("palla", shed()->ladderTape())) << p.where();
    g.advance();
    EXPECT_EQ(p.lineId(), kThrow) << p.where();
    // Saved at the drop, about a second before the banana is down, so the result doesn't depend on
    // the animation reaching its end.
    EXPECT_EQ(p.savedVar("bananaRotta"), true);
    EXPECT_TRUE(shed()->throwRunning());
    EXPECT_TRUE(p.inventoryNames().empty()) << "the ball is used up";
    // The ball takes 1 s to bring the banana down; 496 then takes the board.
    ASSERT_TRUE(p.waitForLine(kLunchIsOver, 30 * 3)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("ballBounce").size(), 2u);
    EXPECT_EQ(cap3steps::channelsOf("fornitureFall").size(), 1u);
    EXPECT_EQ(custodianMark(kAskBanana), true);
    EXPECT_TRUE(g.find("brokenBanana")->isVisible);
    EXPECT_FALSE(g.find("banana"));
    g.advanceMs(1500);
    EXPECT_EQ(cap3steps::channelsOf("breakingStatue").size(), 1u);
    EXPECT_FALSE(shed()->throwRunning());

    // 496 is a remark of its own: its tap neither pays him nor runs into his menu's ids.
    ASSERT_TRUE(p.dismiss(kLunchIsOver)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_EQ(p.savedVar("custodePagato"), nullptr);
    EXPECT_TRUE(p.inventoryNames().empty());

    ASSERT_TRUE(p.look(W() - 110, kTapeInTheMush)) << p.where();
    ASSERT_TRUE(p.dismiss(kTapeInTheMush)) << p.where();
    ASSERT_TRUE(g.runUntil([this] { return !p.inventoryNames().empty(); }, 30 * 2));
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"scotch"});
    EXPECT_EQ(p.savedVar("scotchTaken"), true);
    EXPECT_FALSE(g.find("tape"));

    // The next entry: the unpaid custodian mourns his lunch, and the tape question is gone.
    g.eng().scenes().removeScene(cap3::kShed);
    // He was never paid in this test, which is why the greeting comes here and not after the sale.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kShed, cap3::kCemetery));
    ASSERT_TRUE(p.waitForLine(kWhoSquashedMyLunch, 30 * 5)) << p.where();
    EXPECT_EQ(custodianMark(kAskTape), true);
    EXPECT_TRUE(g.find("brokenBanana")->isVisible);
    EXPECT_FALSE(g.find("tape"));
    EXPECT_FALSE(shed()->ladderTape());
    ASSERT_TRUE(p.dismiss(kWhoSquashedMyLunch)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

// The throw's two lines are remarks said outside the dialogue counter (which only the payment by
// the item runs, 494 to 495, ending on the tap after 495): a tap on either only puts it away, so
// taps never run on into 226 or into the custodian's option ids (497 is his goodbye).
struct ThrowLine {
    const char* what;
    int line;
    int tapAtMs;      // after the drop
    bool whole;       // tapped once written out (225 is cut short by 496 before it is)
};
void PrintTo(const ThrowLine& t, std::ostream* os) { *os << t.what; }
class ThrowLines : public ShedTest, public ::testing::WithParamInterface<ThrowLine> {};

TEST_P(ThrowLines, AreRemarksATapOnlyPutsAway) {
    const ThrowLine& c = GetParam();
    // The money is saved and carried so that a payment could really happen if a tap ran on into
    // it; otherwise the checks for no payment would prove little.
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"soldiTaken", true}}, {cap3::kBall, cap3::kMoney}));
    ASSERT_TRUE(p.dragItemTo("palla", shed()->ladderTape())) << p.where();
    g.advanceMs(c.tapAtMs);
    // With a delay of 0 the tap comes as soon as 225 shows. For 496 the wait also needs the text
    // complete, so that the tap puts the line away and doesn't just finish writing it.
    ASSERT_TRUE(g.runUntil([&] { return p.lineId() == c.line && (!c.whole || p.isLineComplete()); }, 30 * 4))
        << p.where();
    EXPECT_EQ(shed()->dialogueCursor(), 0) << "said outside the counter";
    p.tapMessage();
    g.advance(3);
    // For 225 this rules out 226. For 496 the next id is 497, the same goodbye that the following
    // check names.
    EXPECT_NE(p.lineId(), c.line + 1);
    EXPECT_NE(p.lineId(), kByeCustodian);
    // Whatever the tap hit, the throw ends with 496 and the shed as it was but for the banana.
    ASSERT_TRUE(g.runUntil([&] { return !shed()->throwRunning(); }, 30 * 4));
    // When 225 was tapped, 496 comes up later and is still to be put away; when 496 itself was
    // tapped it may already be gone.
    if (p.lineId() == kLunchIsOver) {
        ASSERT_TRUE(p.dismiss(kLunchIsOver)) << p.where();
    }
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_FALSE(personaggiConversation::showing());
    EXPECT_EQ(p.savedVar("custodePagato"), nullptr);
    EXPECT_EQ(custodianMark(kByeCustodian), json());
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"soldi"});
    EXPECT_TRUE(inventario::inventarioEnabled());
    EXPECT_TRUE(isHotspot(shed()->easelSpot())) << "he can still be asked and paid";
}

INSTANTIATE_TEST_SUITE_P(Shed, ThrowLines,
                         ::testing::Values(ThrowLine{"the throw's line, tapped while the ball flies", kThrow, 0, false},
                                           ThrowLine{"the line after the banana lands", kLunchIsOver, 1000, true}),
                         [](const ::testing::TestParamInfo<ThrowLine>& info) { return "case" + std::to_string(info.index); });

TEST_F(ShedTest, AnEntryWithTheBananaBrokenFindsTheTapeOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"bananaRotta", true}}));
    EXPECT_FALSE(shed()->ladderTape());
    ASSERT_TRUE(shed()->floorTape());
    // The same place where the throw's test looks for the tape, so a later entry and the throw
    // itself leave it at one position.
    EXPECT_NEAR(g.find("tape")->x, W() - 110, 0.5);
}

// ---- Entrances -------------------------------------------------------------------------------------

TEST_F(ShedTest, AResumedGameStandsHimInTheMiddleAndTheCemeterySideWalksHimInFromTheRight) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kShed));
    // Compared exactly because he is placed there, while an entrance on foot stops within a step
    // of its goal and gets a tolerance of 3.5.
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCasa");
    g.eng().scenes().removeScene(cap3::kShed);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kShed, cap3::kCemetery));
    g.advanceMs(2500);
    EXPECT_NEAR(p.heroX(), W() - 50, 3.5);
}

TEST_F(ShedTest, MuddyShoesLeavePrintsAllVisit) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark(json{{"hasDirtyShoes", true}}));
    ASSERT_TRUE(p.walkTo(engine::centerX())) << p.where();
    EXPECT_FALSE(g.findAll("mudPrint").empty());
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), true);
}

TEST_F(ShedTest, HeSniffsHisPaintEach251Frames) {
    ASSERT_NO_FATAL_FAILURE(enterFromPark());
    engine::recordingAudio()->clearRecords();
    // Any 502 frames in a row hold exactly two multiples of 251, so the count is 2 however many
    // frames the entrance took.
    g.advance(251 * 2);
    EXPECT_EQ(cap3steps::channelsOf("snif").size(), 2u);
}

}  // namespace
