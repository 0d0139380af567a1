// Input routing: topmost first, tap-through, stopping, hit-testable shields, focus, taps after
// their touch, multitouch, keys and the keys that press virtual buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include "tests/harness/harness.h"

using engine::TouchPhase;

namespace {

// Collects what the listeners heard, in order, so that a test can compare the whole sequence at
// once. Listeners keep a reference to it, so no input may be delivered after it goes out of scope.
struct Log {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
};

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    // Reached only for a value outside the four phases; the switch has no default, which lets a
    // compiler warn when a new phase is not handled.
    return "?";
}

// The name and the answer are copied into the listener because it outlives this call; the log is
// shared by reference. Returning true ends the tap there, false lets it go on to what lies below.
void listenTap(const engine::DisplayObjectPtr& o, Log& log, const std::string& name, bool handled) {
    o->addTapListener([&log, name, handled](const engine::TapEvent&) {
        log.add("tap " + name);
        return handled;
    });
}

// Works like listenTap, but puts the phase before the name, so a press on "r" is logged as "began
// r".
void listenTouch(const engine::DisplayObjectPtr& o, Log& log, const std::string& name, bool handled) {
    o->addTouchListener([&log, name, handled](const engine::TouchEvent& e) {
        log.add(std::string(phaseName(e.phase)) + " " + name);
        return handled;
    });
}

TEST(Input, TapGoesTopmostFirstAndStopsWhereItIsHandled) {
    harness::Game g;
    Log log;
    auto bottom = engine::newRect(nullptr, 100, 100, 50, 50);
    auto middle = engine::newRect(nullptr, 100, 100, 50, 50);
    auto top = engine::newRect(nullptr, 100, 100, 50, 50);  // no listener: lets the tap through
    // Later objects lie above earlier ones. The first tap passes top, which has no listener, is
    // seen by middle, which returns false, and ends at bottom. Once top has a listener that
    // returns true, the other two hear nothing.
    listenTap(bottom, log, "bottom", true);
    listenTap(middle, log, "middle", false);  // sees it, lets it go on
    (void)top;
    g.tap(100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tap middle", "tap bottom"}));
    log.lines.clear();
    listenTap(top, log, "top", true);
    g.tap(100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tap top"}));
}

TEST(Input, SeveralListenersOnOneObjectRunNewestFirst) {
    harness::Game g;
    Log log;
    auto r = engine::newRect(nullptr, 100, 100, 50, 50);
    listenTap(r, log, "first", true);
    // The newer listener returns false, and this is what lets the tap go on to the older one.
    listenTap(r, log, "second", false);
    g.tap(100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tap second", "tap first"}));
}

// The first three fields are set on the shield; hit says whether the shield, rather than the
// object below it, should get the tap.
struct VisibilityCase {
    bool visible;
    double alpha;
    bool hitTestable;
    bool hit;
};

class HitRules : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(HitRules, InvisibleOrTransparentObjectsHitOnlyWhenHitTestable) {
    const VisibilityCase& c = GetParam();
    harness::Game g;
    Log log;
    auto below = engine::newRect(nullptr, 100, 100, 50, 50);
    // The object below takes whatever the shield lets through, so each case gives exactly one
    // line, and that line tells where the tap went.
    listenTap(below, log, "below", true);
    auto shield = engine::newRect(nullptr, 100, 100, 300, 300);
    shield->isVisible = c.visible;
    shield->alpha = c.alpha;
    shield->isHitTestable = c.hitTestable;
    listenTap(shield, log, "shield", true);
    g.tap(100, 100);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], c.hit ? "tap shield" : "tap below");
}

// An alpha of 0.01 still hits, while 0 does not unless the object is hit-testable. The same flag
// also makes an object with isVisible off take taps.
INSTANTIATE_TEST_SUITE_P(Cases, HitRules,
                         ::testing::Values(VisibilityCase{true, 1, false, true}, VisibilityCase{true, 0.01, false, true},
                                           VisibilityCase{true, 0, false, false}, VisibilityCase{true, 0, true, true},
                                           VisibilityCase{false, 1, false, false}, VisibilityCase{false, 1, true, true}));

TEST(Input, ChildrenOfAnInvisibleGroupAreNotHit) {
    harness::Game g;
    Log log;
    auto grp = engine::newGroup();
    auto r = engine::newRect(grp.get(), 100, 100, 50, 50);
    listenTap(r, log, "child", true);
    // The child's own isVisible stays true; hiding its parent is enough to keep the tap away, and
    // showing the parent again brings it back.
    grp->isVisible = false;
    g.tap(100, 100);
    EXPECT_TRUE(log.lines.empty());
    grp->isVisible = true;
    g.tap(100, 100);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Input, AGroupListenerHearsTouchesOnItsChildren) {
    harness::Game g;
    Log log;
    auto grp = engine::newGroup();
    auto r = engine::newRect(grp.get(), 100, 100, 50, 50);
    // The child returns false, so each phase goes on to its parent. With true here the group would
    // hear nothing.
    listenTouch(r, log, "child", false);
    listenTouch(grp, log, "group", true);
    g.tap(100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began child", "began group", "ended child", "ended group"}));
    log.lines.clear();
    // The child covers 75 to 125 both ways, and the group has no area beyond its children.
    g.tap(300, 300);  // outside every child: the group is not there
    EXPECT_TRUE(log.lines.empty());
}

TEST(Input, TapComesAfterTheTouchEndedAndOnlyWithinTheSlop) {
    harness::Game g;
    Log log;
    auto r = engine::newRect(nullptr, 100, 100, 100, 100);
    listenTouch(r, log, "r", false);
    listenTap(r, log, "r", true);
    g.touch(TouchPhase::Began, 100, 100);
    // The distance is the square root of 6² + 6², about 8.5, inside the slop; the 15 units further
    // down are outside. The furthest move counts, not the place of release, so coming back to
    // 100,100 does not win the tap back.
    g.touch(TouchPhase::Moved, 106, 106);  // 8.5 units: still a tap
    g.touch(TouchPhase::Ended, 104, 104);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began r", "moved r", "ended r", "tap r"}));
    log.lines.clear();
    g.touch(TouchPhase::Began, 100, 100);
    g.touch(TouchPhase::Moved, 115, 100);  // beyond the slop: no tap, even coming back
    g.touch(TouchPhase::Moved, 100, 100);
    g.touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began r", "moved r", "moved r", "ended r"}));
}

TEST(Input, CancelledTouchesGiveNoTap) {
    harness::Game g;
    Log log;
    auto r = engine::newRect(nullptr, 100, 100, 100, 100);
    listenTouch(r, log, "r", true);
    listenTap(r, log, "r", true);
    g.touch(TouchPhase::Began, 100, 100);
    // The touch never left its starting point, so only the phase can be the reason that no tap
    // follows.
    g.touch(TouchPhase::Cancelled, 100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began r", "cancelled r"}));
}

TEST(Input, FocusKeepsEveryLaterPhaseOfThatTouch) {
    harness::Game g;
    Log log;
    auto item = engine::newRect(nullptr, 100, 100, 20, 20);
    auto other = engine::newRect(nullptr, 300, 100, 50, 50);
    listenTouch(other, log, "other", true);
    // The object owns its listener, so a shared pointer captured in it would make a cycle and the
    // object would never be freed. The weak pointer is locked at each call instead.
    std::weak_ptr<engine::RectObject> weakItem = item;
    item->addTouchListener([&, weakItem](const engine::TouchEvent& e) {
        log.add(std::string(phaseName(e.phase)) + " item");
        auto self = weakItem.lock();
        if (e.phase == TouchPhase::Began) g.eng().input().setFocus(self, e.id);
        if (e.phase == TouchPhase::Moved) {
            self->x = e.x;  // dragged
            self->y = e.y;
        }
        return true;
    });
    // The steps are 50 units long, while the item reaches only 10 units from its centre. Without
    // focus the first move, to 150, would already miss it.
    g.drag({100, 100}, {300, 100}, 4);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began item", "moved item", "moved item", "moved item", "moved item", "ended item"}));
    EXPECT_EQ(item->x, 300);
    EXPECT_EQ(g.eng().input().focus(0), nullptr);  // released with the touch
    log.lines.clear();
    // The item now lies over other and covers 290 to 310 across. 320,120 is beside the item but
    // still on other, which reaches from 275 to 325, so the tap shows that the old focus is gone.
    g.tap(320, 120);  // a new touch finds its way as usual
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began other", "ended other"}));
}

TEST(Input, FocusOnARemovedObjectFallsBackToHitTesting) {
    harness::Game g;
    Log log;
    auto below = engine::newRect(nullptr, 100, 100, 100, 100);
    listenTouch(below, log, "below", true);
    auto item = engine::newRect(nullptr, 100, 100, 20, 20);
    item->addTouchListener([&](const engine::TouchEvent& e) {
        if (e.phase == TouchPhase::Began) g.eng().input().setFocus(item, e.id);
        log.add(std::string(phaseName(e.phase)) + " item");
        return true;
    });
    g.touch(TouchPhase::Began, 100, 100);
    // The test still holds a pointer to the item, so the object is alive but off the stage. Focus
    // must therefore depend on being on the stage, not merely on the object existing.
    item->removeSelf();
    g.touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began item", "ended below"}));
}

TEST(Input, MultitouchFollowsEachFingerWithItsOwnFocus) {
    harness::Game g;
    ASSERT_TRUE(g.eng().input().multitouch) << "the harness has the phone's touch screen";
    Log log;
    auto left = engine::newRect(nullptr, 100, 100, 50, 50);
    auto right = engine::newRect(nullptr, 400, 100, 50, 50);
    for (auto [obj, name] : {std::pair{left, std::string("left")}, std::pair{right, std::string("right")}}) {
        // A weak pointer again, so that the object is not kept alive by its own listener.
        std::weak_ptr<engine::RectObject> weak = obj;
        obj->addTouchListener([&g, &log, weak, name](const engine::TouchEvent& e) {
            if (e.phase == TouchPhase::Began) g.eng().input().setFocus(weak.lock(), e.id);
            log.add(std::string(phaseName(e.phase)) + " " + name + " " + std::to_string(e.id));
            return true;
        });
    }
    g.touch(TouchPhase::Began, 100, 100, 1);
    g.touch(TouchPhase::Began, 400, 100, 2);
    g.touch(TouchPhase::Moved, 400, 100, 1);  // finger 1 slides over the right object: still left's
    // The fingers are lifted in the order 2, 1, with finger 1 over the right object and finger 2
    // over the left one. Each release must still reach the object that took the focus for that id.
    g.touch(TouchPhase::Ended, 100, 100, 2);
    g.touch(TouchPhase::Ended, 400, 100, 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began left 1", "began right 2", "moved left 1", "ended right 2", "ended left 1"}));
}

TEST(Input, WithoutMultitouchOnlyTheFirstFingerIsFollowed) {
    harness::Game g;
    g.eng().input().multitouch = false;  // a window with a mouse and no touch screen
    Log log;
    auto r = engine::newRect(nullptr, 100, 100, 500, 500);
    r->addTouchListener([&](const engine::TouchEvent& e) {
        log.add(std::string(phaseName(e.phase)) + " " + std::to_string(e.id));
        return true;
    });
    g.touch(TouchPhase::Began, 100, 100, 1);
    // The second finger stays well inside the object, so hit testing cannot explain its silence:
    // its phases are dropped because the first finger is still down. Finger 1's release must still
    // arrive afterwards.
    g.touch(TouchPhase::Began, 120, 100, 2);
    g.touch(TouchPhase::Moved, 130, 100, 2);
    g.touch(TouchPhase::Ended, 130, 100, 2);
    g.touch(TouchPhase::Ended, 100, 100, 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began 1", "ended 1"}));
}

TEST(Input, StrayPhasesWithoutABeganAreIgnored) {
    harness::Game g;
    Log log;
    auto r = engine::newRect(nullptr, 100, 100, 100, 100);
    listenTouch(r, log, "r", true);
    listenTap(r, log, "r", true);
    g.touch(TouchPhase::Moved, 100, 100);
    // A release without a press must produce no tap either, which is why both kinds of listener
    // are attached.
    g.touch(TouchPhase::Ended, 100, 100);
    EXPECT_TRUE(log.lines.empty());
}

TEST(Input, ListenersMayRemoveTheirObjectWhileTheyRun) {
    harness::Game g;
    Log log;
    auto below = engine::newRect(nullptr, 100, 100, 100, 100);
    listenTap(below, log, "below", true);
    {
        auto r = engine::newRect(nullptr, 100, 100, 100, 100);
        // The listener gets a raw pointer because a shared one would keep the object alive and
        // defeat the test. Once the block ends, the stage holds the last reference.
        engine::RectObject* raw = r.get();
        r->addTapListener([raw, &log](const engine::TapEvent&) {
            raw->removeSelf();  // the stage held the last reference
            // This line uses the listener's own captures after the object has left the stage, so
            // the listener must be kept alive until it returns. Returning false then sends the tap
            // on to the object below.
            log.add("tap gone");
            return false;
        });
    }
    g.tap(100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tap gone", "tap below"}));
}

TEST(Input, KeyListenersRunInOrderUntilOneConsumes) {
    harness::Game g;
    std::vector<std::string> seen;
    auto& in = g.eng().input();
    in.addKeyListener([&](const engine::KeyEvent& e) {
        seen.push_back("a " + e.keyName);
        return false;
    });
    int b = in.addKeyListener([&](const engine::KeyEvent& e) {
        seen.push_back("b " + e.keyName);
        return e.keyName == "back";
    });
    in.addKeyListener([&](const engine::KeyEvent& e) {
        seen.push_back("c " + e.keyName);
        return true;
    });
    // Holding sends the press without the release, so each listener is called at most once here.
    // For "back" b returns true and c is not reached; with b removed, "up" gets through to c.
    g.holdKey("back");
    EXPECT_EQ(seen, (std::vector<std::string>{"a back", "b back"}));
    seen.clear();
    in.removeKeyListener(b);
    g.holdKey("up");
    EXPECT_EQ(seen, (std::vector<std::string>{"a up", "c up"}));
}

TEST(Input, AnUnconsumedBackReleaseLeavesTheApplication) {
    harness::Game g;
    g.eng().input().addKeyListener([](const engine::KeyEvent&) { return false; });
    // The press alone must not quit; only the release, which nobody consumes, does.
    g.holdKey("back");
    EXPECT_FALSE(g.eng().quitting());
    g.releaseKey("back");
    EXPECT_TRUE(g.eng().quitting());
}

TEST(Input, AConsumedBackReleaseKeepsTheGameRunning) {
    harness::Game g;
    g.eng().input().addKeyListener([](const engine::KeyEvent& e) { return e.keyName == "back"; });
    g.pressKey("back");
    EXPECT_FALSE(g.eng().quitting());
}

TEST(Input, KeysPressVirtualButtonsLikeAFinger) {
    harness::Game g;
    Log log;
    auto button = engine::newRect(nullptr, 500, 280, 40, 40);
    button->addTouchListener([&](const engine::TouchEvent& e) {
        log.add(std::string(phaseName(e.phase)) + " " + std::to_string(e.id) + " at " + std::to_string(static_cast<int>(e.x)) + "," +
                std::to_string(static_cast<int>(e.y)));
        return true;
    });
    listenTap(button, log, "button", true);
    g.eng().input().bindVirtualButton("action", button);
    g.holdKey("action");
    // The bound key presses at the button's centre, which is its x and y under the default anchor.
    // The id is part of the line, so the release must carry the same id as the press.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began 1004 at 500,280"}));
    // Nothing is logged for the repeat, so the release still finds exactly one touch to end, and
    // the tap follows it.
    g.holdKey("action");  // the key repeating: the finger is already down
    g.releaseKey("action");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began 1004 at 500,280", "ended 1004 at 500,280", "tap button"}));
}

TEST(Input, VirtualButtonsHoldTogetherWithAFingerAndEachOther) {
    harness::Game g;  // multitouch off: the keys are not fingers of their own
    Log log;
    auto left = engine::newRect(nullptr, 30, 280, 40, 40);
    auto right = engine::newRect(nullptr, 100, 280, 40, 40);
    auto pad = engine::newRect(nullptr, 300, 100, 100, 100);
    listenTouch(left, log, "left", true);
    listenTouch(right, log, "right", true);
    listenTouch(pad, log, "pad", true);
    g.eng().input().bindVirtualButton("left", left);
    g.eng().input().bindVirtualButton("right", right);
    // The two keys and the finger overlap: left is down first but is released while pad and right
    // are still held. Each release must end only its own touch, so the ended lines follow the
    // order of release, not that of the presses.
    g.holdKey("left");
    g.touch(TouchPhase::Began, 300, 100);
    g.holdKey("right");
    g.releaseKey("left");
    g.touch(TouchPhase::Ended, 300, 100);
    g.releaseKey("right");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began left", "began pad", "began right", "ended left", "ended pad", "ended right"}));
}

TEST(Input, AVirtualButtonOffTheStageDoesNothing) {
    harness::Game g;
    Log log;
    auto button = engine::newRect(nullptr, 500, 280, 40, 40);
    listenTouch(button, log, "button", true);
    g.eng().input().bindVirtualButton("left", button);
    // Hiding the button is enough to silence its key, although the binding remains.
    button->isVisible = false;
    g.pressKey("left");
    button->isVisible = true;
    button->removeSelf();
    g.pressKey("left");
    EXPECT_TRUE(log.lines.empty());
    // The test still owns the button, so null here comes from its having left the stage, not from
    // its having been destroyed.
    EXPECT_EQ(g.eng().input().virtualButton("left"), nullptr);
}

TEST(Input, AVirtualButtonUnderACoverIsCoveredForTheKeyToo) {
    harness::Game g;
    Log log;
    auto button = engine::newRect(nullptr, 500, 280, 40, 40);
    listenTap(button, log, "button", true);
    // The area is larger than the button and has the same centre, where the key presses. The press
    // goes through ordinary hit testing, so the topmost object takes it; calling the button
    // directly would pass the cover by.
    auto tapArea = engine::newRect(nullptr, 500, 280, 60, 60);  // a tap area over the button
    tapArea->isVisible = false;
    tapArea->isHitTestable = true;
    listenTap(tapArea, log, "tapArea", true);
    g.eng().input().bindVirtualButton("action", button);
    g.pressKey("action");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tap tapArea"}));
}

TEST(Input, ObjectsAtListsTopmostFirst) {
    harness::Game g;
    auto a = engine::newRect(nullptr, 50, 50, 20, 20);
    auto grp = engine::newGroup();
    auto b = engine::newRect(grp.get(), 50, 50, 20, 20);
    auto hits = g.eng().input().objectsAt(50, 50);
    // At least three, because something further back may be listed after them. A group comes right
    // after its child and before the objects beneath it.
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0], b.get());
    EXPECT_EQ(hits[1], grp.get());
    EXPECT_EQ(hits[2], a.get());
}

TEST(Input, TypedTextGoesToTheNewestTextListener) {
    harness::Game g;
    std::string a, b;
    // Both listeners return true, so the newer one keeps "ciao" to itself. Once it is removed, the
    // older one hears "!".
    g.eng().input().addTextListener([&](const std::string& t) { a += t; return true; });
    int id = g.eng().input().addTextListener([&](const std::string& t) { b += t; return true; });
    g.type("ciao");
    g.eng().input().removeTextListener(id);
    g.type("!");
    EXPECT_EQ(b, "ciao");
    EXPECT_EQ(a, "!");
}

// One row of the key table: an SDL key code and the name the game should see for it.
struct KeyCase {
    int sdl;
    const char* name;
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, MapsSdlKeysToGameNames) { EXPECT_EQ(engine::keyNameForSdlKey(GetParam().sdl), GetParam().name); }

// Several keys share one name: the letters a, d, w and s double the arrows, and Space and Return
// both give "action". Names are case-sensitive, and "Backspace" must stay distinct from "back",
// whose unconsumed release quits the game.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable,
                         ::testing::Values(KeyCase{SDLK_LEFT, "left"}, KeyCase{SDLK_a, "left"}, KeyCase{SDLK_RIGHT, "right"},
                                           KeyCase{SDLK_d, "right"}, KeyCase{SDLK_UP, "up"}, KeyCase{SDLK_w, "up"},
                                           KeyCase{SDLK_DOWN, "down"}, KeyCase{SDLK_s, "down"}, KeyCase{SDLK_SPACE, "action"},
                                           KeyCase{SDLK_RETURN, "action"}, KeyCase{SDLK_ESCAPE, "back"},
                                           KeyCase{SDLK_AC_BACK, "back"}, KeyCase{SDLK_BACKSPACE, "Backspace"}));

}  // namespace
