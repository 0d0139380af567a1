// Image filters against their formulas, on a small synthetic image.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/filter.h"

namespace engine {
namespace {

using Px = std::array<int, 4>;

// Two pixels: an orange (opaque) and a green (half transparent: alpha must stay as it is).
const Px kOrange{200, 100, 50, 255};
// Its channels lie on other sides of the clamps than the orange's: adding a quarter pushes 220
// past 255 here, while in the orange it is the 200 that overflows.
const Px kGreen{30, 220, 140, 128};

// One row of the formula table. A parameter that is not listed in params keeps the filter's
// default, which is how the rows named "default" work with an empty list.
struct FilterCase {
    const char* name;
    FilterKind kind;
    std::vector<std::pair<const char*, double>> params;
    // Only the first three numbers are compared. The fourth is written as 0 in the table, because
    // the test checks alpha against the input's 255 and 128 instead.
    Px orange, green;  // expected, worked out by hand from the formulas
};

class FilterFormula : public ::testing::TestWithParam<FilterCase> {};

// Both pixels go through one apply call as a 2 x 1 image, so a filter that handled only the first
// pixel, or carried something over from it to the second, would fail on the green.
TEST_P(FilterFormula, MatchesTheFormulaOnEachPixel) {
    const FilterCase& c = GetParam();
    auto f = makeFilter(c.kind);
    for (const auto& [k, v] : c.params) f->setParam(k, v);
    uint8_t px[8];
    for (int i = 0; i < 4; ++i) {
        px[i] = static_cast<uint8_t>(kOrange[i]);
        px[4 + i] = static_cast<uint8_t>(kGreen[i]);
    }
    // Width 2, height 1, and a pitch of 8 bytes: two pixels of four bytes with no padding.
    f->apply(px, 2, 1, 8);
    // A difference of 1 is allowed because some exact results fall on a half. Brightness -0.5
    // takes 127.5 from 200 and gives 72.5, which may round either way. Alpha gets no such
    // allowance below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(px[i], c.orange[i], 1) << c.name << " orange channel " << i;
        EXPECT_NEAR(px[4 + i], c.green[i], 1) << c.name << " green channel " << i;
    }
    EXPECT_EQ(px[3], 255) << "alpha is kept";
    EXPECT_EQ(px[7], 128) << "alpha is kept";
}

// The rows can be checked against each other. Grayscale turns the orange into 118, so desaturate
// at its default 0.5 gives the midpoints: 200 and 118 make 159, 100 and 118 make 109, 50 and 118
// make 84. Sepia at one half lies in the same way between the zero and default rows: 200 and 146
// make 173. Exposure 1 doubles each channel and -1 halves it, so 30 becomes 60 or 15.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterFormula,
    ::testing::Values(
        FilterCase{"sepia default", FilterKind::Sepia, {}, {146, 113, 59, 0}, {189, 159, 86, 0}},
        FilterCase{"sepia half", FilterKind::Sepia, {{"intensity", 0.5}}, {173, 107, 55, 0}, {109, 190, 113, 0}},
        FilterCase{"sepia zero", FilterKind::Sepia, {{"intensity", 0}}, {200, 100, 50, 0}, {30, 220, 140, 0}},
        FilterCase{"monotone default", FilterKind::Monotone, {}, {0, 0, 0, 0}, {93, 93, 93, 0}},
        FilterCase{"monotone colour",
                   FilterKind::Monotone,
                   {{"r", 0.9}, {"g", 0.1}, {"b", 0.3}},
                   {212, 24, 71, 0},
                   {239, 109, 141, 0}},
        FilterCase{"monotone half mix",
                   FilterKind::Monotone,
                   {{"r", 0.2}, {"g", 0.1}, {"b", 0.7}, {"a", 0.5}},
                   {124, 62, 107, 0},
                   {78, 164, 173, 0}},
        FilterCase{"brightness default", FilterKind::Brightness, {}, {200, 100, 50, 0}, {30, 220, 140, 0}},
        FilterCase{"brightness up", FilterKind::Brightness, {{"intensity", 0.25}}, {255, 164, 114, 0}, {94, 255, 204, 0}},
        FilterCase{"brightness down", FilterKind::Brightness, {{"intensity", -0.5}}, {72, 0, 0, 0}, {0, 93, 13, 0}},
        FilterCase{"desaturate default", FilterKind::Desaturate, {}, {159, 109, 84, 0}, {102, 197, 157, 0}},
        FilterCase{"desaturate full", FilterKind::Desaturate, {{"intensity", 1}}, {118, 118, 118, 0}, {174, 174, 174, 0}},
        FilterCase{"exposure default", FilterKind::Exposure, {}, {200, 100, 50, 0}, {30, 220, 140, 0}},
        FilterCase{"exposure up", FilterKind::Exposure, {{"exposure", 1}}, {255, 200, 100, 0}, {60, 255, 255, 0}},
        FilterCase{"exposure down", FilterKind::Exposure, {{"exposure", -1}}, {100, 50, 25, 0}, {15, 110, 70, 0}},
        FilterCase{"grayscale", FilterKind::Grayscale, {}, {118, 118, 118, 0}, {174, 174, 174, 0}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
        // GoogleTest takes only letters, digits and underscores in the name of a case, so "sepia
        // half" becomes "sepia_half". Two rows must not end up with the same name after this, or
        // the suite is refused.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Pins the starting value of each parameter. A filter that is created and never configured draws
// with these, so changing a default changes pictures.
TEST(Filter, DefaultsAndParameterNames) {
    struct Case {
        FilterKind kind;
        const char* param;
        double value;
    } cases[] = {
        {FilterKind::Sepia, "intensity", 1},      {FilterKind::Monotone, "r", 0},  {FilterKind::Monotone, "g", 0},
        {FilterKind::Monotone, "b", 0},           {FilterKind::Monotone, "a", 1},  {FilterKind::Pixelate, "numPixels", 4},
        {FilterKind::Brightness, "intensity", 0}, {FilterKind::Desaturate, "intensity", 0.5},
        {FilterKind::Exposure, "exposure", 0},
    };
    for (const auto& c : cases) {
        auto f = makeFilter(c.kind);
        // None of the defaults is -99, so a getNumber that returned true without writing its
        // result would still fail the comparison.
        double v = -99;
        ASSERT_TRUE(f->getNumber(c.param, v)) << Filter::kindName(c.kind) << " " << c.param;
        EXPECT_EQ(v, c.value) << Filter::kindName(c.kind) << " " << c.param;
    }
    // A name the filter does not have is refused, and not added.
    auto sepia = makeFilter(FilterKind::Sepia);
    // Only gives getNumber somewhere to write. The call must return false, and the value is not
    // read afterwards.
    double v;
    EXPECT_FALSE(sepia->setNumber("exposure", 2));
    EXPECT_FALSE(sepia->getNumber("exposure", v));
    // Sepia has intensity alone. Had the refused setNumber inserted its name, the count would be
    // 2.
    EXPECT_EQ(sepia->params().size(), 1u);
}

// Goes from name to filter to kind and back to the name, so a name that makes the wrong kind of
// filter fails even though a filter was returned.
TEST(Filter, MadeByName) {
    const char* names[] = {"sepia", "monotone", "pixelate", "brightness", "desaturate", "exposure", "grayscale"};
    for (const char* n : names) {
        auto f = makeFilter(std::string(n));
        ASSERT_NE(f, nullptr) << n;
        EXPECT_STREQ(Filter::kindName(f->kind()), n);
    }
    // An unknown or empty name gives null, not some default filter, so a caller has to check the
    // result before using it.
    EXPECT_EQ(makeFilter(std::string("blur")), nullptr);
    EXPECT_EQ(makeFilter(std::string("")), nullptr);
}

// A 6 x 5 image whose every pixel is distinct: pixel (x, y) has red 10x, green 10y.
std::vector<uint8_t> gradient(int w, int h) {
    // Rows are packed without padding, so callers pass w * 4 as the pitch. The width and height
    // must stay at 26 or below, since 10 times the coordinate has to fit in a byte.
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(10 * x);
            p[1] = static_cast<uint8_t>(10 * y);
            p[2] = 7;
            p[3] = 255;
        }
    return px;
}

// Each result pixel carries the coordinates of the pixel it was copied from, so the test sees
// where a block was sampled and not merely that it has one colour.
TEST(Filter, PixelateTakesEachBlocksCentre) {
    const int w = 6, h = 5;
    auto px = gradient(w, h);
    auto f = makeFilter(FilterKind::Pixelate);
    f->setParam("numPixels", 4);
    f->apply(px.data(), w, h, w * 4);
    // Blocks: x 0-3 (centre 2) and 4-5 (centre 5); y 0-3 (centre 2) and 4 (centre 4).
    auto at = [&](int x, int y) { return std::make_pair(px[static_cast<size_t>((y * w + x) * 4)], px[static_cast<size_t>((y * w + x) * 4 + 1)]); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The centre is the block's start plus half its size, rounded down, and a block cut
            // short by the edge uses its shorter size. In x, 4 + 2 / 2 = 5; in y, the single row 4
            // + 1 / 2 stays at 4.
            int cx = x < 4 ? 2 : 5, cy = y < 4 ? 2 : 4;
            EXPECT_EQ(at(x, y), std::make_pair(static_cast<uint8_t>(10 * cx), static_cast<uint8_t>(10 * cy)))
                << "pixel " << x << "," << y;
        }
}

// Blocks of one pixel or less, including zero and negative sizes, must neither divide by zero nor
// loop for ever: the filter reports itself as an identity and leaves the bytes alone.
TEST(Filter, PixelateOfOneLeavesTheImage) {
    auto px = gradient(6, 5);
    // The same buffer is used for all four values without being reset, since each run has to leave
    // it exactly as it found it.
    auto before = px;
    for (double n : {1.0, 0.0, -3.0, 0.4}) {
        auto f = makeFilter(FilterKind::Pixelate);
        f->setParam("numPixels", n);
        EXPECT_TRUE(f->isIdentity()) << n;
        f->apply(px.data(), 6, 5, 24);
        EXPECT_EQ(px, before) << n;
    }
}

TEST(Filter, PixelateHonoursThePitchOfASubRectangle) {
    // Filtering the right half of an 8 x 2 image leaves the left half as it was.
    auto px = gradient(8, 2);
    auto before = px;
    auto f = makeFilter(FilterKind::Pixelate);
    f->setParam("numPixels", 2);
    // The pointer starts at the fifth pixel of the first row, and the pitch is still that of the
    // whole 8-pixel image, 32 bytes. With the sub-rectangle's own 16 bytes the second row would
    // start at byte 32, which is the left half of the image.
    f->apply(px.data() + 4 * 4, 4, 2, 8 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k) {
                size_t i = static_cast<size_t>((y * 8 + x) * 4 + k);
                EXPECT_EQ(px[i], before[i]);
            }
    // Block x 4-5 takes the pixel at x 5 (the centre of a 2-wide block is its second pixel).
    EXPECT_EQ(px[static_cast<size_t>(4 * 4)], 50);
}

TEST(Filter, CacheKeyIsQuantisedSoAnAnimationCannotGrowTheCache) {
    auto f = makeFilter(FilterKind::Sepia);
    std::set<std::string> keys;
    // A transition sets thousands of slightly different values on the way from 0 to 1.
    for (int i = 0; i <= 10000; ++i) {
        // 10001 different values go in, far more than the number of keys that may come out.
        f->setNumber("intensity", i / 10000.0);
        keys.insert(f->cacheKey());
    }
    // Steps of 1/256 from 0 to 1 with both ends counted make 257 keys at most.
    EXPECT_LE(keys.size(), 257u);
    EXPECT_GE(keys.size(), 200u) << "the key must still follow the parameter";

    // Values under one key give the same pixels (the first cached result stands for all).
    auto a = makeFilter(FilterKind::Sepia), b = makeFilter(FilterKind::Sepia);
    a->setParam("intensity", 0.5);
    // 0.5 is step 128 of 256, and the addition moves it to 128.3, which is still step 128. The two
    // filters therefore share a key while their stored parameters differ.
    b->setParam("intensity", 0.5 + 0.3 / 256);
    ASSERT_EQ(a->cacheKey(), b->cacheKey());
    uint8_t pa[4] = {200, 100, 50, 255}, pb[4] = {200, 100, 50, 255};
    a->apply(pa, 1, 1, 4);
    b->apply(pb, 1, 1, 4);
    // Key and pixels have to follow the same steps. If apply saw a difference that the key hides,
    // the picture would depend on which value happened to be cached first.
    EXPECT_EQ(std::vector<uint8_t>(pa, pa + 4), std::vector<uint8_t>(pb, pb + 4));
}

// Three ways for keys to collide: the same parameter and value under two kinds, the same value
// under two parameter names of one kind, and a default of 4 against a set value of 6.
TEST(Filter, CacheKeyDiffersByKindAndParameter) {
    auto s = makeFilter(FilterKind::Brightness), d = makeFilter(FilterKind::Desaturate);
    s->setParam("intensity", 0.5);
    d->setParam("intensity", 0.5);
    EXPECT_NE(s->cacheKey(), d->cacheKey());
    auto m1 = makeFilter(FilterKind::Monotone), m2 = makeFilter(FilterKind::Monotone);
    m1->setParam("r", 0.5);
    m2->setParam("g", 0.5);
    EXPECT_NE(m1->cacheKey(), m2->cacheKey());
    auto p1 = makeFilter(FilterKind::Pixelate), p2 = makeFilter(FilterKind::Pixelate);
    p2->setParam("numPixels", 6);
    EXPECT_NE(p1->cacheKey(), p2->cacheKey());
}

// Huge but finite parameters (an animation run wild) still give keys that tell them apart, so the
// renderer never serves the white result of +1e300 for the black one of -1e300.
TEST(Filter, HugeParametersKeepDistinctKeys) {
    // Counted in steps of 1/256 these values are still finite as doubles but fit no integer type,
    // so a key cannot be made by simply converting the step number to an integer.
    auto up = makeFilter(FilterKind::Brightness), down = makeFilter(FilterKind::Brightness);
    up->setParam("intensity", 1e300);
    down->setParam("intensity", -1e300);
    EXPECT_NE(up->cacheKey(), down->cacheKey());
    uint8_t pu[4] = {100, 100, 100, 255}, pd[4] = {100, 100, 100, 255};
    up->apply(pu, 1, 1, 4);
    down->apply(pd, 1, 1, 4);
    // The sum is clamped at both ends, to 255 and to 0, and does not wrap round in the byte.
    EXPECT_EQ(pu[0], 255);
    EXPECT_EQ(pd[0], 0);
}

// Tries both ways in, setNumber with NaN and setParam with infinity. The last finite value, 1,
// must survive both.
TEST(Filter, NonFiniteValuesAreIgnored) {
    auto f = makeFilter(FilterKind::Exposure);
    f->setParam("exposure", 1);
    f->setNumber("exposure", std::nan(""));
    f->setParam("exposure", INFINITY);
    EXPECT_EQ(f->param("exposure"), 1);
}

// Checks the path for objects without pixels, where the filter works on a colour with channels
// from 0 to 1. Pure red turns into its own brightness weight in all three channels, and alpha
// passes through.
TEST(Filter, ColourOfShapesAndTexts) {
    auto f = makeFilter(FilterKind::Grayscale);
    Color c = f->applyToColor({1, 0, 0, 0.5});
    EXPECT_NEAR(c.r, 0.2125, 1e-9);
    EXPECT_NEAR(c.g, 0.2125, 1e-9);
    EXPECT_NEAR(c.b, 0.2125, 1e-9);
    EXPECT_EQ(c.a, 0.5);
    // The colour path takes the exact parameter (no cache behind it).
    auto b = makeFilter(FilterKind::Brightness);
    // 0.001 is about a quarter of a 1/256 step, so rounding to steps would turn it into 0 and the
    // result would be 0.5, not 0.501.
    b->setParam("intensity", 0.001);
    EXPECT_NEAR(b->applyToColor({0.5, 0.5, 0.5, 1}).r, 0.501, 1e-9);
}

TEST(Filter, TransparentPixelsAreLeftAlone) {
    uint8_t px[4] = {10, 20, 30, 0};
    auto f = makeFilter(FilterKind::Brightness);
    // Full brightness would take each colour channel to 255, so the 10 stays only if the pixel is
    // skipped because its alpha is 0.
    f->setParam("intensity", 1);
    f->apply(px, 1, 1, 4);
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[3], 0);
}

// An image of more colours than the filter's table of worked-out colours has slots: every pixel
// comes out as it does filtered alone, in R G B A bytes and in the canvas's B G R A, and pixels
// nothing shows of keep their bytes.
TEST(Filter, ManyColoursEachComeOutAsTheyDoAlone) {
    struct Case {
        FilterKind kind;
        std::vector<std::pair<const char*, double>> params;
    };
    const Case cases[] = {{FilterKind::Sepia, {{"intensity", 0.7}}},
                          {FilterKind::Monotone, {{"r", 0.9}, {"g", 0.1}, {"b", 0.3}, {"a", 0.6}}},
                          {FilterKind::Desaturate, {{"intensity", 0.3}}},
                          {FilterKind::Exposure, {{"exposure", 0.8}}},
                          {FilterKind::Brightness, {{"intensity", -0.2}}},
                          {FilterKind::Grayscale, {}}};
    constexpr int kW = 96, kH = 64;  // 6144 colours
    // The multipliers make the bytes wrap at different rates, so neighbouring pixels differ
    // widely. Alpha runs from 40 to 239, except that every 97th pixel gets 0 to cover the skipped
    // ones.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < kW * kH; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 37), uint8_t(i * 11 + (i >> 8)), uint8_t(i >> 5), uint8_t(i % 97 == 0 ? 0 : 40 + i % 200)});
    for (const Case& c : cases) {
        SCOPED_TRACE(Filter::kindName(c.kind));
        auto f = makeFilter(c.kind);
        for (const auto& [k, v] : c.params) f->setParam(k, v);
        std::vector<uint8_t> whole = rgba, canvas;
        // Swaps red and blue of each pixel and leaves green and alpha in place, which gives the B
        // G R A twin of the same image.
        for (size_t i = 0; i < rgba.size(); i += 4) canvas.insert(canvas.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
        f->apply(whole.data(), kW, kH, kW * 4);
        // The four numbers are the byte positions of red, green, blue and alpha within a pixel, so
        // red is found at byte 2 and blue at byte 0.
        f->apply(canvas.data(), kW, kH, kW * 4, PixelBytes{2, 1, 0, 3});
        for (size_t i = 0; i < rgba.size(); i += 4) {
            uint8_t alone[4] = {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
            f->apply(alone, 1, 1, 4);
            // Ties the lone result to the source bytes for a transparent pixel. The comparisons
            // below then carry the same demand over to the whole image and the canvas copy.
            if (rgba[i + 3] == 0) {
                ASSERT_EQ(std::vector<uint8_t>(alone, alone + 4), std::vector<uint8_t>(rgba.begin() + i, rgba.begin() + i + 4));
            }
            ASSERT_EQ(std::vector<uint8_t>(whole.begin() + i, whole.begin() + i + 4), std::vector<uint8_t>(alone, alone + 4))
                << "pixel " << i / 4;
            // Reads the canvas bytes back in R G B A order before comparing. The match is exact,
            // with no allowance of 1, because both byte orders must go through the same
            // arithmetic.
            ASSERT_EQ((std::vector<uint8_t>{canvas[i + 2], canvas[i + 1], canvas[i], canvas[i + 3]}),
                      std::vector<uint8_t>(alone, alone + 4))
                << "pixel " << i / 4 << " in canvas order";
        }
    }
}

}  // namespace
}  // namespace engine
