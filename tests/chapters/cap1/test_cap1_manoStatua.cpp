// The statue hand: each finger drags others with it, only one way of tapping opens the hand, and
// closing the popup with its button changes nothing.
#include <gtest/gtest.h>

#include <set>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_manoStatua.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

const char* const kFingerNames[] = {"finger1", "finger2", "finger3", "finger4", "thumb"};

class Cap1ManoStatua : public cap1steps::Chapter1Test {
protected:
    void open() {
        solved_ = 0;
        manoStatua::show([this] { ++solved_; });
        g.advance();
    }
    void tapFinger(int finger) { ASSERT_TRUE(g.tap(kFingerNames[finger - 1])) << "finger " << finger; }
    // Closes the popup with its button and waits for the overlay to go.
    void closeWithItsButton() {
        ASSERT_TRUE(g.tap("exitButton"));
        ASSERT_TRUE(g.runUntil([] { return !manoStatua::isShowing(); }, 5));
        g.advanceMs(600);
    }
    std::set<int> openFingers() {
        std::set<int> s;
        for (int f = 1; f <= 5; ++f)
            if (manoStatua::isOpen(f)) s.insert(f);
        return s;
    }
    int solved_ = 0;
};

struct OneTap {
    int finger;
    std::set<int> opens;
};

void PrintTo(const OneTap& t, std::ostream* os) { *os << kFingerNames[t.finger - 1]; }

class Cap1ManoStatuaLinks : public Cap1ManoStatua, public ::testing::WithParamInterface<OneTap> {};

TEST_P(Cap1ManoStatuaLinks, AFingerDragsItsLinkedFingers) {
    open();
    ASSERT_TRUE(manoStatua::isShowing());
    EXPECT_TRUE(openFingers().empty()) << "all closed to start with";
    ASSERT_NO_FATAL_FAILURE(tapFinger(GetParam().finger));
    EXPECT_EQ(openFingers(), GetParam().opens);
    // What the player sees: the raised fingers show their open frame.
    for (int f = 1; f <= 5; ++f) {
        auto sprite = std::dynamic_pointer_cast<engine::SpriteObject>(g.find(kFingerNames[f - 1]));
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->sequence(), GetParam().opens.count(f) ? "true" : "false") << kFingerNames[f - 1];
    }
    // The same finger again closes them again.
    ASSERT_NO_FATAL_FAILURE(tapFinger(GetParam().finger));
    EXPECT_TRUE(openFingers().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, Cap1ManoStatuaLinks,
                         ::testing::Values(OneTap{1, {1, 3}}, OneTap{2, {2, 4}}, OneTap{3, {3, 5}},
                                           OneTap{4, {1, 4, 5}}, OneTap{5, {1, 2, 3, 5}}),
                         [](const ::testing::TestParamInfo<OneTap>& info) {
                             return std::string(kFingerNames[info.param.finger - 1]);
                         });

TEST_F(Cap1ManoStatua, OnlyFingersOneThreeFourAndTheThumbOpenTheHand) {
    // Every choice of fingers tapped once each (in increasing order, so that no shorter choice is
    // passed on the way): exactly one opens the hand.
    int solutions = 0;
    for (int mask = 0; mask < 32; ++mask) {
        SCOPED_TRACE("fingers tapped: mask " + std::to_string(mask));
        open();
        for (int f = 1; f <= 5 && manoStatua::isShowing(); ++f) {
            if (mask & (1 << (f - 1))) {
                ASSERT_NO_FATAL_FAILURE(tapFinger(f));
            }
        }
        const bool opened = solved_ == 1;
        const bool expected = mask == (1 | 4 | 8 | 16);
        EXPECT_EQ(opened, expected);
        if (opened) {
            ++solutions;
            EXPECT_FALSE(manoStatua::isShowing()) << "the popup closes itself";
            EXPECT_TRUE(util::isInPopupGameMode);
            g.advanceMs(600);
            EXPECT_EQ(g.find("keysZoom"), nullptr) << "and its overlay goes";
        } else {
            ASSERT_NO_FATAL_FAILURE(closeWithItsButton());
            EXPECT_EQ(solved_, 0) << "closing is not solving";
        }
    }
    EXPECT_EQ(solutions, 1);
}

TEST_F(Cap1ManoStatua, TapsInAnyOrderOnlyTheirCountsMatter) {
    open();
    // Finger 2 twice and the others once, shuffled: open.
    for (int f : {4, 2, 5, 1, 2}) ASSERT_NO_FATAL_FAILURE(tapFinger(f));
    EXPECT_EQ(solved_, 0);
    ASSERT_NO_FATAL_FAILURE(tapFinger(3));
    EXPECT_EQ(solved_, 1);
}

TEST_F(Cap1ManoStatua, AnOpenedHandTakesNoMoreTaps) {
    open();
    for (int f : {1, 3, 4, 5}) ASSERT_NO_FATAL_FAILURE(tapFinger(f));
    ASSERT_EQ(solved_, 1);
    // The overlay lingers for its last 500 ms: taps on it do nothing.
    g.tap("finger2");
    g.tap("thumb");
    EXPECT_EQ(solved_, 1);
}

}  // namespace
