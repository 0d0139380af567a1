// The headless renderer, checked pixel by pixel on small known frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/filter.h"
#include "engine/text_render.h"
#include "render_test_util.h"

namespace engine {
namespace {

using namespace engine::testing;

// ---- Placement -----------------------------------------------------------------------------------

struct AnchorCase {
    // The anchor is a fraction of the size, so left = 10 - 4 * ax and top = 10 - 2 * ay. For 0.25
    // and 0 that gives 9 and 10.
    double ax, ay;
    int left, top;  // the 4 x 2 rectangle at (10, 10) covers [left, left + 4) x [top, top + 2)
};

// FrameTest is already a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RectAnchor : public FrameTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RectAnchor, PlacesTheAnchorPointAtXY) {
    const AnchorCase c = GetParam();
    auto r = rect(10, 10, 4, 2, kRed);
    r->anchorX = c.ax;
    r->anchorY = c.ay;
    draw();
    // The region reaches past the rectangle on all sides for every anchor in the table, so a stray
    // extra row or column shows up as well as a missing one.
    expectRegion(2, 4, 20, 16, [&](int x, int y) { return x >= c.left && x < c.left + 4 && y >= c.top && y < c.top + 2; },
                 kRed);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectAnchor,
                         ::testing::Values(AnchorCase{0, 0, 10, 10}, AnchorCase{0.5, 0.5, 8, 9}, AnchorCase{1, 1, 6, 8},
                                           AnchorCase{0.25, 0, 9, 10}));

// A 2 x 2 image: red green / blue white, drawn 2 x 2 centred on (10, 10): pixels 9..10.
struct OrientCase {
    // Angles are in degrees and turn clockwise. The four colours are the expected picture after
    // mirroring and turning, read row by row.
    const char* name;
    double xScale, yScale, rotation;
    Rgb tl, tr, bl, br;  // what the four pixels show
};

class ImageOrientation : public FrameTest, public ::testing::WithParamInterface<OrientCase> {};

// The order of the steps is fixed by the case "mirrored then turned 90". The mirror gives green
// red / white blue, and the clockwise turn then brings the lower left pixel to the top left: white
// green / blue red. Turning first would give another picture.
TEST_P(ImageOrientation, MirrorsAndTurnsOnThePixelGrid) {
    const OrientCase c = GetParam();
    auto img = add(std::make_shared<ImageObject>(image(2, 2, {kRed, kGreen, kBlue, kWhite}), 2, 2));
    img->x = 10;
    img->y = 10;
    img->xScale = c.xScale;
    img->yScale = c.yScale;
    img->rotation = c.rotation;
    draw();
    EXPECT_EQ(at(9, 9), c.tl) << c.name;
    EXPECT_EQ(at(10, 9), c.tr) << c.name;
    EXPECT_EQ(at(9, 10), c.bl) << c.name;
    EXPECT_EQ(at(10, 10), c.br) << c.name;
    // Nothing around it.
    for (int k = 8; k <= 11; ++k) {
        EXPECT_EQ(at(8, k), kBlack) << c.name;
        EXPECT_EQ(at(11, k), kBlack) << c.name;
        EXPECT_EQ(at(k, 8), kBlack) << c.name;
        EXPECT_EQ(at(k, 11), kBlack) << c.name;
    }
}

// Angles outside 0 to 360 are included on purpose: -90 must look like 270, and 450 like 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageOrientation,
    ::testing::Values(OrientCase{"plain", 1, 1, 0, kRed, kGreen, kBlue, kWhite},
                      OrientCase{"mirrored", -1, 1, 0, kGreen, kRed, kWhite, kBlue},
                      OrientCase{"flipped", 1, -1, 0, kBlue, kWhite, kRed, kGreen},
                      OrientCase{"both", -1, -1, 0, kWhite, kBlue, kGreen, kRed},
                      OrientCase{"turned 90 clockwise", 1, 1, 90, kBlue, kRed, kWhite, kGreen},
                      OrientCase{"turned 180", 1, 1, 180, kWhite, kBlue, kGreen, kRed},
                      OrientCase{"turned 270", 1, 1, 270, kGreen, kWhite, kRed, kBlue},
                      OrientCase{"turned -90", 1, 1, -90, kGreen, kWhite, kRed, kBlue},
                      OrientCase{"turned 450", 1, 1, 450, kBlue, kRed, kWhite, kGreen},
                      OrientCase{"mirrored then turned 90", -1, 1, 90, kWhite, kGreen, kBlue, kRed}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces and the minus sign
        // are replaced. "turned -90" becomes "turned__90" and stays distinct from the other names.
        std::string n = info.param.name;
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST_F(FrameTest, ImageScaledUpKeepsHardPixels) {
    auto img = add(std::make_shared<ImageObject>(image(2, 1, {kRed, kBlue}), 2, 1));
    img->anchorX = 0;
    img->anchorY = 0;
    img->x = 4;
    img->y = 4;
    img->xScale = 3;
    img->yScale = 2;
    draw();
    for (int y = 2; y < 9; ++y)
        for (int x = 2; x < 14; ++x) {
            // Two texels at scale 3 cover x 4 to 9, so the colour changes at 7, and scale 2 covers
            // rows 4 and 5. The comparison is exact, so any smoothing between red and blue would
            // fail.
            Rgb want = (y < 4 || y >= 6 || x < 4 || x >= 10) ? kBlack : (x < 7 ? kRed : kBlue);
            EXPECT_EQ(at(x, y), want) << "pixel " << x << "," << y;
        }
}

TEST_F(FrameTest, ImageStretchedToItsSize) {
    // newImageRect-style: a 1 x 1 image shown 5 x 3.
    auto img = add(std::make_shared<ImageObject>(image(1, 1, {kGreen}), 5, 3));
    img->anchorX = 0;
    img->anchorY = 0;
    img->x = 1;
    img->y = 2;
    draw();
    expectRegion(0, 0, 10, 8, [](int x, int y) { return x >= 1 && x < 6 && y >= 2 && y < 5; }, kGreen);
}

TEST_F(FrameTest, RotatedSquareDrawsADiamond) {
    // Turned by 45 degrees, the square covers the points whose horizontal and vertical distances
    // from the centre add up to at most 3 * sqrt(2), about 4.24. Pixel (16, 15) has its middle at
    // 3.5 + 0.5 = 4 and is inside.
    auto r = rect(20, 15, 6, 6, kWhite);
    r->rotation = 45;
    draw();
    EXPECT_EQ(at(20, 15), kWhite);
    EXPECT_EQ(at(23, 15), kWhite);  // the diamond reaches 4.2 units along the axes
    EXPECT_EQ(at(16, 15), kWhite);
    EXPECT_EQ(at(20, 11), kWhite);
    // The middle of this pixel is 3.5 away from the centre both ways, 7 in sum, well beyond 4.24.
    EXPECT_EQ(at(23, 18), kBlack);  // where the unturned square's corner was
    EXPECT_EQ(at(17, 12), kBlack);
}

TEST_F(FrameTest, RotatedImageTakesItsColours) {
    auto img = add(std::make_shared<ImageObject>(image(2, 1, {kRed, kBlue}), 10, 4));
    img->x = 20;
    img->y = 15;
    img->rotation = 30;
    draw();
    // Left half red, right half blue, along the turned axis.
    double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    // Turns a point given in the image's own axes into the canvas pixel that holds it. For (-3, 0)
    // the sum is (17.4, 13.5), so pixel (17, 13) is read, and for (3, 0) it is pixel (22, 16).
    auto px = [&](double lx, double ly) { return at(int(std::floor(20 + c * lx - s * ly)), int(std::floor(15 + s * lx + c * ly))); };
    EXPECT_EQ(px(-3, 0), kRed);
    EXPECT_EQ(px(3, 0), kBlue);
    EXPECT_EQ(at(20 + 8, 15 - 6), kBlack);
}

// ---- Groups --------------------------------------------------------------------------------------

TEST_F(FrameTest, GroupTransformAppliesToItsChildren) {
    auto g = add(std::make_shared<Group>());
    g->x = 20;
    g->y = 5;
    g->xScale = 2;
    g->yScale = 3;
    // The group scales the child's position as well as its size: x runs from 20 + 2 * 1 = 22 to 20
    // + 2 * 3 = 26, and y from 5 + 3 * 1 = 8 to 5 + 3 * 3 = 14.
    auto r = rect(1, 1, 2, 2, kGreen, g.get());
    r->anchorX = 0;
    r->anchorY = 0;
    draw();
    expectRegion(16, 2, 30, 18, [](int x, int y) { return x >= 22 && x < 26 && y >= 8 && y < 14; }, kGreen);
}

TEST_F(FrameTest, TurnedGroupTurnsItsChildrenAboutItsOrigin) {
    auto g = add(std::make_shared<Group>());
    g->x = 20;
    g->y = 15;
    g->rotation = 90;
    // With its anchor at the corner, the rectangle lies wholly on one side of the group's origin,
    // so turning about the rectangle's own centre would put it elsewhere.
    auto r = rect(0, 0, 4, 2, kBlue, g.get());
    r->anchorX = 0;
    r->anchorY = 0;
    draw();
    // (x, y) -> (-y, x): [0, 4] x [0, 2] becomes [-2, 0] x [0, 4].
    expectRegion(14, 10, 26, 22, [](int x, int y) { return x >= 18 && x < 20 && y >= 15 && y < 19; }, kBlue);
}

TEST_F(FrameTest, NestedGroupsMirrorTogether) {
    auto outer = add(std::make_shared<Group>());
    outer->x = 20;
    outer->xScale = -1;  // a turned character: everything inside faces the other way
    auto inner = add(std::make_shared<Group>(), outer.get());
    inner->x = 5;
    // Within the outer group the rectangle spans x 5 to 7. The mirror counts that leftwards from
    // 20, which gives 13 to 15 on the canvas.
    auto r = rect(0, 3, 2, 2, kRed, inner.get());
    r->anchorX = 0;
    r->anchorY = 0;
    draw();
    expectRegion(8, 0, 24, 8, [](int x, int y) { return x >= 13 && x < 15 && y >= 3 && y < 5; }, kRed);
}

TEST_F(FrameTest, ClippedGroupDrawsOnlyInsideItsBox) {
    auto g = add(std::make_shared<Group>());
    g->x = 10;
    g->y = 5;
    g->clip = Bounds{0, 0, 8, 6};  // canvas [10, 18) x [5, 11)
    // Covers [5, 35) x [0, 30) on the canvas and so overhangs the clip box on all four sides; each
    // edge of the box is tested.
    auto r = rect(-5, -5, 30, 30, kGreen, g.get());
    r->anchorX = r->anchorY = 0;
    // A clipped group inside narrows the box further; outside both nothing shows.
    auto inner = add(std::make_shared<Group>(), g.get());
    inner->clip = Bounds{4, 2, 20, 20};  // canvas [14, 30) x [7, 25): only [14, 18) x [7, 11) is left
    auto b = rect(0, 0, 30, 30, kBlue, inner.get());
    b->anchorX = b->anchorY = 0;
    auto after = rect(30, 20, 2, 2, kRed);  // drawn after the groups: not clipped
    draw();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The conditions follow the drawing order, a later one overriding an earlier one, just
            // as later objects cover earlier ones.
            Rgb want = kBlack;
            if (x >= 10 && x < 18 && y >= 5 && y < 11) want = (x >= 14 && y >= 7) ? kBlue : kGreen;
            if (x >= 29 && x < 31 && y >= 19 && y < 21) want = kRed;
            EXPECT_EQ(at(x, y), want) << "pixel " << x << "," << y;
        }
    (void)after;
}

// Both squares cover the same pixels, so the colour at the centre tells which was drawn last.
// Raising the first one must change the order within the group without inserting it again.
TEST_F(FrameTest, ChildrenDrawBackToFrontAndToFrontRaises) {
    auto a = rect(10, 10, 4, 4, kRed);
    auto b = rect(10, 10, 4, 4, kBlue);
    draw();
    EXPECT_EQ(at(10, 10), kBlue);
    a->toFront();
    draw();
    EXPECT_EQ(at(10, 10), kRed);
    (void)b;
}

// Four ways to be hidden: the object's own flag, a hidden parent, zero alpha, and removal from the
// tree. The first rectangle is a control, since a renderer that drew nothing would otherwise pass.
TEST_F(FrameTest, HiddenObjectsAreNotDrawn) {
    auto shown = rect(5, 5, 2, 2, kRed);
    auto hidden = rect(15, 5, 2, 2, kRed);
    hidden->isVisible = false;
    auto g = add(std::make_shared<Group>());
    g->isVisible = false;
    rect(25, 5, 2, 2, kRed, g.get());
    auto clear = rect(35, 5, 2, 2, kRed);
    clear->alpha = 0;
    auto removed = rect(5, 20, 2, 2, kRed);
    // The test still holds a pointer to the object, so it stays alive after removal. What must
    // stop the drawing is that the tree no longer contains it.
    removed->removeSelf();
    draw();
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(15, 5), kBlack);
    EXPECT_EQ(at(25, 5), kBlack);
    EXPECT_EQ(at(35, 5), kBlack);
    EXPECT_EQ(at(5, 20), kBlack);
}

TEST_F(FrameTest, ObjectsPartlyOffTheCanvasShowTheirVisiblePart) {
    // The parts with negative coordinates are cut off, leaving [0, 4) x [0, 2). The other
    // rectangle shows a single pixel, the last one of the canvas.
    auto r = rect(-2, -1, 6, 3, kGreen);
    r->anchorX = 0;
    r->anchorY = 0;
    auto far = rect(kW - 1, kH - 1, 5, 5, kBlue);
    far->anchorX = 0;
    far->anchorY = 0;
    draw();
    expectRegion(0, 0, 6, 4, [](int x, int y) { return x < 4 && y < 2; }, kGreen);
    EXPECT_EQ(at(kW - 1, kH - 1), kBlue);
}

TEST_F(FrameTest, EmptyOrNegativeSizesDrawNothingAndDoNotFail) {
    // A bar emptied past zero by a burst of taps, and other sizes a game can reach.
    for (double w : {0.0, -1.0, -100.0, std::nan(""), double(INFINITY)}) {
        auto r = rect(10, 10, w, 4, kRed);
        // The negative, NaN and infinite widths get a stroke too, because a border reaches outside
        // its rectangle and could make a size that should draw nothing visible again.
        if (w != 0) r->strokeWidth = 2;  // (a zero-wide rectangle with a stroke shows its stroke)
        auto img = add(std::make_shared<ImageObject>(image(1, 1, {kRed}), w, 4));
        img->x = 20;
        img->y = 10;
        // Here the bad value is the radius, so shapes, images and circles are each tried with the
        // same five sizes.
        auto c = add(std::make_shared<CircleObject>(w));
        c->x = 30;
        c->y = 10;
        c->setFillColor(1, 0, 0);
    }
    // Its y of 5 and height of 2 keep it within rows 4 and 5. That is why the strict check for
    // black below can start at row 6, while the objects of bad size are all placed at y 10.
    auto nanPos = rect(std::nan(""), 5, 2, 2, kRed);
    nanPos->xScale = std::nan("");
    draw();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // First check, over the whole canvas: whatever is drawn must be a plain colour from
            // the scene, not a blend or leftover.
            Rgb c = at(x, y);
            EXPECT_TRUE(c == kBlack || c == kRed) << x << "," << y;
        }
    // Only the NaN-placed rectangle may show (at the origin); no other red.
    for (int y = 6; y < kH; ++y)
        for (int x = 0; x < kW; ++x) EXPECT_EQ(at(x, y), kBlack) << x << "," << y;
}

// A shape or image blown up far past the canvas (a zoom transition overshooting, a stray size)
// still covers the whole canvas: its far-off edges must not wrap round when they become pixels.
struct HugeCase {
    const char* what;
    double size;
};
class HugeObjects : public FrameTest, public ::testing::WithParamInterface<HugeCase> {};

// The text of the case picks the branch. A name that matches none of them would leave the canvas
// black and fail, so a misspelt row cannot pass unnoticed.
TEST_P(HugeObjects, StillCoverTheCanvas) {
    const double s = GetParam().size;
    const std::string what = GetParam().what;
    if (what == "rect") {
        rect(kW / 2.0, kH / 2.0, s, s, kGreen);
    } else if (what == "stroked rect") {
        auto r = rect(kW / 2.0, kH / 2.0, s, s, kGreen);
        // The stroke lies on edges far outside the canvas, so only the green fill may be seen. Any
        // red means that an edge was wrapped or clamped into view.
        r->strokeWidth = 2;
        r->setStrokeColor(1, 0, 0);
    } else if (what == "rounded rect") {
        auto r = add(std::make_shared<RectObject>(s, s, 8));
        r->x = kW / 2.0, r->y = kH / 2.0;
        r->setFillColor(0, 1, 0);
    } else if (what == "circle") {
        auto c = add(std::make_shared<CircleObject>(s));
        c->x = kW / 2.0, c->y = kH / 2.0;
        c->setFillColor(0, 1, 0);
    } else if (what == "scaled image") {
        auto img = add(std::make_shared<ImageObject>(image(1, 1, {kGreen}), 1, 1));
        img->x = kW / 2.0, img->y = kH / 2.0;
        // Here the object itself is one unit in size and the scale makes it huge. The group case
        // below does the same one level higher, so the product of the transforms has to be handled
        // and not just the object's own size.
        img->xScale = img->yScale = s;
    } else if (what == "scaled group") {
        auto g = add(std::make_shared<Group>());
        g->x = kW / 2.0, g->y = kH / 2.0;
        g->xScale = g->yScale = s;
        rect(0, 0, 1, 1, kGreen, g.get());
    }
    draw();
    // Four corners and the middle are enough, as a shape of this size covers either the whole
    // canvas or, if its edges wrap, misses some of these points.
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}, {kW / 2, kH / 2}})
        EXPECT_EQ(at(x, y), kGreen) << what << " of " << s << " at " << x << "," << y;
}

// 1e10 is already beyond a 32-bit integer, which ends near 2.1e9, and 1e300 is beyond a 64-bit one
// too, so a wider integer type alone would not be enough.
INSTANTIATE_TEST_SUITE_P(FrameTest, HugeObjects,
                         ::testing::Values(HugeCase{"rect", 1e10}, HugeCase{"rect", 1e300}, HugeCase{"stroked rect", 1e12},
                                           HugeCase{"rounded rect", 1e12}, HugeCase{"circle", 1e12},
                                           HugeCase{"scaled image", 1e12}, HugeCase{"scaled group", 1e12}));

// Blown up past the canvas, an image still shows the texels that fall there, mirrored or not.
TEST_F(FrameTest, HugeImagesShowTheRightTexelsAndMirror) {
    // A strip red in its left half and green in its right, blown up about its centre.
    for (auto [n, sx] : {std::pair{2, 1e12}, {2, -1e12}, {2, 5000.0}, {2, -5000.0}, {64, 300.0}, {64, -300.0}, {512, 40.0}, {512, -40.0}}) {
        // A new root drops the image of the previous round, while the renderer and its caches stay
        // the same.
        root = std::make_shared<Group>();
        std::vector<Rgb> px;
        // The number of texels is even, so the change from red to green falls exactly on the
        // image's centre, which is placed at x 20.
        for (int i = 0; i < n; ++i) px.push_back(i < n / 2 ? kRed : kGreen);
        auto img = add(std::make_shared<ImageObject>(image(n, 1, px), n, 1));
        img->x = kW / 2.0, img->y = kH / 2.0;
        img->xScale = sx;
        // Only x is mirrored. The height always uses the positive scale and is large enough to
        // cover the canvas from top to bottom.
        img->yScale = std::abs(sx);
        draw();
        // A negative scale swaps the sides. Pixels 19 and 20 lie directly on either side of the
        // seam, so even a shift by one pixel is noticed.
        Rgb left = sx > 0 ? kRed : kGreen, right = sx > 0 ? kGreen : kRed;
        EXPECT_EQ(at(0, 0), left) << n << " texels at " << sx;
        EXPECT_EQ(at(kW / 2 - 1, kH - 1), left) << n << " texels at " << sx;
        EXPECT_EQ(at(kW / 2, 0), right) << n << " texels at " << sx;
        EXPECT_EQ(at(kW - 1, kH - 1), right) << n << " texels at " << sx;
    }
}

// ---- Colour --------------------------------------------------------------------------------------

TEST_F(FrameTest, AlphaMultipliesDownTheTree) {
    // On a black background the brightness of a white object shows its total alpha: 0.5 gives 128,
    // and two factors of 0.5 give 64. The cases combine object with group, and object with fill
    // colour, and the last applies a single 0.25 to an image.
    auto a = rect(5, 5, 2, 2, kWhite);
    a->alpha = 0.5;
    auto g = add(std::make_shared<Group>());
    g->alpha = 0.5;
    auto b = rect(15, 5, 2, 2, kWhite, g.get());
    b->alpha = 0.5;
    auto c = rect(25, 5, 2, 2, kWhite);
    c->setFillColor(1, 1, 1, 0.5);
    c->alpha = 0.5;
    auto img = add(std::make_shared<ImageObject>(image(1, 1, {kWhite}), 2, 2));
    img->x = 35;
    img->y = 5;
    img->alpha = 0.25;
    draw();
    EXPECT_NEAR(at(5, 5)[0], 128, 1);
    EXPECT_NEAR(at(15, 5)[0], 64, 1);
    EXPECT_NEAR(at(25, 5)[0], 64, 1);
    EXPECT_NEAR(at(35, 5)[0], 64, 1);
}

TEST_F(FrameTest, FillTintsImagesAndColoursShapes) {
    auto img = add(std::make_shared<ImageObject>(image(1, 1, {kWhite}), 2, 2));
    img->x = 5;
    img->y = 5;
    // On an image the fill is a multiplier per channel, so white turns into the fill itself: 255,
    // 127.5 rounded to 128, and 0.
    img->setFillColor(1, 0.5, 0);
    auto grey = add(std::make_shared<ImageObject>(image(1, 1, {{200, 100, 40}}), 2, 2));
    grey->x = 15;
    grey->y = 5;
    grey->setFillColor(0.5);  // endark
    auto r = rect(25, 5, 2, 2, kBlack);
    // On a shape the fill replaces the colour. Multiplying it with the black set before would
    // leave the rectangle black.
    r->setFillColor(0.2, 0.4, 0.6);
    draw();
    EXPECT_EQ(at(5, 5), (Rgb{255, 128, 0}));
    EXPECT_NEAR(at(15, 5)[0], 100, 1);
    EXPECT_NEAR(at(15, 5)[1], 50, 1);
    EXPECT_NEAR(at(15, 5)[2], 20, 1);
    EXPECT_EQ(at(25, 5), (Rgb{51, 102, 153}));
}

TEST_F(FrameTest, BackgroundFillsTheCanvas) {
    // Both opposite corners are read, so the background has to reach the last row and column as
    // well. 0.2 * 255 = 51.
    draw({0.2, 0.4, 0.6, 1});
    EXPECT_EQ(at(0, 0), (Rgb{51, 102, 153}));
    EXPECT_EQ(at(kW - 1, kH - 1), (Rgb{51, 102, 153}));
}

// ---- Shapes --------------------------------------------------------------------------------------

TEST_F(FrameTest, StrokedRectStraddlesItsEdge) {
    auto r = rect(20, 15, 10, 6, kRed);  // [15, 25) x [12, 18)
    // Half of the stroke lies on each side of the edge. The left edge at 15 gives yellow pixels 14
    // and 15, the right edge at 25 gives 24 and 25, and the top edge at 12 gives rows 11 and 12.
    r->strokeWidth = 2;
    r->setStrokeColor(1, 1, 0);
    draw();
    EXPECT_EQ(at(13, 15), kBlack);
    EXPECT_EQ(at(14, 15), kYellow);
    EXPECT_EQ(at(15, 15), kYellow);
    EXPECT_EQ(at(16, 15), kRed);
    EXPECT_EQ(at(25, 15), kYellow);
    EXPECT_EQ(at(26, 15), kBlack);
    EXPECT_EQ(at(20, 11), kYellow);
    EXPECT_EQ(at(20, 12), kYellow);
    EXPECT_EQ(at(20, 13), kRed);
    EXPECT_EQ(at(14, 11), kYellow);  // the corners are square
    EXPECT_EQ(at(20, 15), kRed);
}

TEST_F(FrameTest, StrokeOnlyRectLeavesTheInsideClear) {
    auto r = rect(20, 15, 10, 6, kRed);
    // Zero alpha in the fill turns only the inside off. The stroke has a colour of its own and
    // must still be drawn.
    r->setFillColor(0, 0, 0, 0);
    r->strokeWidth = 1;
    r->setStrokeColor(0, 1, 0);
    draw();
    // A one-unit stroke on a whole-unit edge lies on the outer side of it.
    EXPECT_EQ(at(20, 15), kBlack);
    EXPECT_EQ(at(15, 15), kBlack);
    // An odd width cannot be halved in whole pixels: 1 is split into 0 inside and 1 outside. Pixel
    // 14 is therefore green and 15 is not, and on the right 25 is green and 24 is not.
    EXPECT_EQ(at(14, 15), kGreen);
    EXPECT_EQ(at(25, 15), kGreen);
    EXPECT_EQ(at(24, 15), kBlack);
    EXPECT_EQ(at(20, 11), kGreen);
    EXPECT_EQ(at(20, 12), kBlack);
    EXPECT_EQ(at(20, 18), kGreen);
    EXPECT_EQ(at(14, 11), kGreen);
    EXPECT_EQ(at(25, 18), kGreen);
}

TEST_F(FrameTest, ThickStrokeOnASmallRectCoversIt) {
    auto r = rect(10, 10, 2, 2, kRed);  // [9, 11) x [9, 11)
    // The inner parts of opposite sides meet in a rectangle only 2 wide, so no red is left. The
    // outer edge is 9 - 3 = 6 on one side and 11 + 3 = 14 on the other, and the overlap must not
    // widen it.
    r->strokeWidth = 5;                 // 2 inside, 3 outside
    r->setStrokeColor(0, 0, 1);
    draw();
    expectRegion(4, 4, 16, 16, [](int x, int y) { return x >= 6 && x < 14 && y >= 6 && y < 14; }, kBlue);
}

TEST_F(FrameTest, RoundedRectCutsItsCorners) {
    auto r = add(std::make_shared<RectObject>(10, 10, 4));  // [15, 25) x [10, 20)
    r->x = 20;
    r->y = 15;
    r->setFillColor(1, 0, 0);
    draw();
    // The arc of this corner is centred on (19, 14) with radius 4. The middle of the pixel is 3.5
    // away in both directions, a distance of about 4.95, so it stays outside.
    EXPECT_EQ(at(15, 10), kBlack);
    EXPECT_EQ(at(24, 19), kBlack);
    EXPECT_EQ(at(24, 10), kBlack);
    EXPECT_EQ(at(15, 19), kBlack);
    EXPECT_EQ(at(20, 15), kRed);
    EXPECT_EQ(at(15, 15), kRed);  // the straight edges reach the box
    EXPECT_EQ(at(20, 10), kRed);
    EXPECT_EQ(at(24, 15), kRed);
    EXPECT_EQ(at(20, 19), kRed);
    EXPECT_EQ(at(14, 15), kBlack);
}

TEST_F(FrameTest, CircleFilledAndStroked) {
    auto c = add(std::make_shared<CircleObject>(5));
    c->x = 10;
    c->y = 15;
    c->setFillColor(1, 0, 0);
    auto ring = add(std::make_shared<CircleObject>(5));
    ring->x = 30;
    ring->y = 15;
    ring->setFillColor(0, 0, 0, 0);
    // The stroke straddles the radius and covers distances from 4 to 6. The blue pixels checked
    // below have their middles about 4.5 from the centre, and pixel 37 is at 7.5.
    ring->strokeWidth = 2;
    ring->setStrokeColor(0, 0, 1);
    draw();
    EXPECT_EQ(at(10, 15), kRed);
    EXPECT_EQ(at(13, 15), kRed);
    EXPECT_EQ(at(6, 15), kRed);
    EXPECT_EQ(at(10, 11), kRed);
    // The middle of this pixel is 4.5 away both ways, about 6.4 from the centre, so a circle drawn
    // as its bounding box would fail here.
    EXPECT_EQ(at(14, 19), kBlack);  // the bounding box's corner
    EXPECT_EQ(at(5, 10), kBlack);
    EXPECT_EQ(at(30, 15), kBlack);  // the ring's inside
    EXPECT_EQ(at(34, 15), kBlue);
    EXPECT_EQ(at(25, 15), kBlue);
    EXPECT_EQ(at(30, 10), kBlue);
    EXPECT_EQ(at(37, 15), kBlack);
}

TEST_F(FrameTest, TinyCirclesStillShow) {
    // Radius 1 covers just 2 x 2 pixels, where a coarse outline could easily miss each pixel's
    // middle and leave nothing.
    auto c = add(std::make_shared<CircleObject>(1));
    c->x = 10;
    c->y = 10;
    c->setFillColor(1, 1, 1);
    draw();
    EXPECT_EQ(at(10, 10), kWhite);
}

TEST_F(FrameTest, SquashedCircleIsAnEllipse) {
    auto c = add(std::make_shared<CircleObject>(8));  // a shadow: squashed to a quarter of its height
    c->x = 20;
    c->y = 15;
    // The radius of 8 becomes 2 vertically and stays 8 across. Pixel (20, 12) has its middle 2.5
    // above the centre and is outside, while (13, 15) is 6.5 to the left and still inside.
    c->yScale = 0.25;
    c->setFillColor(1, 1, 1);
    draw();
    EXPECT_EQ(at(13, 15), kWhite);
    EXPECT_EQ(at(26, 14), kWhite);
    EXPECT_EQ(at(20, 12), kBlack);
    EXPECT_EQ(at(20, 18), kBlack);
}

// ---- Sprites ---------------------------------------------------------------------------------------

TEST_F(FrameTest, SpriteShowsItsFrame) {
    // The folder is declared first, so it is destroyed last and the sheet's file exists for as
    // long as the sprite does.
    TempDir dir;
    // Two 2 x 2 frames side by side: red, then green.
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) px.insert(px.end(), {uint8_t(x < 2 ? 255 : 0), uint8_t(x < 2 ? 0 : 255), 0, 255});
    writePng(dir.path() / "sheet.png", 4, 2, px);
    SheetOptions so;
    so.frameWidth = 2;
    so.frameHeight = 2;
    so.numFrames = 2;
    auto sheet = ImageSheet::load((dir.path() / "sheet.png").string(), so);
    Sequence first;
    first.name = "a";
    // Frames are counted from 1, both here and in setFrame below, so this sequence covers the red
    // frame and the green one.
    first.start = 1;
    first.count = 2;
    auto sp = add(std::make_shared<SpriteObject>(sheet, std::vector<Sequence>{first}));
    sp->x = 10;
    sp->y = 10;
    draw();
    EXPECT_EQ(at(9, 9), kRed);
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(11, 10), kBlack);
    sp->setFrame(2);
    draw();
    EXPECT_EQ(at(9, 9), kGreen);
    EXPECT_EQ(at(10, 10), kGreen);
    // A negative scale mirrors the frame and the 2 doubles its width to [8, 12). Both ends must
    // still be green: red would mean that the mirrored texture rectangle had slipped into the
    // neighbouring frame.
    sp->xScale = -2;
    draw();
    EXPECT_EQ(at(8, 9), kGreen);
    EXPECT_EQ(at(11, 10), kGreen);
}

// ---- Filters ----------------------------------------------------------------------------------------

TEST_F(FrameTest, FilterChangesTheImageAndFollowsItsParameter) {
    auto img = add(std::make_shared<ImageObject>(image(1, 1, {{200, 100, 50}}), 2, 2));
    img->x = 10;
    img->y = 10;
    // The test keeps its own pointer to the filter that the image uses. Later changes go through
    // this pointer, with no second call to setFilter.
    auto sepia = makeFilter(FilterKind::Sepia);
    img->setFilter(sepia);
    draw();
    Rgb s = at(10, 10);
    EXPECT_NEAR(s[0], 146, 1);
    EXPECT_NEAR(s[1], 113, 1);
    EXPECT_NEAR(s[2], 59, 1);
    // A transition moves the intensity: the next frame shows it.
    sepia->setNumber("intensity", 0);
    // A copy filtered at the earlier intensity may still be cached, so the renderer has to notice
    // the changed parameter on its own. At 0 the original colour comes back, which also shows that
    // the source pixels were not overwritten.
    draw();
    EXPECT_EQ(at(10, 10), (Rgb{200, 100, 50}));
    sepia->setNumber("intensity", 0.5);
    draw();
    EXPECT_NEAR(at(10, 10)[0], 173, 1);
    // The tint still applies on top.
    img->setFillColor(0.5);
    draw();
    // The tint multiplies the filtered colour and not the original: 173 * 0.5 = 86.5, while 200 *
    // 0.5 would be 100.
    EXPECT_NEAR(at(10, 10)[0], 87, 1);
    img->setFilter(nullptr);
    img->setFillColor(1);
    draw();
    EXPECT_EQ(at(10, 10), (Rgb{200, 100, 50}));
}

// A shape has no pixels to filter, so its fill colour is changed instead. Red becomes 255 *
// 0.2125, about 54, and the grey becomes 100 + 0.2 * 255 = 151.
TEST_F(FrameTest, FilterColoursShapes) {
    auto r = rect(10, 10, 2, 2, kRed);
    r->setFilter(makeFilter(FilterKind::Grayscale));
    auto b = rect(20, 10, 2, 2, {100, 100, 100});
    auto bright = makeFilter(FilterKind::Brightness);
    bright->setParam("intensity", 0.2);
    b->setFilter(bright);
    draw();
    EXPECT_EQ(at(10, 10), (Rgb{54, 54, 54}));
    EXPECT_NEAR(at(20, 10)[0], 151, 1);
}

TEST_F(FrameTest, PixelateOnASpriteAlignsBlocksToEachFrame) {
    TempDir dir;
    // Two 3 x 3 frames side by side; pixel (x, y) of the sheet has red 40x and green 40y.
    std::vector<uint8_t> px;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) px.insert(px.end(), {uint8_t(40 * x), uint8_t(40 * y), 0, 255});
    writePng(dir.path() / "grid.png", 6, 3, px);
    SheetOptions so;
    so.frameWidth = 3;
    so.frameHeight = 3;
    so.numFrames = 2;
    auto sheet = ImageSheet::load((dir.path() / "grid.png").string(), so);
    Sequence seq;
    seq.name = "s";
    seq.start = 1;
    seq.count = 2;
    auto sp = add(std::make_shared<SpriteObject>(sheet, std::vector<Sequence>{seq}));
    sp->anchorX = 0;
    sp->anchorY = 0;
    sp->x = 10;
    sp->y = 10;
    sp->setFrame(2);
    auto pix = makeFilter(FilterKind::Pixelate);
    // The frame width of 3 is not a multiple of the block size, which is what makes the test tell
    // the two alignments apart. Blocks counted from the edge of the sheet would be [2, 4) and [4,
    // 6), and the first pixel would show red 120 instead of 160.
    pix->setParam("numPixels", 2);
    sp->setFilter(pix);
    draw();
    // Frame 2 covers sheet x 3..5: blocks [3, 5) and [5, 6) take sheet x 4 and 5.
    EXPECT_EQ(at(10, 10), (Rgb{160, 40, 0}));
    EXPECT_EQ(at(11, 11), (Rgb{160, 40, 0}));
    EXPECT_EQ(at(12, 10), (Rgb{200, 40, 0}));
    EXPECT_EQ(at(10, 12), (Rgb{160, 80, 0}));
}

TEST_F(FrameTest, AnimatedFilterKeepsTheCacheBounded) {
    auto img = add(std::make_shared<ImageObject>(image(2, 2, {kRed, kGreen, kBlue, kWhite}), 2, 2));
    img->x = 10;
    img->y = 10;
    auto f = makeFilter(FilterKind::Desaturate);
    img->setFilter(f);
    for (int i = 0; i <= 2000; ++i) {
        // 2001 different intensities are drawn, one per frame. Without a limit on the keys or the
        // cache each of them could leave a filtered copy behind.
        f->setNumber("intensity", i / 2000.0);
        draw();
    }
    EXPECT_LE(renderer->cacheStats().filtered, 256u);
    // The last intensity is 1, so red ends as 255 * 0.2125, about 54. This shows that the bounded
    // cache still delivers the current copy and not an old one.
    EXPECT_EQ(at(9, 9), (Rgb{54, 54, 54}));  // fully desaturated red
}

TEST(FilterOwner, TransitionsOfAFilterEndWithItsObject) {
    auto g = std::make_shared<Group>();
    auto r = std::make_shared<RectObject>(2, 2);
    g->insert(r);
    auto f = makeFilter(FilterKind::Sepia);
    EXPECT_TRUE(f->tweenAlive()) << "a filter not yet set may be tweened";
    r->setFilter(f);
    EXPECT_TRUE(f->tweenAlive());
    // The test still holds the object here, so it is the removal itself that must end the filter's
    // transitions, not the destruction that comes later.
    r->removeSelf();
    EXPECT_FALSE(f->tweenAlive());
    auto f2 = makeFilter(FilterKind::Sepia);
    {
        // The other way to lose the owner: the object is destroyed at the end of the block without
        // ever being removed. The filter outlives it and must be able to tell, without reaching
        // into the dead object.
        auto gone = std::make_shared<RectObject>(2, 2);
        gone->setFilter(f2);
    }
    EXPECT_FALSE(f2->tweenAlive());
}

// ---- Read back -----------------------------------------------------------------------------------

TEST_F(FrameTest, SavePngWritesTheFrame) {
    TempDir dir;
    rect(3, 4, 2, 2, kRed);
    draw({0, 0, 1, 1});
    auto file = dir.path() / "shot.png";
    ASSERT_TRUE(renderer->savePng(file.string()));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    // The loader picks a surface format to suit the file. Converting to RGBA32 fixes the byte
    // order, so the lambda below can read red, green and blue at offsets 0, 1 and 2.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kW);
    EXPECT_EQ(rgba->h, kH);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(3, 4), kRed);
    EXPECT_EQ(pixel(0, 0), kBlue);
    SDL_FreeSurface(rgba);
    // A missing folder is reported by returning false. It is not created, and the failure does not
    // stop the program.
    EXPECT_FALSE(renderer->savePng((dir.path() / "no-such-folder" / "x.png").string()));
}

TEST_F(FrameTest, PixelOutsideTheCanvasIsTransparent) {
    draw({1, 1, 1, 1});
    // Reading outside is allowed and answers with alpha 0. The last line makes sure that a pixel
    // inside does not answer the same way.
    EXPECT_EQ(renderer->pixel(-1, 0).a, 0);
    EXPECT_EQ(renderer->pixel(kW, 0).a, 0);
    EXPECT_EQ(renderer->pixel(0, 0).a, 1);
}

// Without a window there is no scaling and no border, so points pass through unchanged. window()
// is null, and code that needs the window has to check for that.
TEST(Headless, ScaleIsOneAndWindowPointsAreCanvasPoints) {
    auto r = Renderer::createHeadless(569, 320);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->pixelScale(), 1);
    Point p = r->windowToCanvas(100, 50);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(r->window(), nullptr);
}

TEST(WindowRenderer, TextsMeasureAtScaleOneAgainOnceTheWindowIsGone) {
    {
        // The scale is the smaller of 1000 / 500 = 2 and 400 / 320 = 1.25, so that the whole
        // canvas fits. The inner block destroys the renderer before the final check.
        auto r = Renderer::createWindow("test", 1000, 400, 500, 320);
        if (!r) GTEST_SKIP() << "no window on this video driver";
        EXPECT_DOUBLE_EQ(text::measureScale(), 1.25);
    }
    // A later headless run (or a test in the same process) must not inherit the window's scale.
    EXPECT_DOUBLE_EQ(text::measureScale(), 1);
}

TEST(WindowRenderer, LetterboxesTheCanvasAndConvertsPoints) {
    // The dummy video driver gives a window without a display.
    auto r = Renderer::createWindow("test", 1000, 400, 500, 320);
    if (!r) GTEST_SKIP() << "no window on this video driver";
    int ow = 0, oh = 0;
    // Asks for the real output size in pixels, since all the numbers below are worked out for 1000
    // x 400.
    SDL_GetRendererOutputSize(SDL_GetRenderer(r->window()), &ow, &oh);
    ASSERT_EQ(ow, 1000);
    ASSERT_EQ(oh, 400);
    EXPECT_DOUBLE_EQ(r->pixelScale(), 1.25);  // 400 / 320: bars left and right
    // The canvas is 625 wide, centred: it starts at 187.
    Point left = r->windowToCanvas(187, 0);
    EXPECT_NEAR(left.x, 0, 1e-9);
    EXPECT_NEAR(left.y, 0, 1e-9);
    // The middle of the canvas, measured from its left edge at 187: 312.5 / 1.25 = 250 across and
    // 200 / 1.25 = 160 down.
    Point mid = r->windowToCanvas(187 + 312.5, 200);
    EXPECT_NEAR(mid.x, 250, 1e-9);
    EXPECT_NEAR(mid.y, 160, 1e-9);

    auto root = std::make_shared<Group>();
    auto red = std::make_shared<RectObject>(10, 10);
    red->anchorX = red->anchorY = 0;
    red->setFillColor(1, 0, 0);
    root->insert(red);
    r->draw(*root, {0, 0, 1, 1});
    // pixel takes canvas coordinates even when the window is scaled. The red square ends at 10
    // units, which is 12.5 window pixels, yet canvas pixel 10 must be pure blue without a blended
    // edge.
    EXPECT_EQ(r->pixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(r->pixel(10, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(r->pixel(499, 319), (Color{0, 0, 1, 1}));
    TempDir dir;
    ASSERT_TRUE(r->savePng((dir.path() / "w.png").string()));
    SDL_Surface* s = IMG_Load((dir.path() / "w.png").c_str());
    ASSERT_NE(s, nullptr);
    // The saved picture has the size of the canvas, not of the window, and so leaves out the bars.
    EXPECT_EQ(s->w, 500);
    EXPECT_EQ(s->h, 320);
    SDL_FreeSurface(s);

    // A taller window: the bars go above and below.
    SDL_SetWindowSize(r->window(), 500, 640);
    // The test handles no window events, so it has to tell the renderer itself that the size has
    // changed. Without this call the old scale and bars would stay in use.
    r->onResize();
    SDL_GetRendererOutputSize(SDL_GetRenderer(r->window()), &ow, &oh);
    // A video driver may refuse the new size, and then these checks are left out. With it, the
    // scale is the smaller of 1 and 2, and the bars are (640 - 320) / 2 = 160 high.
    if (ow == 500 && oh == 640) {
        EXPECT_DOUBLE_EQ(r->pixelScale(), 1);
        Point top = r->windowToCanvas(0, 160);
        EXPECT_NEAR(top.x, 0, 1e-9);
        EXPECT_NEAR(top.y, 0, 1e-9);
    }
}

// ---- Performance ---------------------------------------------------------------------------------

TEST(RendererSpeed, ThousandsOfSmallObjectsDrawQuickly) {
    auto r = Renderer::createHeadless(569, 320);
    ASSERT_NE(r, nullptr);
    auto root = std::make_shared<Group>();
    auto tex = image(8, 8, std::vector<Rgb>(64, kWhite));
    for (int i = 0; i < 1000; ++i) {
        auto s = std::make_shared<ImageObject>(tex, 8, 8);
        // The multipliers spread the objects over the canvas in a repeatable pattern, so each run
        // draws the same frame.
        s->x = (i * 37) % 569;
        s->y = (i * 53) % 320;
        // Partial alpha and a tint make every sprite go through blending and colour
        // multiplication, so that the timing does not measure only the cheapest path.
        s->alpha = 0.8;
        s->setFillColor(1, 0.9, 0.8);
        root->insert(s);
    }
    for (int i = 0; i < 2000; ++i) {  // stars and dust
        auto s = std::make_shared<RectObject>(1, 1);
        s->x = (i * 17) % 569;
        s->y = (i * 29) % 320;
        root->insert(s);
    }
    // One frame is drawn before the clock starts, so that the first upload of the texture does not
    // count.
    r->draw(*root, {0, 0, 0, 1});
    // The processor time of this thread, so that other programs on a loaded machine do not count;
    // the best of a dozen frames, so that neither does a frame that shared its core. The bound
    // catches a drawing gone wrong (an upload or a conversion every frame), not a slow machine.
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    double best = 1e9;
    for (int k = 0; k < 12; ++k) {
        const double t0 = cpuMs();
        r->draw(*root, {0, 0, 0, 1});
        best = std::min(best, cpuMs() - t0);
    }
    RecordProperty("best_ms", std::to_string(best));
    std::printf("1000 sprites + 2000 rects: best %.2f ms of processor time a frame\n", best);
    EXPECT_LT(best, 10.0);
    // Separate from the timing: a thousand sprites that share one texture must leave exactly one
    // entry in the cache, however fast the machine is.
    EXPECT_EQ(r->cacheStats().textures, 1u) << "one upload for a texture shared by every sprite";
}

}  // namespace
}  // namespace engine
