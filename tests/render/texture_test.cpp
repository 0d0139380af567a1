// Loading images: pixels, the cache, the resource folder, and placeholders for missing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/engine.h"
#include "render_test_util.h"

namespace engine {
namespace {

using namespace engine::testing;

// Rows are stepped by the surface's pitch, not by width * 4, because SDL may pad the end of a row.
// Each pixel is taken as four bytes, and x and y are not checked, so callers must stay inside the
// image.
std::array<int, 4> texel(const Texture& t, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(t.surface()->pixels) + y * t.surface()->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The texture cache is static and outlives a fixture, so each test gets its own folder and leaves
// an empty cache behind. Tests that override TearDown have to call this one as well.
class TextureTest : public ::testing::Test {
protected:
    void TearDown() override { Texture::clearCache(); }
    TempDir dir;
};

TEST_F(TextureTest, LoadsPngAsStraightRgba) {
    // Half-transparent and fully transparent pixels keep their colour bytes (no premultiplying).
    writePng(dir.path() / "a.png", 3, 1, {200, 100, 50, 128, 10, 20, 30, 255, 90, 80, 70, 0});
    auto t = Texture::load((dir.path() / "a.png").string());
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isMissing());
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 1);
    ASSERT_NE(t->surface(), nullptr);
    // RGBA32 is SDL's name for the byte order R, G, B, A on either endianness. That is what lets
    // texel() read the four channels by plain byte index.
    EXPECT_EQ(t->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(texel(*t, 0, 0), (std::array<int, 4>{200, 100, 50, 128}));
    EXPECT_EQ(texel(*t, 1, 0), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ(texel(*t, 2, 0)[3], 0);
}

TEST_F(TextureTest, LoadsPngWithoutAlphaAsOpaque) {
    // Three bytes per pixel: the second pixel starts at p[3], and the six bytes written below fill
    // the whole 2 x 1 row. No alpha is stored, so the 255 expected after loading has to come from
    // the loader.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 24, SDL_PIXELFORMAT_RGB24);
    auto* p = static_cast<uint8_t*>(s->pixels);
    p[0] = 1, p[1] = 2, p[2] = 3, p[3] = 4, p[4] = 5, p[5] = 6;
    ASSERT_EQ(IMG_SavePNG(s, (dir.path() / "rgb.png").c_str()), 0);
    SDL_FreeSurface(s);
    auto t = Texture::load((dir.path() / "rgb.png").string());
    EXPECT_EQ(texel(*t, 0, 0), (std::array<int, 4>{1, 2, 3, 255}));
    EXPECT_EQ(texel(*t, 1, 0), (std::array<int, 4>{4, 5, 6, 255}));
}

TEST_F(TextureTest, CachesByPath) {
    writePng(dir.path() / "a.png", 1, 1, {1, 2, 3, 255});
    auto path = (dir.path() / "a.png").string();
    auto a = Texture::load(path);
    auto b = Texture::load(path, 50, 50);  // a placeholder size does not matter for a real file
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->width(), 1);
    Texture::clearCache();
    auto c = Texture::load(path);
    // The first texture is still held in a, so it stays alive after clearCache() and the reload
    // cannot land at the same address. The ids are compared as well, since they differ even where
    // an address could be reused.
    EXPECT_NE(a, c);
    EXPECT_NE(a->id(), c->id());
}

TEST_F(TextureTest, ImagesNobodyHoldsAreDroppedPastTheBudget) {
    for (const char* n : {"a", "b", "c", "d"}) writePng(dir.path() / (std::string(n) + ".png"), 2, 2, std::vector<uint8_t>(16, 9));
    auto path = [&](const char* n) { return (dir.path() / (std::string(n) + ".png")).string(); };
    // Two idle images take 32 bytes and fit into 40, three take 48 and do not. An image held by a
    // caller does not count as idle.
    Texture::setIdleCacheBytes(40);  // two idle 2 x 2 images (16 bytes each)
    auto held = Texture::load(path("a"));
    // Only the id is kept. Keeping the returned pointer would make the image a held one, and it
    // could no longer be dropped.
    uint64_t bId = Texture::load(path("b"))->id();
    uint64_t cId = Texture::load(path("c"))->id();
    Texture::load(path("d"));
    Texture::load(path("c"));  // c is used again: b is now the longest unused
    Texture::load(path("a"));
    // A fifth image pushes the idle ones (b, c, d: 48 bytes) past the budget: b goes.
    writePng(dir.path() / "e.png", 2, 2, std::vector<uint8_t>(16, 9));
    Texture::load(path("e"));
    EXPECT_EQ(Texture::load(path("a")), held) << "a held image is never dropped";
    EXPECT_EQ(Texture::load(path("c"))->id(), cId);
    EXPECT_NE(Texture::load(path("b"))->id(), bId) << "b was loaded again";
    // The budget is static and clearCache() in TearDown only empties the cache, so it is raised
    // again here. Otherwise later tests would run with 40 bytes.
    Texture::setIdleCacheBytes(96u << 20);
}

TEST_F(TextureTest, MissingFileGivesAPlaceholderOfTheAskedSize) {
    auto t = Texture::load("img/no-such-image.png", 30, 20);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isMissing());
    EXPECT_EQ(t->width(), 30);
    EXPECT_EQ(t->height(), 20);
    ASSERT_NE(t->surface(), nullptr);
    EXPECT_EQ(t->surface()->w, 30);
    EXPECT_EQ(t->surface()->h, 20);
    // A magenta frame...
    const std::array<int, 4> magenta{255, 0, 255, 255};
    EXPECT_EQ(texel(*t, 0, 0), magenta);
    // For a 30 x 20 image (29, 19) is the last pixel, so the two corners together show that the
    // frame spans the full size asked for. The next two points lie midway along the top and left
    // edges.
    EXPECT_EQ(texel(*t, 29, 19), magenta);
    EXPECT_EQ(texel(*t, 15, 0), magenta);
    EXPECT_EQ(texel(*t, 0, 10), magenta);
    // ...with the name written inside.
    int ink = 0;
    // The loops cover x 2 to 27 and y 2 to 17, which keeps the frame out of the count. Only a
    // minimum of white pixels is asked for, so the exact shape of the letters may change.
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 28; ++x)
            if (texel(*t, x, y) == std::array<int, 4>{255, 255, 255, 255}) ++ink;
    EXPECT_GT(ink, 10);
    // The same request gives the same placeholder.
    EXPECT_EQ(Texture::load("img/no-such-image.png", 30, 20), t);
}

TEST_F(TextureTest, PlaceholderWithoutASizeIs64) {
    auto t = Texture::load("img/also-missing.png");
    EXPECT_TRUE(t->isMissing());
    EXPECT_EQ(t->width(), 64);
    EXPECT_EQ(t->height(), 64);
    auto tiny = Texture::load("img/x.png", 1, 1);  // too small for a label: still a frame
    EXPECT_EQ(texel(*tiny, 0, 0), (std::array<int, 4>{255, 0, 255, 255}));
}

TEST_F(TextureTest, UnreadableFileGivesAPlaceholder) {
    // The file exists but cannot be decoded, which has to end in the same kind of placeholder as a
    // file that is not there, again in the size asked for.
    std::ofstream(dir.path() / "broken.png") << "this is no image";
    auto t = Texture::load((dir.path() / "broken.png").string(), 8, 8);
    EXPECT_TRUE(t->isMissing());
    EXPECT_EQ(t->width(), 8);
    auto empty = Texture::load("", 4, 4);
    EXPECT_TRUE(empty->isMissing());
}

TEST_F(TextureTest, FromPixels) {
    const uint8_t px[] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto t = Texture::fromPixels("made", 2, 1, px);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->path(), "made");
    // At four bytes per pixel the second pixel starts at byte 4 of px, hence 5, 6, 7, 8.
    EXPECT_EQ(texel(*t, 1, 0), (std::array<int, 4>{5, 6, 7, 8}));
    // A zero width gives no texture at all, unlike a failed load, which gives a placeholder.
    // Callers of fromPixels() must therefore check for null.
    EXPECT_EQ(Texture::fromPixels("bad", 0, 3, px), nullptr);
    // Only growth of the revision is required, not a step of one.
    unsigned long before = t->revision();
    t->pixelsChanged();
    EXPECT_GT(t->revision(), before);
    EXPECT_FALSE(t->linearFiltering()) << "nearest-neighbour unless asked";
}

// With an engine: the resource folder and the console.
class TextureWithEngine : public TextureTest {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        o.silent = true;
        o.resourceDir = dir.path().string();
        // The data folder lies inside the temporary one, so whatever the engine writes there is
        // removed along with it.
        o.dataDir = (dir.path() / "data").string();
        engine_ = std::make_unique<Engine>(o);
    }
    void TearDown() override {
        // The engine goes first, while the temporary folder still exists, because dir belongs to
        // the base class and is destroyed after it. The base TearDown must be called by hand, as
        // this override replaces it and the cache would otherwise carry over into the next test.
        engine_.reset();
        TextureTest::TearDown();
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(TextureWithEngine, ResolvesPathsInTheResourceFolder) {
    // The image is written after the engine was built, so the name has to be looked up when load()
    // is called, not from a listing made at start.
    writePng(dir.path() / "img" / "cloud.png", 2, 2, std::vector<uint8_t>(16, 200));
    auto t = Texture::load("img/cloud.png");
    EXPECT_FALSE(t->isMissing());
    EXPECT_EQ(t->width(), 2);
    EXPECT_TRUE(engine_->missingAssets().empty());
}

TEST_F(TextureWithEngine, MissingImageIsReportedOnce) {
    for (int i = 0; i < 3; ++i) Texture::load("img/ghost.png");
    // Reporting goes by path, not by path and size: four loads in two sizes still leave one entry
    // and one console line.
    Texture::load("img/ghost.png", 10, 10);  // another size of the same missing file
    const auto& missing = engine_->missingAssets();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "img/ghost.png"), 1);
    int lines = 0;
    for (const auto& l : engine_->consoleLines())
        if (l.find("img/ghost.png") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(TextureWithEngine, MissingImageDrawsItsPlaceholder) {
    auto root = std::make_shared<Group>();
    auto img = std::make_shared<ImageObject>(Texture::load("img/ghost.png", 20, 10), 20, 10);
    // With both anchors at 0, x and y name the top left corner. The 20 x 10 image at (5, 5) then
    // covers x 5 to 24 and y 5 to 14, so (24, 14) is its last pixel and (25, 15) already shows the
    // background.
    img->anchorX = img->anchorY = 0;
    img->x = 5;
    img->y = 5;
    root->insert(img);
    engine_->renderer().draw(*root, {0, 0, 0, 1});
    EXPECT_EQ(engine_->renderer().pixel(5, 5), (Color{1, 0, 1, 1}));
    EXPECT_EQ(engine_->renderer().pixel(24, 14), (Color{1, 0, 1, 1}));
    EXPECT_EQ(engine_->renderer().pixel(25, 15), (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace engine
