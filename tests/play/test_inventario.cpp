// The inventory driven as a player drives it: taking things from a room, the panel, dragging an
// item onto the right and the wrong thing, and the stored list across a restart and a failed write.
#include <algorithm>
#include <filesystem>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/startup.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/play/test_room_example.h"
#include "tests/shell/shell_test_util.h"

namespace roomtest {
namespace {

using Names = std::vector<std::string>;

util::InventarioItem item(const std::string& name, int description = 0) { return util::InventarioItem{name, description}; }

// How often the item sound played since the records were last cleared.
int itemSounds() {
    int n = 0;
    for (const auto& r : shelltest::rec().records())
        if (r.op == "play" && r.sound.find("inventarioIn") != std::string::npos) ++n;
    return n;
}

long inventorySaves(harness::Game& g, const std::string& file = util::kInventarioFile) { return shelltest::saves(g, file); }

Names shownNames() {
    Names out;
    for (const auto& sh : inventario::shownItems()) out.push_back(sh.item.name);
    return out;
}

class InventarioTest : public RoomTest {};

// ---- Taking, and a restart ---------------------------------------------------------------------------

TEST(InventarioRestart, AnItemTakenFromARoomIsThereAfterARestart) {
    const std::filesystem::path folder = harness::makeTempDir();
    harness::Options o;
    o.dataDir = folder;
    {
        CellarGame s(o);
        s.enterCellar();
        util::HotspotPtr phone = hotspot("phone");
        ASSERT_NE(phone, nullptr);
        ASSERT_TRUE(s.look("phone"));
        EXPECT_EQ(s.p.lineId(), 60);
        EXPECT_TRUE(s.p.inventoryNames().empty());  // looking does not take
        ASSERT_TRUE(s.p.nextLine());                 // the comment's dismissal takes it
        EXPECT_EQ(s.p.inventoryNames(), Names{"phone"});
        EXPECT_EQ(s.p.savedVar("phoneTaken"), true);
        EXPECT_EQ(hotspot("phone"), nullptr);  // no longer focused or used
        EXPECT_TRUE(phone->obj->isRemoved());  // and its picture is gone
    }
    {
        // A new run: the menu's Continue reads the saved game and enters its resume scene.
        harness::Game g(o);
        harness::Player p(g);
        game::startServices(g.eng());
        ASSERT_TRUE(util::loadGame());
        ASSERT_EQ(util::getLastScene().value_or(""), kCellar);
        ASSERT_TRUE(g.gotoScene(kCellar));
        g.advance();
        EXPECT_EQ(hotspot("phone"), nullptr);  // the room leaves the taken phone out
        EXPECT_EQ(p.inventoryNames(), Names{"phone"});
        ASSERT_TRUE(p.openInventory());
        EXPECT_EQ(shownNames(), Names{"phone"});
        auto caption = g.find("itemCaption_phone");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(caption)->text(), "Glasses");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST_F(InventarioTest, TakingKeepsThePictureWhenOnlyTheHotspotGoes) {
    enterCellar();
    util::HotspotPtr phone = hotspot("phone");
    ASSERT_NE(phone, nullptr);
    phone->removeAfterTaken = 2;
    inventario::takeItem(*phone);
    EXPECT_EQ(hotspot("phone"), nullptr);
    EXPECT_FALSE(phone->obj->isRemoved());
    EXPECT_TRUE(phone->obj->isOnStage());
    // The hero standing at it finds nothing to examine any more.
    ASSERT_TRUE(p.walkTo(kPhoneX, 2));
    g.advance();
    EXPECT_NE(storyboard::focusedItem, phone);
}

// ---- Adding ------------------------------------------------------------------------------------------

TEST_F(InventarioTest, AddingAnItemAlreadyHeldOnlyPlaysTheSound) {
    enterCellar();
    shelltest::rec().clearRecords();
    inventario::addItem(item("phone", 1384));
    EXPECT_EQ(itemSounds(), 1);
    const long saves = inventorySaves(g);
    inventario::addItem(item("phone", 1385));
    EXPECT_EQ(itemSounds(), 2);
    EXPECT_EQ(inventorySaves(g), saves);  // not written again
    EXPECT_EQ(p.inventoryNames(), Names{"phone"});
    EXPECT_EQ(inventario::items().front().description, 1384);  // the first one stays
    // Silent: several things given at once.
    inventario::addItem(item("paper"), true);
    inventario::addItem(item("lampada2"), true);
    EXPECT_EQ(itemSounds(), 2);
    EXPECT_EQ(p.inventoryNames(), (Names{"phone", "paper", "lampada2"}));
}

TEST_F(InventarioTest, OnlyTheItemsFieldsAreStored) {
    enterCellar();
    util::InventarioItem puff{"puff", 1377, 5, 0.75, 0.75};
    inventario::addItem(puff, true);
    const nlohmann::json stored = util::loadTable(util::kInventarioFile);
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 1u);
    Names keys;
    for (auto it = stored[0].begin(); it != stored[0].end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (Names{"description", "index", "name", "scaleXX", "scaleYY"}));
    ASSERT_TRUE(p.openInventory());
    auto picture = inventario::shownItems().front().picture;
    EXPECT_DOUBLE_EQ(picture->xScale, 0.75);
    EXPECT_DOUBLE_EQ(picture->yScale, 0.75);
}

// ---- Dragging ----------------------------------------------------------------------------------------

TEST_F(InventarioTest, AnItemDroppedOnTheRightThingIsUsedUpAndOnTheWrongOneStays) {
    enterCellar();
    inventario::addItem(item("phone", 1384), true);
    inventario::addItem(item("paper"), true);

    // The wrong item on the calendar: its reply, and the item stays.
    ASSERT_TRUE(p.dragItemTo("paper", hotspot("calendar")));
    EXPECT_FALSE(inventario::opened());  // the panel always closes
    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.lineId(), 155);
    EXPECT_EQ(p.inventoryNames(), (Names{"phone", "paper"}));
    storyboard::clean();

    // Anything on a thing without a use: nothing happens, nothing is lost.
    ASSERT_TRUE(p.dragItemTo("phone", hotspot("cabinet")));
    EXPECT_EQ(p.inventoryNames(), (Names{"phone", "paper"}));
    // Dropped on nothing.
    ASSERT_TRUE(p.dragItemTo("phone", engine::Point{kCalendarX + 40, g.eng().centerY() - 60}));
    EXPECT_EQ(p.inventoryNames(), (Names{"phone", "paper"}));

    // The right item on the calendar: used up, and the room reacts.
    ASSERT_TRUE(p.dragItemTo("phone", hotspot("calendar")));
    EXPECT_EQ(p.inventoryNames(), Names{"paper"});
    EXPECT_EQ(inventario::itemNames(), Names{"paper"});
    EXPECT_EQ(p.savedVar("phoneHung"), true);
    EXPECT_FALSE(inventario::opened());
    EXPECT_EQ(inventario::marker()->alpha, 0);
}

TEST_F(InventarioTest, TheDraggedItemShowsAloneAndTheMarkerMarksATarget) {
    enterCellar();
    inventario::addItem(item("phone"), true);
    ASSERT_TRUE(p.openInventory());
    auto picture = inventario::shownItems().front().picture;
    const engine::Point from = harness::Game::centreOf(*picture);
    auto target = hotspot("calendar");
    g.touch(engine::TouchPhase::Began, from.x, from.y, 2);
    EXPECT_EQ(inventario::draggedItem(), "phone");
    EXPECT_EQ(g.find("inventarioBoard")->alpha, 0);  // the panel vanishes behind the item
    EXPECT_EQ(picture->alpha, 1);
    g.touch(engine::TouchPhase::Moved, *target->x(), *target->y(), 2);
    EXPECT_DOUBLE_EQ(picture->x, *target->x());
    auto marker = inventario::marker();
    EXPECT_EQ(marker->alpha, 1);
    EXPECT_DOUBLE_EQ(marker->x, *target->x());
    EXPECT_DOUBLE_EQ(marker->y, *target->y() - 50);
    // The item keeps inside the play strip: the finger above it moves only its x.
    const double floor = util::bottom();
    g.touch(engine::TouchPhase::Moved, 100, floor - 195, 2);
    EXPECT_DOUBLE_EQ(picture->x, 100);
    EXPECT_DOUBLE_EQ(picture->y, *target->y());
    EXPECT_EQ(marker->alpha, 0);
    g.touch(engine::TouchPhase::Ended, 100, floor - 195, 2);
    EXPECT_EQ(inventario::draggedItem(), "");
    EXPECT_EQ(g.eng().input().focus(2), nullptr);
}

TEST_F(InventarioTest, AnItemTappedButNeverMovedIsNotUsedEvenOverATarget) {
    enterCellar();
    int uses = 0;
    auto list = std::make_shared<util::HotspotList>();
    auto h = util::makeHotspot(75, g.eng().centerY() + 5);  // right where the first item lies
    h->plainWidth = 200;
    h->plainHeight = 200;
    h->useWith = [&](const util::InventarioItem&, util::Hotspot&) { return ++uses, true; };
    list->push_back(h);
    inventario::setSceneItems(list);
    inventario::addItem(item("phone"), true);
    ASSERT_TRUE(p.openInventory());
    const engine::Point c = harness::Game::centreOf(*inventario::shownItems().front().picture);
    g.tap(c.x, c.y, 2);
    EXPECT_EQ(uses, 0);
    EXPECT_FALSE(inventario::opened());
    EXPECT_EQ(p.inventoryNames(), Names{"phone"});
}

struct DropCase {
    const char* what;
    double x, y;                // the finger's point, relative to the first target's centre
    double anchorY;             // of the first target
    bool firstDisabled;
    int expectFirst, expectSecond;  // uses of each
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.what; }

class DropTargetTest : public RoomTest, public ::testing::WithParamInterface<DropCase> {};

// Two overlapping targets: A at (200, cy) 40 x 40, B at (215, cy) 40 x 40, both grown by 5.
TEST_P(DropTargetTest, TheFingersPointPicksTheFirstTargetInListOrder) {
    const DropCase c = GetParam();
    enterCellar();
    const double cy = g.eng().centerY();
    int usesA = 0, usesB = 0;
    auto make = [](double x, double y, int& counter) {
        auto h = util::makeHotspot(x, y);
        h->plainWidth = 40;
        h->plainHeight = 40;
        h->detectableSurfaceIncreasedOf = 5;
        h->useWith = [&counter](const util::InventarioItem&, util::Hotspot&) { return ++counter, false; };
        return h;
    };
    auto a = make(200, cy, usesA);
    a->plainAnchorY = c.anchorY;
    a->disabled = c.firstDisabled;
    auto b = make(215, cy, usesB);
    inventario::setSceneItems(std::make_shared<util::HotspotList>(util::HotspotList{a, b}));
    inventario::addItem(item("phone"), true);
    ASSERT_TRUE(p.dragItemTo("phone", engine::Point{200 + c.x, cy + c.y}));
    EXPECT_EQ(usesA, c.expectFirst) << c.what;
    EXPECT_EQ(usesB, c.expectSecond) << c.what;
    EXPECT_EQ(p.inventoryNames(), Names{"phone"});  // neither answered true
}

INSTANTIATE_TEST_SUITE_P(
    Inventario, DropTargetTest,
    ::testing::Values(DropCase{"where both overlap", 10, 0, 0.5, false, 1, 0},
                      DropCase{"a disabled target still takes items", 10, 0, 0.5, true, 1, 0},
                      DropCase{"past the first's grown half width", 25, 0, 0.5, false, 0, 1},
                      DropCase{"just inside the grown half width", 24.5, 0, 0.5, false, 1, 0},
                      DropCase{"below a centred box", 0, 30, 0.5, false, 0, 0},
                      DropCase{"a box hanging from its top reaches twice as far", 0, 45, 0.0, false, 1, 0},
                      DropCase{"and twice as far above", 0, -45, 0.0, false, 1, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(InventarioTest, AUseThatGivesAnotherItemKeepsItAndUsesUpTheDraggedOne) {
    enterCellar();
    auto calendar = hotspot("calendar");
    calendar->useWith = [](const util::InventarioItem& it, util::Hotspot&) {
        if (it.name != "phone") return false;
        inventario::addItem(util::InventarioItem{"lampada2", 1386});
        return true;
    };
    inventario::addItem(item("phone"), true);
    inventario::addItem(item("paper"), true);
    ASSERT_TRUE(p.dragItemTo("phone", calendar));
    EXPECT_EQ(p.inventoryNames(), (Names{"paper", "lampada2"}));
    EXPECT_EQ(inventario::itemNames(), (Names{"paper", "lampada2"}));
}

// ---- The panel and the button ------------------------------------------------------------------------

TEST_F(InventarioTest, ThePanelWaitsForTheLineOnTheBoardToGo) {
    enterCellar();
    inventario::addItem(item("phone"), true);
    storyboard::chat(47);
    g.advance();
    EXPECT_FALSE(p.openInventory());
    EXPECT_EQ(storyboard::tastoInventario()->sequence(), "disabled");
    storyboard::clean();
    EXPECT_TRUE(p.openInventory());
    EXPECT_EQ(storyboard::tastoInventario()->sequence(), "on");
    EXPECT_FALSE(storyboard::alertEnabled);  // no hotspot is focused while it is open
    EXPECT_EQ(shownNames(), Names{"phone"});
    // The button again closes it; the action button comes back.
    EXPECT_FALSE(p.openInventory());
    EXPECT_TRUE(storyboard::alertEnabled);
    EXPECT_TRUE(inventario::shownItems().empty());
}

TEST_F(InventarioTest, ATapOnTheBackdropClosesThePanel) {
    enterCellar();
    ASSERT_TRUE(p.openInventory());
    g.tap(g.eng().centerX() + 200, g.eng().centerY() - 90);
    EXPECT_FALSE(inventario::opened());
}

TEST_F(InventarioTest, WithAPopupPuzzleOpenTheButtonOnlyCloses) {
    enterCellar();
    util::isInPopupGameMode = false;
    EXPECT_FALSE(p.openInventory());
    util::isInPopupGameMode = true;
    EXPECT_TRUE(p.openInventory());
}

TEST_F(InventarioTest, AnUnhookedButtonOpensNothing) {
    enterCellar();
    inventario::disableButton();
    EXPECT_FALSE(p.openInventory());
    EXPECT_EQ(storyboard::tastoInventario()->sequence(), "disabled");
    inventario::enableButton();
    inventario::enableButton();  // once hooked, hooking again changes nothing
    EXPECT_TRUE(p.openInventory());
    EXPECT_FALSE(p.openInventory());
}

TEST_F(InventarioTest, ALongListShowsEveryItemPageByPage) {
    enterCellar();
    const Names all = {"phone",        "paper",     "lampada2",  "calendario", "schedario", "pianta1",
                       "pianta2",      "pianta3",   "sediaUfficio", "appendino", "scrivania", "ciuffo"};
    for (const auto& n : all) inventario::addItem(item(n), true);
    ASSERT_TRUE(p.openInventory());
    EXPECT_EQ(inventario::pageCount(), 2);
    Names seen = shownNames();
    EXPECT_EQ(seen.size(), 9u);
    const double W = g.eng().contentWidth();
    for (const auto& sh : inventario::shownItems()) EXPECT_LT(sh.picture->x, W - 45) << sh.item.name;
    EXPECT_EQ(g.find("inventarioPrev"), nullptr);
    ASSERT_TRUE(g.tap("inventarioNext"));
    EXPECT_TRUE(inventario::opened());
    for (const auto& n : shownNames()) seen.push_back(n);
    EXPECT_EQ(seen, all);
    // The last item can be used from its page.
    ASSERT_TRUE(p.dragItemTo("ciuffo", hotspot("cabinet")));
    EXPECT_EQ(p.inventoryNames().size(), 12u);

    // Ten items still lie in one row, as before.
    inventario::removeItemFromInventarioByName("ciuffo");
    inventario::removeItemFromInventarioByName("scrivania");
    ASSERT_TRUE(p.openInventory());
    EXPECT_EQ(inventario::pageCount(), 1);
    EXPECT_EQ(shownNames().size(), 10u);
    EXPECT_NEAR(inventario::shownItems().back().picture->x, 75 + 9 * W / 11, 1e-9);
}

// ---- Losing items --------------------------------------------------------------------------------------

TEST_F(InventarioTest, RemovingByNameChangesTheListInMemoryAndTheFileTogether) {
    enterCellar();
    inventario::removeItemFromInventarioByName("phone");  // no file yet: nothing is written
    EXPECT_FALSE(shelltest::fileExists(g, util::kInventarioFile));
    inventario::addItem(item("phone"), true);
    inventario::addItem(item("paper"), true);
    // A story step takes the paper away while the phone is used on the calendar: the phone's use
    // writes the list in memory, which must not bring the paper back.
    hotspot("calendar")->useWith = [](const util::InventarioItem& it, util::Hotspot&) {
        inventario::removeItemFromInventarioByName("paper");
        return it.name == "phone";
    };
    ASSERT_TRUE(p.dragItemTo("phone", hotspot("calendar")));
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_TRUE(inventario::items().empty());

    inventario::addItem(item("lampada2"), true);
    inventario::removeItemFromInventarioByName("lampada2");
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_TRUE(inventario::items().empty());
    inventario::addItem(item("phone"), true);
    inventario::renewInventario();
    EXPECT_EQ(util::loadTable(util::kInventarioFile), nlohmann::json::array());
    EXPECT_TRUE(inventario::items().empty());
}

TEST_F(InventarioTest, AnEpisodeKeepsItsItemsApart) {
    enterCellar();
    inventario::addItem(item("phone"), true);
    util::isOnExtra = true;
    inventario::addItem(item("paper"), true);
    EXPECT_EQ(inventario::currentFile(), util::kExtraInventarioFile);
    EXPECT_EQ(p.inventoryNames(), Names{"paper"});
    util::isOnExtra = false;
    EXPECT_EQ(p.inventoryNames(), Names{"phone"});
    ASSERT_TRUE(p.openInventory());
    EXPECT_EQ(shownNames(), Names{"phone"});
}

// An item's name picks its picture: names in the stored lists that would lead out of the pictures'
// folder are dropped, each with one console line, and the other items stay.
TEST_F(InventarioTest, ItemNamesFromTheFilesThatLeadOutOfThePicturesAreDropped) {
    enterCellar();
    const nlohmann::json stored = nlohmann::json::array(
        {{{"name", "phone"}, {"description", 60}}, {{"name", "../../x"}}, {{"name", "sub/dir"}},
         {{"name", "back\\slash"}}, {{"name", ".."}}, {{"name", "paper"}}});
    for (const char* file : {util::kInventarioFile, util::kExtraInventarioFile}) {
        SCOPED_TRACE(file);
        util::isOnExtra = std::string(file) == util::kExtraInventarioFile;
        ASSERT_TRUE(util::saveTable(stored, file));
        inventario::loadItems();
        EXPECT_EQ(inventario::itemNames(), (Names{"phone", "paper"}));
        EXPECT_TRUE(inventario::hasItem("phone"));
        EXPECT_FALSE(inventario::hasItem("../../x"));
        ASSERT_TRUE(p.openInventory());  // the file is read again
        EXPECT_EQ(shownNames(), (Names{"phone", "paper"}));
        for (const auto& asset : g.missingAssets()) EXPECT_EQ(asset.find(".."), std::string::npos) << asset;
        for (const char* bad : {"../../x", "sub/dir", "back\\slash", ".."})
            EXPECT_EQ(shelltest::consoleCount(g, "Inventory: the item \"" + std::string(bad) + "\" in " + file +
                                                      " is no item's name; dropped"),
                      1)
                << bad;
        inventario::hide();
    }
    util::isOnExtra = false;
}

// The disk refuses every write of the inventory file; the old file stays readable.
void failInventoryWrites(harness::Game& g, bool fail) {
    if (fail)
        g.eng().files().failWrite = [](const std::filesystem::path& path) {
            return path.filename() == util::kInventarioFile;
        };
    else
        g.eng().files().failWrite = nullptr;
}

TEST_F(InventarioTest, AChangeThatCannotBeWrittenIsKeptAndWrittenLater) {
    enterCellar();
    inventario::addItem(item("paper"), true);
    failInventoryWrites(g, true);

    ASSERT_TRUE(look("phone"));
    ASSERT_TRUE(p.nextLine());  // taken
    EXPECT_TRUE(g.consoleHas("File error"));
    EXPECT_TRUE(inventario::hasUnsavedChanges());
    EXPECT_EQ(p.inventoryNames(), Names{"paper"});  // the file still holds the old list
    // The player holds it; the room does not yet count it as taken, so it cannot be lost.
    EXPECT_EQ(inventario::itemNames(), (Names{"paper", "phone"}));
    EXPECT_TRUE(p.savedVar("phoneTaken").is_null());
    ASSERT_TRUE(p.openInventory());  // the panel shows what the player holds, not the old file
    EXPECT_EQ(shownNames(), (Names{"paper", "phone"}));
    ASSERT_FALSE(p.openInventory());

    // The disk is back: the next change writes the whole list and marks the phone taken.
    failInventoryWrites(g, false);
    inventario::addItem(item("lampada2"), true);
    EXPECT_FALSE(inventario::hasUnsavedChanges());
    EXPECT_EQ(p.inventoryNames(), (Names{"paper", "phone", "lampada2"}));
    EXPECT_EQ(p.savedVar("phoneTaken"), true);
}

TEST_F(InventarioTest, AnItemUsedUpWhileTheFileCannotBeWrittenStaysUsedUp) {
    enterCellar();
    inventario::addItem(item("phone"), true);
    inventario::addItem(item("paper"), true);
    failInventoryWrites(g, true);
    ASSERT_TRUE(p.dragItemTo("phone", hotspot("calendar")));
    EXPECT_TRUE(inventario::hasUnsavedChanges());
    ASSERT_TRUE(p.openInventory());
    EXPECT_EQ(shownNames(), Names{"paper"});
    ASSERT_FALSE(p.openInventory());
    failInventoryWrites(g, false);
    ASSERT_TRUE(p.openInventory());  // reading the list first writes what waited
    EXPECT_FALSE(inventario::hasUnsavedChanges());
    EXPECT_EQ(p.inventoryNames(), Names{"paper"});
}

// ---- The teardown ----------------------------------------------------------------------------------------

TEST_F(InventarioTest, TheTeardownEmptiesTheRoomsListInPlaceAndUnhooksTheButton) {
    enterCellar();
    util::HotspotListPtr list = cellar()->hotspotList();
    ASSERT_FALSE(list->empty());
    storyboard::buttonsBgAlpha = 0;
    ASSERT_TRUE(p.openInventory());
    inventario::destroy();
    EXPECT_TRUE(list->empty());
    EXPECT_FALSE(inventario::opened());
    EXPECT_FALSE(inventario::inventarioEnabled());
    EXPECT_EQ(storyboard::buttonsBgAlpha, 1);
    EXPECT_FALSE(storyboard::alertEnabled);
    EXPECT_FALSE(walker::canWalk);
    EXPECT_FALSE(p.openInventory());
}

}  // namespace
}  // namespace roomtest
