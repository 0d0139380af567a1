// Hotspots: the focus search a room runs every frame, the drop test of dragged items, smart items
// with their saved state, locked doors, the used-question map and shared lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/texture.h"
#include "shell/util_hotspots.h"
#include "shell_test_util.h"
#include "world_test_util.h"

using worldtest::RoomTest;

namespace {

// The three fields of the dialogue box that the search uses.
struct Box {
    // Either flag can veto the focus by itself: the search needs alertEnabled true and focusOff
    // false, which is how a new box starts.
    bool alertEnabled = true;
    bool focusOff = false;
    util::HotspotPtr focusedItem;
};

// Fixture for the search. A test places spots, calls runSearch once, then moves the hero or
// changes a flag and advances a frame; found and box.focusedItem then hold the outcome of that
// frame. Nothing is re-evaluated between the change and the next advance.
class HotspotTest : public RoomTest {
protected:
    // The hero starts at x 100, where several tests put their first spot, so moving him is
    // optional there. His y of 230 is the base of the icon height checked further down.
    HotspotTest() {
        hero = engine::newRect(room.get(), 100, 230, 30, 80);
        hero->name = "hero";
        alert = util::getAlert(room);
    }
    // A room's per-frame handler: the search, every frame.
    void runSearch() {
        // The listener reads list, hero and box through this on every frame, so spots added,
        // removed or disabled after this call still count. Until the first advance, found keeps
        // its initial false.
        g.eng().addFrameListener([this] { found = util::searchItems(list, alert, hero, box); });
    }
    // Each spot gets the same index 1, so tests tell spots apart by the returned pointer and not
    // by the comment they carry.
    util::HotspotPtr spotAt(double x) {
        auto r = engine::newRect(room.get(), x, 200, 20, 20);
        return util::addDetectableItem(list, r, 1);
    }

    util::HotspotList list;
    Box box;
    std::shared_ptr<engine::RectObject> hero;
    std::shared_ptr<engine::ImageObject> alert;
    bool found = false;
};

}  // namespace

// ---- The focus search -------------------------------------------------------------------------------

TEST_F(HotspotTest, TheAlertIconIsTransparentAndKeepsItsLightInTheDark) {
    EXPECT_EQ(alert->texture()->path(), "img/alert.png");
    EXPECT_FALSE(alert->texture()->isMissing());
    EXPECT_DOUBLE_EQ(alert->alpha, 0);
    EXPECT_TRUE(alert->data.value("noDark", false));
    EXPECT_EQ(alert->parent(), room.get());
}

TEST_F(HotspotTest, AHotspotIsInReachOnlyStrictlyWithinTenUnits) {
    auto h = spotAt(100);
    runSearch();
    // All rows run through one live search. The first three keep the focus, so the fourth also
    // proves that a focus already held is dropped: at 109.9 the distance is 9.9 and counts, at 110
    // it is exactly 10 and does not.
    const struct {
        double heroX;
        bool inReach;
    } cases[] = {{100, true}, {109.9, true}, {90.1, true}, {110, false}, {90, false}, {130, false}};
    for (const auto& c : cases) {
        hero->x = c.heroX;
        g.advance(1);
        EXPECT_EQ(found, c.inReach) << "hero at " << c.heroX;
        EXPECT_EQ(box.focusedItem, c.inReach ? h : nullptr) << "hero at " << c.heroX;
    }
}

TEST_F(HotspotTest, TheIconStandsAboveTheHeroInFrontAndHidesAtTheBack) {
    spotAt(100);
    // This rectangle joins the room after the icon, so the icon can be the last child, drawn over
    // the rest, only if the search moves it there when it shows.
    auto front = engine::newRect(room.get(), 0, 0, 5, 5);
    runSearch();
    hero->x = 104;
    g.advance(1);
    EXPECT_DOUBLE_EQ(alert->x, 104);
    // 230 is the hero's y from the fixture; the icon sits 50 units above it and takes his x, not
    // the x of the spot at 100.
    EXPECT_DOUBLE_EQ(alert->y, 230 - 50);
    EXPECT_DOUBLE_EQ(alert->alpha, 1);
    EXPECT_EQ(room->children().back(), alert);
    hero->x = 300;
    g.advance(1);
    EXPECT_DOUBLE_EQ(alert->alpha, 0);
    // Hiding does two things: alpha drops to 0 and the icon becomes the first child, behind
    // everything else in the room.
    EXPECT_EQ(room->children().front(), alert);
    EXPECT_FALSE(found);
}

TEST_F(HotspotTest, TiesGoToListOrderAndADisabledHotspotLetsTheNextOneWin) {
    auto first = spotAt(100);
    auto second = spotAt(105);
    runSearch();
    // At 102 the hero is 2 units from the first spot and 3 from the second, so both are in reach
    // and each disabled flag decides who is left. A disabled spot stays in the list and is skipped
    // on the next frame.
    hero->x = 102;
    g.advance(1);
    EXPECT_EQ(box.focusedItem, first);
    first->disabled = true;
    g.advance(1);
    EXPECT_EQ(box.focusedItem, second);
    second->disabled = true;
    g.advance(1);
    EXPECT_EQ(box.focusedItem, nullptr);
}

TEST_F(HotspotTest, RemovedObjectsAndEmptySlotsArePassedOverAndPlainRecordsCount) {
    auto gone = spotAt(100);
    list.push_back(nullptr);  // an empty slot
    auto exit = util::addDetectableItem(list, util::makeHotspot(103.0), std::nullopt, {}, [](util::Hotspot&) {});
    runSearch();
    // At 101 the hero is 1 unit from the rectangle and 2 from the plain record at 103. Once the
    // rectangle is gone, the search has to step over its dead entry and then the null slot to get
    // to the record.
    hero->x = 101;
    g.advance(1);
    EXPECT_EQ(box.focusedItem, gone);
    gone->obj->removeSelf();
    g.advance(1);
    EXPECT_EQ(box.focusedItem, exit) << "a hotspot after an empty slot is still found";
    EXPECT_FALSE(gone->x().has_value()) << "a removed object has no x";

    auto noX = std::make_shared<util::Hotspot>();
    // Put at the front so the search meets it before the exit; at the back it would prove nothing,
    // because the exit would already have won.
    list.insert(list.begin(), noX);
    g.advance(1);
    EXPECT_EQ(box.focusedItem, exit) << "a record without x is never focused";
}

TEST_F(HotspotTest, NothingIsFocusedWhileTheBoxSaysNo) {
    spotAt(100);
    runSearch();
    hero->x = 100;
    g.advance(1);
    ASSERT_TRUE(box.focusedItem);
    // Setting the flag changes nothing until the next frame, which then clears the existing focus
    // and hides the icon as well, although the hero has not moved.
    box.focusOff = true;  // an entrance
    g.advance(1);
    EXPECT_FALSE(found);
    EXPECT_EQ(box.focusedItem, nullptr);
    EXPECT_DOUBLE_EQ(alert->alpha, 0);
    box.focusOff = false;
    box.alertEnabled = false;
    g.advance(1);
    EXPECT_EQ(box.focusedItem, nullptr);
    box.alertEnabled = true;
    g.advance(1);
    EXPECT_TRUE(box.focusedItem);
}

TEST_F(HotspotTest, WithoutItsIconTheSearchDoesNothingAtAll) {
    auto h = spotAt(100);
    runSearch();
    hero->x = 100;
    g.advance(1);
    ASSERT_EQ(box.focusedItem, h);
    // The icon acts as a precondition of the search. With it removed, the call returns false
    // before touching the box, so the old focus survives even though the hero is now 200 units
    // away. A false result therefore does not imply an empty focusedItem.
    alert->removeSelf();
    hero->x = 300;
    g.advance(1);
    EXPECT_FALSE(found);
    EXPECT_EQ(box.focusedItem, h) << "focusedItem is not touched";
    EXPECT_FALSE(util::searchItems(list, nullptr, hero, box));
    EXPECT_EQ(box.focusedItem, h);
}

// ---- Registering ------------------------------------------------------------------------------------

TEST_F(HotspotTest, RegisteringSetsWhatIsGivenAndClearsTheRest) {
    auto r = engine::newRect(room.get(), 10, 10, 5, 5);
    auto h = util::makeHotspot(r);
    h->index = 77;
    // Set before registering to show the order that matters: registering overwrites the callbacks,
    // so a sound given to a hotspot beforehand is lost and has to be assigned after the call. The
    // index is the exception and survives when none is passed.
    h->makeSound = [] {};
    util::addDetectableItem(list, h, std::nullopt, [](util::Hotspot&) {});
    EXPECT_EQ(h->index, 77) << "no index given: its own stays";
    EXPECT_TRUE(h->action);
    EXPECT_FALSE(h->changeScene);
    EXPECT_FALSE(h->makeSound) << "cleared when not given";
    util::addDetectableItem(list, h, 12);
    EXPECT_EQ(h->index, 12);
    EXPECT_FALSE(h->action);
    ASSERT_EQ(list.size(), 2u) << "a second call lists it twice";
    EXPECT_EQ(list[0], list[1]);
}

TEST_F(HotspotTest, AnObjectRegisteredAgainKeepsOneHotspotThatSaysTheNewComment) {
    auto door = engine::newRect(room.get(), 100, 200, 20, 20);
    int opened = 0;
    auto first = util::addDetectableItem(list, door, 56, [&](util::Hotspot&) { ++opened; });
    // This field is not a parameter of the registering call, so the second registration has no
    // value to replace it with and leaves it alone.
    first->detectableSurfaceIncreasedOf = 4;
    // Later the room gives the same object a new comment and no action.
    auto second = util::addDetectableItem(list, door, 57);
    ASSERT_EQ(list.size(), 2u) << "listed twice";
    EXPECT_EQ(second, first) << "the object keeps its one hotspot";
    EXPECT_EQ(list[0], list[1]);
    EXPECT_EQ(first->index, 57);
    EXPECT_FALSE(first->action) << "the fields not given are cleared";
    EXPECT_EQ(first->detectableSurfaceIncreasedOf, 4) << "what the room set on it stays";

    runSearch();
    // The hero has stood at 100 since the fixture, right on the door, so one frame is enough to
    // focus it. Both list entries point to the same hotspot, hence the old entry at the front
    // already gives comment 57.
    g.advance();
    ASSERT_TRUE(box.focusedItem);
    EXPECT_EQ(box.focusedItem->index, 57) << "the first entry in the list is the re-registered one";

    // Another object, and the same object in another room's list, get hotspots of their own.
    auto other = util::addDetectableItem(list, engine::newRect(room.get(), 300, 200, 20, 20), 58);
    EXPECT_NE(other, first);
    // The reuse is looked up within the list that is passed in. The door is unknown to this one,
    // so it gets a fresh hotspot with 59, and the one in the first list keeps 57.
    util::HotspotList elsewhere;
    EXPECT_NE(util::addDetectableItem(elsewhere, door, 59), first);
    EXPECT_EQ(first->index, 57);
}

TEST_F(HotspotTest, EmptyingASharedListEmptiesItForEveryHolder) {
    auto shared = std::make_shared<util::HotspotList>();
    // A second owner of the same list, not a copy. The list has to be cleared in place; giving one
    // holder a new list would leave the other with the old entries.
    auto inventorysView = shared;
    util::addDetectableItem(*shared, util::makeHotspot(10.0));
    util::addDetectableItem(*shared, util::makeHotspot(20.0));
    util::emptyTable(*shared);
    EXPECT_TRUE(inventorysView->empty());

    // The JSON form must stay an array once emptied, not turn into null, so both the type and the
    // size are checked.
    nlohmann::json names = {"a", "b"};
    util::emptyTable(names);
    EXPECT_TRUE(names.is_array());
    EXPECT_TRUE(names.empty());
}

// ---- The drop test ----------------------------------------------------------------------------------

namespace {

// Builds a drop target without listing it; each test assembles its own list. Having a useWith at
// all is what makes a hotspot eligible, and the search is given a point but no item, so it cannot
// call it and the returned true plays no part.
util::HotspotPtr target(engine::Group* parent, double x, double y, double w, double h, double grow = 0, double anchorY = 0.5) {
    auto r = engine::newRect(parent, x, y, w, h);
    r->anchorY = anchorY;
    auto spot = util::makeHotspot(r);
    spot->detectableSurfaceIncreasedOf = grow;
    spot->useWith = [](const util::InventarioItem&, util::Hotspot&) { return true; };
    return spot;
}

}  // namespace

TEST_F(HotspotTest, TheDropBoxGrowsAndDoublesItsHalfHeightForAnObjectHungFromItsTop) {
    struct Case {
        std::string what;
        // dx and dy are offsets from the target's own x and y. The half size is half the side plus
        // grow, compared strictly: 40 / 2 + 10 = 30, so 29.9 hits and 30 misses.
        double w, h, grow, anchorY, dx, dy;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"centre", 40, 40, 0, 0.5, 0, 0, true},
        {"inside the width", 40, 40, 0, 0.5, 19.9, 0, true},
        {"on the edge is outside", 40, 40, 0, 0.5, 20, 0, false},
        {"grown sideways", 40, 40, 10, 0.5, 29.9, 0, true},
        {"grown, past it", 40, 40, 10, 0.5, 30, 0, false},
        {"grown upwards", 40, 40, 10, 0.5, 0, -29.9, true},
        // Hung from its top, height 40, grown by 10: (20 + 10) x 2 = 60 above and below its y.
        {"top-anchored below", 40, 40, 10, 0, 0, 59.9, true},
        {"top-anchored above", 40, 40, 10, 0, 0, -59.9, true},
        {"top-anchored past", 40, 40, 10, 0, 0, 60, false},
        {"bottom-anchored is not doubled", 40, 40, 10, 1, 0, 30, false},
    };
    // A new list for each row, because every target stands at the same place and an earlier one
    // left in the list would win over the one being tested.
    for (const auto& c : cases) {
        util::HotspotList l{target(room.get(), 200, 150, c.w, c.h, c.grow, c.anchorY)};
        EXPECT_EQ(util::findDropTarget(l, 200 + c.dx, 150 + c.dy) != nullptr, c.hit) << c.what;
    }
}

TEST_F(HotspotTest, TheFirstDropTargetInListOrderWinsAndOnlyTargetsThatTakeItemsCount) {
    auto noUse = target(room.get(), 200, 150, 40, 40);
    noUse->useWith = nullptr;
    auto plain = util::makeHotspot(200.0, 150.0);  // a point without a box
    plain->useWith = [](const util::InventarioItem&, util::Hotspot&) { return true; };
    auto first = target(room.get(), 205, 150, 40, 40);
    auto second = target(room.get(), 200, 150, 40, 40);
    // The drop at 200, 150 lies on all four hotspots. The first two fail for lack of a useWith and
    // of a box; of the others, the one at 205 is 5 units off centre and still beats the centred
    // one after it, so nearness does not count.
    util::HotspotList l{noUse, nullptr, plain, first, second};
    EXPECT_EQ(util::findDropTarget(l, 200, 150), first);
    first->disabled = true;
    EXPECT_EQ(util::findDropTarget(l, 200, 150), first) << "disabled does not matter to a drop";
    first->obj->removeSelf();
    EXPECT_EQ(util::findDropTarget(l, 200, 150), second) << "a removed object is no target";
    EXPECT_EQ(util::findDropTarget(l, 400, 150), nullptr);

    // A plain record with a box (a beam 40 wide and 200 high) takes items.
    auto beam = util::makeHotspot(300.0, 150.0);
    // Without an object, these two fields supply the box. The drop at 310, 240 is 10 from the
    // centre sideways, under 20, and 90 down, under 100.
    beam->plainWidth = 40;
    beam->plainHeight = 200;
    beam->useWith = plain->useWith;
    l.push_back(beam);
    EXPECT_EQ(util::findDropTarget(l, 310, 240), beam);
}

// ---- Smart items ------------------------------------------------------------------------------------

namespace {

// Fixture for items whose state is a number kept under the key lampState. said logs, in one
// sequence, the text ids spoken and the state changes as negative numbers, so a test can check
// their order: 610, -2, 611 means a comment, the change to state 2, then another comment.
class SmartItemTest : public HotspotTest {
protected:
    // A new game is started first, so there is a saved game for the state to be written to and
    // each test begins without a lampState.
    SmartItemTest() { util::newGame(); }

    // Every item made here shares the same key, so calling it twice in a test plays a second
    // visit: the later item starts from whatever state the earlier one reached. The lamp's three
    // frames exist whatever sequences are passed; those choose which ones the states show.
    util::HotspotPtr make(std::vector<int> indexes, std::vector<std::string> sequences, std::vector<util::Reaction> reactions,
                          std::optional<int> defaultMsg = {}, int deleteAt = -1) {
        // A lamp of three frames: "off", "on" and "broken".
        std::vector<engine::Sequence> seqs;
        int frame = 1;
        for (const auto& n : {"off", "on", "broken"}) {
            engine::Sequence s;
            s.name = n;
            s.frames = {frame++};
            seqs.push_back(s);
        }
        auto sheet = engine::ImageSheet::load("img/door.png", engine::SheetOptions{70, 110, 3, 0, 140, 220});
        auto lamp = engine::newSprite(room.get(), sheet, seqs);
        lamp->x = 300;
        lamp->y = 200;
        return util::createSmartItem(deleteAt, [this](int id) { said.push_back(id); }, list, util::makeHotspot(lamp),
                                     std::move(indexes), {}, {},
                                     [this](int state, const util::InventarioItem& item) {
                                         said.push_back(-state);  // the state change, told apart from texts
                                         doneItems.push_back(item.name);
                                     },
                                     "lampState", std::move(sequences), std::move(reactions), defaultMsg);
    }
    // Reactions are matched on the name, so the other fields can keep their defaults.
    static util::InventarioItem item(const std::string& name) {
        util::InventarioItem i;
        i.name = name;
        return i;
    }

    std::vector<int> said;
    std::vector<std::string> doneItems;
};

}  // namespace

TEST_F(SmartItemTest, OnAFreshGameTheStateOneIsSavedAtOnce) {
    // Counted after the fixture has started its game, so the difference of one belongs to the item
    // alone.
    const long before = shelltest::saves(g, "gameFile.txt");
    auto s = make({421, 422}, {}, {});
    EXPECT_EQ(util::getVar("lampState"), 1);
    EXPECT_EQ(shelltest::saves(g, "gameFile.txt"), before + 1);
    EXPECT_EQ(shelltest::stored(g, "gameFile.txt")["lampState"], 1);
    make({421, 422}, {}, {});
    EXPECT_EQ(shelltest::saves(g, "gameFile.txt"), before + 1) << "a saved state is only read";
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(s->isSmart);
    EXPECT_TRUE(s->useWith);
}

TEST_F(SmartItemTest, WithoutSequencesTwoStatesCommentsAndDone) {
    // A reaction holds the item's name, whether a match advances the state, the text id to say and
    // an extra call-back. This one advances, so using the item moves the state from 1 to 2.
    const std::vector<util::Reaction> r = {{"cavo", true, 0, {}}};
    auto s = make({421, 422}, {}, r);
    EXPECT_EQ(s->index, 421);
    EXPECT_FALSE(s->done);
    EXPECT_FALSE(s->makeSound) << "a room sets it after the call";

    // Confirms that creating the item also put it in the list as a drop target, which is how a
    // dragged item reaches its useWith.
    ASSERT_TRUE(util::findDropTarget(list, 300, s->obj->y));
    EXPECT_TRUE(s->useWith(item("cavo"), *s)) << "the item is used up";
    EXPECT_EQ(util::getVar("lampState"), 2);
    EXPECT_EQ(shelltest::stored(g, "gameFile.txt")["lampState"], 2);
    EXPECT_TRUE(s->done);
    // States count from 1 and comments from 0: state 2 takes the second entry, 422.
    EXPECT_EQ(s->index, 422);
    EXPECT_EQ(doneItems, std::vector<std::string>{"cavo"});

    // The next visit.
    room->removeSelf();
    list.clear();
    room = engine::newGroup();
    // Room, list and lamp are new; the stored state 2 is all that carries over, and it alone
    // selects the second comment and sets done without any item being used.
    auto again = make({421, 422}, {}, r);
    EXPECT_EQ(again->index, 422);
    EXPECT_TRUE(again->done);
}

TEST_F(SmartItemTest, SequencesFollowTheState) {
    const std::vector<util::Reaction> r = {{"lampadina", true, 0, {}}};
    auto s = make({500, 501}, {"off", "on"}, r);
    auto sp = s->as<engine::SpriteObject>();
    EXPECT_EQ(sp->sequence(), "off");
    EXPECT_TRUE(sp->isPlaying());
    EXPECT_FALSE(s->done);
    // State n shows the nth sequence, so moving from 1 to 2 switches from "off" to "on" and starts
    // it. With two sequences, 2 is also the last state and sets done.
    EXPECT_TRUE(s->useWith(item("lampadina"), *s));
    EXPECT_EQ(sp->sequence(), "on");
    EXPECT_TRUE(sp->isPlaying());
    EXPECT_EQ(util::getVar("lampState"), 2);
    EXPECT_TRUE(s->done) << "its last state reached";

    list.clear();
    auto again = make({500, 501}, {"off", "on"}, r);
    EXPECT_EQ(again->as<engine::SpriteObject>()->sequence(), "on");
    EXPECT_TRUE(again->done);

    // Past the last sequence: no sequence, done.
    EXPECT_TRUE(again->useWith(item("lampadina"), *again));
    // The state is not capped by the number of sequences: another use still adds one and saves 3.
    // The sprite and the comment simply keep their last values.
    EXPECT_EQ(util::getVar("lampState"), 3);
    EXPECT_EQ(again->as<engine::SpriteObject>()->sequence(), "on");
    EXPECT_TRUE(again->done);
    EXPECT_EQ(again->index, 501) << "no comment for state 3: the index stays";
}

TEST_F(SmartItemTest, EveryMatchingReactionRunsInOrderAfterTheStateChange) {
    std::vector<std::string> sounds;
    // Two reactions share one item and differ in the flag. The first speaks 610 and leaves the
    // state; the second advances it before speaking 611. One advancing match is enough for useWith
    // to return true.
    const std::vector<util::Reaction> r = {
        {"chiave", false, 610, [&] { sounds.push_back("first"); }},
        {"martello", true, 620, {}},
        {"chiave", true, 611, [&] { sounds.push_back("second"); }},
    };
    auto s = make({600, 601, 602}, {}, r);
    EXPECT_TRUE(s->useWith(item("chiave"), *s));
    EXPECT_EQ(util::getVar("lampState"), 2) << "the state changes once";
    EXPECT_EQ(said, (std::vector<int>{610, -2, 611})) << "the change and its call-back come before the comment";
    EXPECT_EQ(sounds, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(s->index, 601);
}

TEST_F(SmartItemTest, AReactionThatKeepsTheStateLeavesTheItemAndAnUnknownItemGetsTheDefaultReply) {
    const std::vector<util::Reaction> r = {{"foglio", false, 700, {}}};
    auto s = make({421, 422}, {}, r);
    // The return value tells the caller whether the item is consumed; false leaves it with the
    // player. The log holds just 700, with no negative number, so the state call-back did not run
    // either.
    EXPECT_FALSE(s->useWith(item("foglio"), *s));
    EXPECT_EQ(said, std::vector<int>{700});
    EXPECT_EQ(util::getVar("lampState"), 1);

    said.clear();
    EXPECT_FALSE(s->useWith(item("sasso"), *s));
    // No reaction matches, so the built-in reply is said. Passing a value as the last setting, 154
    // below, replaces it for that item.
    EXPECT_EQ(said, std::vector<int>{155});
    EXPECT_EQ(s->defaultMsg, 155);

    list.clear();
    auto own = make({421, 422}, {}, r, 154);
    said.clear();
    EXPECT_FALSE(own->useWith(item("sasso"), *own));
    EXPECT_EQ(said, std::vector<int>{154});
}

TEST_F(SmartItemTest, ThePastDeleteStateLeavesTheItemOutAndReachingItTakesItOut) {
    // The delete state is 2. A stored 3 lies past it, so the item is taken out while being built:
    // its object is removed and the list stays empty, but the caller still gets a valid pointer.
    util::setVar("lampState", 3);
    auto gone = make({1, 2, 3}, {}, {}, {}, 2);
    EXPECT_TRUE(gone->obj->isRemoved());
    EXPECT_TRUE(list.empty());

    util::setVar("lampState", 1);
    std::vector<util::HotspotPtr> removed;
    util::removeSceneItemHook = [&](const util::HotspotPtr& h, bool keepPicture) {
        EXPECT_FALSE(keepPicture);
        removed.push_back(h);
    };
    auto kept = make({1, 2, 3}, {}, {{"x", true, 0, {}}}, {}, 2);
    EXPECT_FALSE(kept->obj->isRemoved());
    EXPECT_TRUE(kept->useWith(item("x"), *kept));
    EXPECT_EQ(removed, std::vector<util::HotspotPtr>{kept});
    // The hook is global and captures the local vector by reference, so it has to be cleared
    // before the test ends.
    util::removeSceneItemHook = nullptr;
}

TEST_F(SmartItemTest, InABonusEpisodeTheStateLivesInTheEpisodeRecord) {
    // This flag sends the state to extraData in place of gameData. It is global, so it is reset at
    // the end to keep later tests on the main game.
    util::isOnExtra = true;
    util::extraData = nlohmann::json::object();
    make({1, 2}, {}, {});
    EXPECT_EQ(util::extraData["lampState"], 1);
    EXPECT_FALSE(util::gameData.contains("lampState"));
    util::isOnExtra = false;
}

// ---- Locked doors -----------------------------------------------------------------------------------

TEST_F(HotspotTest, ALockedDoorStandsTenUnitsAboveTheFloorGreyedWithTheLockedComment) {
    auto door = util::createClosedDoor(bg, 420, &list, room);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], door);
    auto sp = door->as<engine::SpriteObject>();
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->sheet()->texture()->path(), "img/door.png");
    EXPECT_EQ(sp->sheet()->options().frameWidth, 70);
    EXPECT_EQ(sp->sheet()->options().frameHeight, 110);
    EXPECT_EQ(sp->parent(), room.get());
    EXPECT_DOUBLE_EQ(sp->x, 420);
    // The frame is 110 high, so y + 55 is the door's bottom edge; it must lie 10 above the floor
    // line at bg->y + 160.
    EXPECT_DOUBLE_EQ(sp->y + 55, bg->y + 160 - 10);
    EXPECT_EQ(sp->fill, (engine::Color{0.5, 0.5, 0.5, 1}));
    EXPECT_EQ(door->index, 56);
    EXPECT_FALSE(door->action || door->changeScene || door->makeSound);
    EXPECT_EQ(sp->sequence(), "walk");
    EXPECT_EQ(sp->currentSequence().frames, (std::vector<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(sp->currentSequence().time, 1000);
    EXPECT_EQ(sp->currentSequence().loopCount, 1);
    EXPECT_FALSE(sp->isPlaying()) << "the room plays it to open the door";

    // A null list is allowed: the door is built with its comment but registered nowhere, so the
    // search cannot find it.
    auto unlisted = util::createClosedDoor(bg, 100, nullptr, room);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(unlisted->index, 56);

    auto skull = util::createClosedDoorFromImage("img/skullDoor.png", bg, 200, &list, room);
    auto img = skull->as<engine::ImageObject>();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->texture()->path(), "img/skullDoor.png");
    EXPECT_FALSE(img->texture()->isMissing());
    EXPECT_EQ(img->parent(), room.get());
    // The same floor rule, worked out from the picture's own height instead of the fixed 110.
    EXPECT_DOUBLE_EQ(img->y + img->height() / 2, bg->y + 160 - 10);
    EXPECT_EQ(skull->index, 56);
    EXPECT_EQ(list.size(), 2u);

    // One unit from the door at 420 and far from the one at 200: a locked door is focused like any
    // other hotspot, though it has no action.
    hero->x = 421;
    runSearch();
    g.advance(1);
    EXPECT_EQ(box.focusedItem, door);
}

// ---- Used choice-menu questions ---------------------------------------------------------------------

TEST_F(HotspotTest, TheUsedQuestionMapIsSavedWithTheGame) {
    // The answer has three values: empty for a question never recorded, true for hidden, false for
    // explicitly shown again.
    EXPECT_FALSE(util::isConversationHidden("Junior-Tommy-12").has_value()) << "no game loaded: nothing, no crash";
    util::hideConversation("Junior-Tommy-12", true);  // no game: nothing is stored
    util::newGame();
    EXPECT_FALSE(util::isConversationHidden("Junior-Tommy-12").has_value());
    util::hideConversation("Junior-Tommy-12", true);
    EXPECT_EQ(util::isConversationHidden("Junior-Tommy-12"), true);
    EXPECT_EQ(shelltest::stored(g, "gameFile.txt")["dialogs"]["Junior-Tommy-12"], true);
    // Showing a question again stores false and does not erase the entry, so it stays distinct
    // from one never touched.
    util::hideConversation("Junior-Tommy-12", false);
    EXPECT_EQ(util::isConversationHidden("Junior-Tommy-12"), false);
    EXPECT_EQ(shelltest::stored(g, "gameFile.txt")["dialogs"]["Junior-Tommy-12"], false);

    // During a bonus episode the map still lives in the main saved game, and is written there.
    util::isOnExtra = true;
    // A key not used before, so finding it in gameFile.txt proves that this call wrote there
    // despite the bonus flag, unlike the state of a smart item.
    util::hideConversation("Junior-Tommy-14", true);
    util::isOnExtra = false;
    EXPECT_EQ(shelltest::stored(g, "gameFile.txt")["dialogs"]["Junior-Tommy-14"], true);
}
