// The button bar seen whole on every screen shape: whatever is drawn of the walking arrows, the
// inventory, exit and action buttons (any frame, the arrows turned either way) lies on the canvas,
// so a phone or a tablet shows each round button with its rim, none cut by the screen's edge.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/texture.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "tests/harness/harness.h"

namespace {

struct Screen {
    const char* name;
    int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name << " " << s.w << "x" << s.h; }

// The canvas bounds of the drawn (not clear) pixels of a sprite's sheet frame n, as the sprite
// shows it now; false when the frame has no drawn pixel.
bool drawnBounds(const engine::SpriteObject& s, int n, engine::Bounds& out) {
    const auto& sheet = s.sheet();
    if (!sheet || !sheet->texture() || !sheet->texture()->surface()) return false;
    SDL_Surface* surf = sheet->texture()->surface();
    const engine::ImageSheet::Frame f = sheet->frame(n);
    const auto* px = static_cast<const uint8_t*>(surf->pixels);
    int x0 = f.w, y0 = f.h, x1 = -1, y1 = -1;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const int sx = f.x + x, sy = f.y + y;
            if (sx < 0 || sy < 0 || sx >= surf->w || sy >= surf->h) continue;
            if (px[sy * surf->pitch + sx * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    if (x1 < 0) return false;
    // Frame pixels to the sprite's local box, then through every transform to the canvas.
    const engine::Bounds box = s.localBox();
    const double kx = (box.xMax - box.xMin) / f.w, ky = (box.yMax - box.yMin) / f.h;
    bool first = true;
    for (double fx : {double(x0), double(x1 + 1)})
        for (double fy : {double(y0), double(y1 + 1)}) {
            const engine::Point p = s.localToContent(box.xMin + fx * kx, box.yMin + fy * ky);
            if (first) {
                out = {p.x, p.y, p.x, p.y};
                first = false;
            }
            out.xMin = std::min(out.xMin, p.x);
            out.xMax = std::max(out.xMax, p.x);
            out.yMin = std::min(out.yMin, p.y);
            out.yMax = std::max(out.yMax, p.y);
        }
    return true;
}

class BarWholeOnScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(BarWholeOnScreen, EveryButtonIsDrawnInsideTheCanvas) {
    const Screen sc = GetParam();
    harness::Options o;
    o.deviceWidth = sc.w;
    o.deviceHeight = sc.h;
    harness::Game g(o);
    storyboard::init();
    const double cw = engine::contentWidth(), ch = engine::contentHeight();
    for (bool vertical : {false, true}) {
        walker::setArrowOrientation(vertical);
        g.advance();
        for (const auto& s : {walker::tastoLeft(), walker::tastoRight(), storyboard::tastoInventario(),
                              storyboard::tastoExit(), storyboard::tastoAlert()}) {
            ASSERT_TRUE(s);
            ASSERT_FALSE(s->sheet()->texture()->isMissing()) << s->name;
            for (int n = 1; n <= s->sheet()->frameCount(); ++n) {
                SCOPED_TRACE(s->name + " frame " + std::to_string(n) + (vertical ? " (turned up/down)" : ""));
                engine::Bounds b;
                ASSERT_TRUE(drawnBounds(*s, n, b)) << "nothing drawn";
                EXPECT_GE(b.xMin, 0);
                EXPECT_LE(b.xMax, cw);
                EXPECT_GE(b.yMin, 0);
                EXPECT_LE(b.yMax, ch) << "cut by the bottom edge of a " << cw << " x " << ch << " canvas";
            }
        }
    }
    walker::setArrowOrientation(false);
}

INSTANTIATE_TEST_SUITE_P(Screens, BarWholeOnScreen,
                         ::testing::Values(Screen{"Phone16x9", 1138, 640}, Screen{"Tablet4x3", 1024, 768},
                                           Screen{"TallPhone", 2340, 1080}, Screen{"Phone3x2", 960, 640},
                                           Screen{"TabletLarge", 2048, 1536}, Screen{"Phone5x3", 800, 480}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
