// Taking one touch or tap listener off an object again by the id its adding returned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display.h"

namespace {

// Adds recording listeners to a RectObject that no stage holds, dispatches events straight to it
// and checks who heard them. The id that adding returns is what takes a single listener off again,
// while clearing needs none. The three tests cover removal between deliveries, removal by another
// listener in the middle of a delivery, and ids that are stale after a clear.
engine::TapEvent tapAt(double x, double y) { return engine::TapEvent{x, y, 1, nullptr}; }

}  // namespace

TEST(DisplayListeners, RemovingByIdTakesOffThatListenerOnly) {
    auto r = std::make_shared<engine::RectObject>(10, 10);
    std::vector<std::string> heard;
    const int a = r->addTapListener([&](const engine::TapEvent&) { heard.push_back("a"); return false; });
    const int b = r->addTapListener([&](const engine::TapEvent&) { heard.push_back("b"); return false; });
    EXPECT_NE(a, b);
    EXPECT_GT(a, 0);
    r->dispatchTap(tapAt(0, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));  // newest first
    heard.clear();
    r->removeTapListener(b);
    r->dispatchTap(tapAt(0, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    r->removeTapListener(b);  // twice: harmless
    r->removeTapListener(a);
    EXPECT_FALSE(r->hasTapListener());
    // 0 stands for nothing added, which is why a real id has to be above 0.
    EXPECT_EQ(r->addTapListener({}), 0);  // an empty function is not added
    EXPECT_FALSE(r->hasTapListener());
}

TEST(DisplayListeners, AListenerRemovedDuringDeliveryIsNotCalled) {
    auto r = std::make_shared<engine::RectObject>(10, 10);
    std::vector<std::string> heard;
    int older = 0;
    older = r->addTouchListener([&](const engine::TouchEvent&) { heard.push_back("older"); return false; });
    r->addTouchListener([&](const engine::TouchEvent&) {
        heard.push_back("newer");
        // The newest listener runs first, so the older one is still waiting for its turn when it
        // is removed. Delivery has to notice that before calling it.
        r->removeTouchListener(older);  // a room unhooking the other handler while the touch runs
        return false;
    });
    r->dispatchTouch(engine::TouchEvent{});
    EXPECT_EQ(heard, (std::vector<std::string>{"newer"}));
}

TEST(DisplayListeners, ClearStillTakesEveryListenerOff) {
    auto r = std::make_shared<engine::RectObject>(10, 10);
    int calls = 0;
    r->addTouchListener([&](const engine::TouchEvent&) { ++calls; return true; });
    const int id = r->addTouchListener([&](const engine::TouchEvent&) { ++calls; return true; });
    r->clearTouchListeners();
    r->removeTouchListener(id);
    // Both listeners would have returned true, so false shows that neither was reached.
    EXPECT_FALSE(r->dispatchTouch(engine::TouchEvent{}));
    EXPECT_EQ(calls, 0);
}
