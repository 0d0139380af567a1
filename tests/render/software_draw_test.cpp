// The software renderer's fast paths against what SDL draws: a tint or alpha held from frame to
// frame is drawn from a copy with it baked in (within the two steps of rounding SDL's fast blending
// differs by), a scaled copy held from frame to frame lands on the same pixels, turned and mirrored
// images take the colours SDL's mixing gives, and an object's animated filter keeps one copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/filter.h"
#include "engine/renderer_pixels.h"
#include "tests/render/render_test_util.h"

namespace engine::testing {
namespace {

// SDL's fast blitter mixes with a shift by 8 where its general one divides by 255: a channel of a
// blended pixel drawn from a baked copy may differ by this much, and no more.
constexpr int kBlendRounding = 2;

// A 4 x 4 image of many colours, half of it partly transparent.
std::shared_ptr<Texture> patchwork() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px.insert(px.end(), {uint8_t(30 + 60 * x), uint8_t(200 - 40 * y), uint8_t(90 + 37 * (x ^ y)), uint8_t(y < 2 ? 255 : 70 + 60 * x)});
    return Texture::fromPixels("patchwork", 4, 4, px.data());
}

// The blended colour SDL's general blitter gives: the tint and alpha multiplied in, then mixed.
int mixed(int src, int tint, int srcAlpha, int alphaMod, int dst) {
    const int a = srcAlpha * alphaMod / 255;
    const int c = src * tint / 255;
    return (a < 255 ? c * a / 255 : c) + (255 - a) * dst / 255;
}

class SoftwareDraw : public FrameTest {
protected:
    std::vector<Rgb> frame() {
        draw({0.2, 0.4, 0.6, 1});
        std::vector<Rgb> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(at(x, y));
        return out;
    }
    static int worst(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int d = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[i][c] - b[i][c]));
        return d;
    }
};

TEST_F(SoftwareDraw, ASteadyTintAndAlphaAreDrawnFromABakedCopy) {
    auto img = add(std::make_shared<ImageObject>(patchwork(), 4, 4));
    img->x = 10;
    img->y = 10;
    img->setFillColor(0.8, 0.5, 0.3, 0.6);
    const auto first = frame();  // SDL multiplies the tint in as it copies
    EXPECT_EQ(renderer->cacheStats().baked, 0u);
    const auto second = frame();  // the same as the frame before: from the baked copy
    EXPECT_EQ(renderer->cacheStats().baked, 1u);
    EXPECT_LE(worst(first, second), kBlendRounding);
    EXPECT_GT(worst(first, std::vector<Rgb>(first.size(), Rgb{51, 102, 153})), 20) << "the image is there";
    // An opaque pixel of the image, over the background: the tint exactly, the alpha mixed.
    EXPECT_NEAR(at(8, 8)[0], mixed(30, 204, 255, 153, 51), kBlendRounding);
    EXPECT_EQ(frame(), second) << "the copy is kept while the tint holds";
    EXPECT_EQ(renderer->cacheStats().baked, 1u);
}

TEST_F(SoftwareDraw, ATintThatMovesEveryFrameIsNotBaked) {
    auto img = add(std::make_shared<ImageObject>(patchwork(), 4, 4));
    img->x = 10;
    img->y = 10;
    for (int i = 0; i < 40; ++i) {
        img->alpha = 0.3 + i * 0.01;
        frame();
        EXPECT_EQ(renderer->cacheStats().baked, 0u) << "frame " << i;
    }
}

TEST_F(SoftwareDraw, AScaledImageHeldStillLandsOnTheSamePixels) {
    // Opaque and tinted: no blending, so the copy at its size on screen must match SDL's own
    // scaled copy pixel for pixel, at scales that do not divide evenly.
    std::vector<uint8_t> px;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) px.insert(px.end(), {uint8_t(35 * x), uint8_t(50 * y), uint8_t(17 * (x + y)), 255});
    auto tex = Texture::fromPixels("stripes", 7, 5, px.data());
    for (double scale : {1.37, 2.5, 0.61, 3.0}) {
        SCOPED_TRACE(scale);
        root = std::make_shared<Group>();
        auto img = add(std::make_shared<ImageObject>(tex, 7, 5));
        img->anchorX = img->anchorY = 0;
        img->x = 3;
        img->y = 2;
        img->xScale = scale;
        img->yScale = scale * 1.1;
        img->setFillColor(0.9, 0.7, 1.0);
        const auto first = frame();
        const auto second = frame();
        EXPECT_EQ(first, second);
        EXPECT_GE(renderer->cacheStats().baked, 1u);
        // Half transparent now: the same pixels, mixed within the rounding.
        img->alpha = 0.5;
        const auto third = frame();
        const auto fourth = frame();
        EXPECT_LE(worst(third, fourth), kBlendRounding);
    }
}

TEST_F(SoftwareDraw, AScaledImageCutByTheCanvasEdgeStaysAsSdlCutsIt) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 6 * 6; ++i) px.insert(px.end(), {uint8_t(40 * (i % 6)), uint8_t(40 * (i / 6)), 99, 255});
    auto img = add(std::make_shared<ImageObject>(Texture::fromPixels("edge", 6, 6, px.data()), 6, 6));
    img->anchorX = img->anchorY = 0;
    img->x = kW - 7.3;  // runs past the right edge
    img->y = 4;
    img->xScale = img->yScale = 1.7;
    img->setFillColor(0.5);
    const auto first = frame();
    EXPECT_EQ(frame(), first);
}

TEST_F(SoftwareDraw, TurnedAndMirroredImagesMixTheirColoursAsSdlDoes) {
    auto tex = image(2, 1, {{200, 40, 90}, {10, 250, 130}});
    auto turned = add(std::make_shared<ImageObject>(tex, 8, 4));
    turned->x = 10;
    turned->y = 10;
    turned->rotation = 30;
    turned->setFillColor(0.6, 1, 0.4, 0.5);
    auto mirrored = add(std::make_shared<ImageObject>(tex, 8, 4));
    mirrored->x = 30;
    mirrored->y = 20;
    mirrored->xScale = -1;
    mirrored->alpha = 0.75;
    draw({0.2, 0.4, 0.6, 1});
    // The middle of the turned image's left half: its first texel, tinted and mixed.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const Rgb left = at(int(std::floor(10 - 2 * c)), int(std::floor(10 - 2 * s)));
    EXPECT_EQ(left, (Rgb{mixed(200, 153, 255, 128, 51), mixed(40, 255, 255, 128, 102), mixed(90, 102, 255, 128, 153)}));
    // Mirrored: its right half shows the first texel.
    EXPECT_EQ(at(32, 20), (Rgb{mixed(200, 255, 255, 191, 51), mixed(40, 255, 255, 191, 102), mixed(90, 255, 255, 191, 153)}));
    EXPECT_EQ(at(28, 20), (Rgb{mixed(10, 255, 255, 191, 51), mixed(250, 255, 255, 191, 102), mixed(130, 255, 255, 191, 153)}));
    EXPECT_EQ(at(25, 20), (Rgb{51, 102, 153})) << "nothing beyond its edge";
}

TEST_F(SoftwareDraw, ATurnedImageStaysInsideItsGroupsClip) {
    auto g = add(std::make_shared<Group>());
    g->clip = Bounds{5, 5, 15, 15};
    auto img = add(std::make_shared<ImageObject>(image(1, 1, {kYellow}), 20, 20), g.get());
    img->x = 10;
    img->y = 10;
    img->rotation = 20;
    draw();
    expectRegion(0, 0, kW, kH, [](int x, int y) { return x >= 5 && x < 15 && y >= 5 && y < 15; }, kYellow);
}

TEST_F(SoftwareDraw, TheCanvasIsOpaqueWhateverWasBlendedOnIt) {
    auto img = add(std::make_shared<ImageObject>(patchwork(), 4, 4));
    img->x = 10;
    img->y = 10;
    img->alpha = 0.4;
    frame();
    frame();  // drawn through SDL's fast blending
    for (int y = 8; y < 12; ++y)
        for (int x = 8; x < 12; ++x) EXPECT_EQ(renderer->pixel(x, y).a, 1.0) << x << "," << y;
    TempDir dir;
    ASSERT_TRUE(renderer->savePng((dir.path() / "shot.png").string()));
    SDL_Surface* shot = IMG_Load((dir.path() / "shot.png").c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            ASSERT_EQ(static_cast<uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3], 255) << x << "," << y;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

// ---- Filtered copies --------------------------------------------------------------------------------

TEST_F(SoftwareDraw, AnAnimatedFilterFiltersIntoOneCopy) {
    auto img = add(std::make_shared<ImageObject>(image(1, 1, {{200, 100, 50}}), 2, 2));
    img->x = 10;
    img->y = 10;
    auto sepia = makeFilter(FilterKind::Sepia);
    img->setFilter(sepia);
    size_t bytes = 0;
    for (int i = 0; i <= 90; ++i) {
        sepia->setNumber("intensity", 1 - i / 90.0);
        draw();
        ASSERT_EQ(renderer->cacheStats().filtered, 1u) << "frame " << i;
        if (i == 0) bytes = renderer->cacheStats().filteredBytes;
        EXPECT_EQ(renderer->cacheStats().filteredBytes, bytes) << "frame " << i;
        // What is shown follows the intensity of this frame.
        uint8_t want[4] = {200, 100, 50, 255};
        sepia->apply(want, 1, 1, 4);
        EXPECT_EQ(at(10, 10), (Rgb{want[0], want[1], want[2]})) << "frame " << i;
    }
}

// A row of the same picture, scaled, faded and each with a sepia of its own easing off together
// (bushes as a title card colours in): one filtered copy serves the row every frame, and the row
// looks as a row of pictures of their own does, drawn without anything shared.
TEST_F(SoftwareDraw, ObjectsShowingOnePictureThroughTheSameFilterShareOneCopyAndLookAsApart) {
    constexpr int kRow = 6, kSteps = 4;
    auto play = [&](bool onePicture) {
        root = std::make_shared<Group>();
        renderer->purge();  // the copies of the row before go with it
        const auto picture = patchwork();
        std::vector<std::shared_ptr<Filter>> sepias;
        for (int i = 0; i < kRow; ++i) {
            auto img = add(std::make_shared<ImageObject>(onePicture ? picture : patchwork(), 12, 12));
            img->x = 6 + 12 * (i % 3);
            img->y = 6 + 12 * (i / 3);
            img->xScale = img->yScale = 0.5;  // 6 x 6 on screen, from 4 x 4 texels
            img->alpha = 0.8;
            sepias.push_back(makeFilter(FilterKind::Sepia));
            img->setFilter(sepias.back());
        }
        std::vector<std::vector<Rgb>> frames;
        size_t oneCopy = 0;
        for (int k = 0; k < kSteps; ++k) {
            for (auto& f : sepias) f->setNumber("intensity", 1 - k / double(kSteps));
            frames.push_back(frame());
            const auto stats = renderer->cacheStats();
            EXPECT_EQ(stats.filtered, size_t(kRow)) << "step " << k;
            if (k == 0) oneCopy = stats.filteredBytes / (onePicture ? 1 : kRow);
            EXPECT_EQ(stats.filteredBytes, onePicture ? oneCopy : kRow * oneCopy) << "step " << k;
        }
        return frames;
    };
    const auto shared = play(true);
    const auto apart = play(false);
    for (int k = 0; k < kSteps; ++k) EXPECT_LE(worst(shared[k], apart[k]), kBlendRounding) << "step " << k;
}

TEST_F(SoftwareDraw, AFilteredCopyGoesWithItsObject) {
    auto keep = add(std::make_shared<ImageObject>(image(1, 1, {kRed}), 2, 2));
    auto gone = add(std::make_shared<ImageObject>(image(1, 1, {kBlue}), 2, 2));
    keep->setFilter(makeFilter(FilterKind::Grayscale));
    gone->setFilter(makeFilter(FilterKind::Grayscale));
    draw();
    EXPECT_EQ(renderer->cacheStats().filtered, 2u);
    gone->removeSelf();
    renderer->purge();
    EXPECT_EQ(renderer->cacheStats().filtered, 1u) << "removed: its copy goes even while the object is still held";
    gone.reset();
    keep.reset();
    root = std::make_shared<Group>();
    renderer->purge();
    EXPECT_EQ(renderer->cacheStats().filtered, 0u);
}

TEST_F(SoftwareDraw, ASceneChangeDropsTheOldScenesCopiesAtTheNextFrame) {
    auto img = add(std::make_shared<ImageObject>(image(1, 1, {kRed}), 2, 2));
    img->setFilter(makeFilter(FilterKind::Sepia));
    draw();
    EXPECT_EQ(renderer->cacheStats().filtered, 1u);
    img.reset();
    root = std::make_shared<Group>();
    renderer->schedulePurge();
    EXPECT_EQ(renderer->cacheStats().filtered, 1u) << "nothing goes before the frame";
    draw();
    EXPECT_EQ(renderer->cacheStats().filtered, 0u);
}

// ---- The pixel helpers --------------------------------------------------------------------------------

TEST(RendererPixels, DivisionBy255IsExactOverEveryProductOfTwoBytes) {
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t b = 0; b < 256; ++b) ASSERT_EQ(pixels::div255(a * b), a * b / 255) << a << " x " << b;
}

TEST(RendererPixels, TheModulatedCopyMultipliesEachChannelAsSdlDoes) {
    // RGBA order in, canvas order out, whatever the source order.
    const uint8_t rgba[8] = {200, 100, 50, 255, 17, 255, 0, 128};
    auto tex = Texture::fromPixels("two", 2, 1, rgba);
    SDL_Surface* out = pixels::modulatedCopy(tex->surface(), SDL_Color{128, 255, 3, 77});
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->format->format, SDL_PIXELFORMAT_ARGB8888);
    const auto* p = static_cast<const uint32_t*>(out->pixels);
    auto channels = [](uint32_t v) { return std::vector<int>{int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)}; };
    EXPECT_EQ(channels(p[0]), (std::vector<int>{200 * 128 / 255, 100, 50 * 3 / 255, 255 * 77 / 255}));
    EXPECT_EQ(channels(p[1]), (std::vector<int>{17 * 128 / 255, 255, 0, 128 * 77 / 255}));
    EXPECT_FALSE(pixels::opaque(tex->surface()));
    SDL_FreeSurface(out);
    const uint8_t solid[4] = {1, 2, 3, 255};
    EXPECT_TRUE(pixels::opaque(Texture::fromPixels("solid", 1, 1, solid)->surface()));
}

// Our own pass over every kind of texel (clear, partly clear, opaque), with and without a tint,
// from either channel order, over a canvas of many colours: each pixel as SDL's general steps mix
// it. Rows of 37 pixels go four at a time where the machine can and one at a time at their ends.
TEST(RendererPixels, OurOwnPassMixesEveryPixelAsSdlsGeneralSteps) {
    constexpr int kW = 37, kH = 9;
    std::vector<uint8_t> rgba;
    for (int i = 0; i < kW * kH; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 53), uint8_t(i * 29 + 7), uint8_t(255 - i * 3), uint8_t(i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : i * 41)});
    auto tex = Texture::fromPixels("texels", kW, kH, rgba.data());
    SDL_Surface* canvasOrder = pixels::canvasCopy(tex->surface());
    for (const SDL_Surface* src : {static_cast<const SDL_Surface*>(tex->surface()), static_cast<const SDL_Surface*>(canvasOrder)})
        for (SDL_Color mod : {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 255, 255, 130}, SDL_Color{90, 200, 255, 255}, SDL_Color{17, 250, 128, 201}}) {
            SCOPED_TRACE(::testing::Message() << (src == canvasOrder ? "canvas order" : "RGBA") << " tint " << int(mod.r) << " "
                                            << int(mod.g) << " " << int(mod.b) << " alpha " << int(mod.a));
            SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
            auto* dst = static_cast<uint32_t*>(target->pixels);
            for (int i = 0; i < kW * kH; ++i) dst[i] = 0xff000000u | uint32_t(i * 97 % 256) << 16 | uint32_t(i * 13 % 256) << 8 | uint32_t(i % 256);
            std::vector<uint32_t> before(dst, dst + kW * kH);
            pixels::drawAffine(target, SDL_Rect{0, 0, kW, kH}, src, SDL_Rect{0, 0, kW, kH}, Affine{}, mod);
            for (int i = 0; i < kW * kH; ++i) {
                const uint8_t* t = &rgba[static_cast<size_t>(i) * 4];
                const uint32_t d = before[i];
                const Rgb want{mixed(t[0], mod.r, t[3], mod.a, d >> 16 & 255), mixed(t[1], mod.g, t[3], mod.a, d >> 8 & 255),
                               mixed(t[2], mod.b, t[3], mod.a, d & 255)};
                const Rgb got{int(dst[i] >> 16 & 255), int(dst[i] >> 8 & 255), int(dst[i] & 255)};
                ASSERT_EQ(got, want) << "pixel " << i;
                ASSERT_EQ(dst[i] >> 24, 255u) << "pixel " << i;
            }
            SDL_FreeSurface(target);
        }
    SDL_FreeSurface(canvasOrder);
}

}  // namespace
}  // namespace engine::testing
