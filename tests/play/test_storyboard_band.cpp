// The black band below the play strip, as drawn: nothing of the bar's invisible parts shows on it.
// The dialogue's tap area and the guard rect over the action button are 79 units square, wider
// than the button; around the button the band must stay as black as anywhere else.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "play/storyboard.h"
#include "tests/harness/harness.h"

namespace {

struct Screen {
    int deviceW, deviceH;
};

class BandAroundTheActionButton : public ::testing::TestWithParam<Screen> {};

TEST_P(BandAroundTheActionButton, IsAsBlackAsTheRestOfTheBand) {
    harness::Options o;
    o.deviceWidth = GetParam().deviceW;
    o.deviceHeight = GetParam().deviceH;
    harness::Game g(o);
    storyboard::init();
    storyboard::clean();
    g.advance(2);  // the bar is raised over the bands
    g.eng().renderer().draw(*g.eng().stage(), g.eng().backgroundColor());
    const double w = engine::contentWidth(), h = engine::contentHeight();
    const double x = 5 * w / 7, y = h - 30;
    const engine::Color black{0, 0, 0, 1};
    // In the upper corners of the 79-unit square, clear of the button and of the arrow beside it.
    for (double dx : {-34.0, 34.0})
        for (double dy : {-36.0, -32.0}) {
            SCOPED_TRACE(testing::Message() << "at (" << x + dx << ", " << y + dy << ")");
            EXPECT_EQ(g.eng().renderer().pixel(static_cast<int>(x + dx), static_cast<int>(y + dy)), black);
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, BandAroundTheActionButton,
                         ::testing::Values(Screen{1138, 640}, Screen{1024, 768}, Screen{2340, 1080}),
                         [](const testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.deviceW) + "x" + std::to_string(i.param.deviceH);
                         });

}  // namespace
