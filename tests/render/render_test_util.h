// Helpers of the drawing tests: a headless frame, small images, a temporary folder.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine::testing {

using Rgb = std::array<int, 3>;

inline const Rgb kBlack{0, 0, 0};
inline const Rgb kRed{255, 0, 0};
inline const Rgb kGreen{0, 255, 0};
inline const Rgb kBlue{0, 0, 255};
inline const Rgb kWhite{255, 255, 255};
inline const Rgb kYellow{255, 255, 0};

// An image from a list of colours, row by row (opaque).
inline std::shared_ptr<Texture> image(int w, int h, const std::vector<Rgb>& px, const std::string& name = "test") {
    // The list must hold w * h colours, since fromPixels is given only a pointer and the size and
    // cannot check the length.
    std::vector<uint8_t> bytes;
    for (const auto& p : px) bytes.insert(bytes.end(), {uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2]), 255});
    return Texture::fromPixels(name, w, h, bytes.data());
}

// A fresh folder, removed afterwards.
class TempDir {
public:
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one process. create_directories returns false for a folder that already
    // exists, so the loop moves on to the next number and never adopts an old one.
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("brindle-render-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directories(path_)) break;
        }
    }
    // The overload with an error code does not throw, which matters because a destructor must not.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes an RGBA PNG (bytes R, G, B, A per pixel).
inline void writePng(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& rgba) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed assertion leaves only this helper, not the calling test, which goes on without the
    // file.
    ASSERT_NE(s, nullptr);
    // Copies row by row because the surface's pitch may be larger than w * 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba.data() + static_cast<size_t>(y * w * 4),
                    static_cast<size_t>(w * 4));
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A headless canvas with a root group, drawn on black.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::createHeadless(kW, kH);
        ASSERT_NE(renderer, nullptr);
        root = std::make_shared<Group>();
    }
    // The cache is static and outlives a test. Clearing it keeps textures from reaching the next
    // test, which may be given the same TempDir path again.
    void TearDown() override { Texture::clearCache(); }

    void draw(Color background = {0, 0, 0, 1}) { renderer->draw(*root, background); }

    // Rounds to the nearest byte value, so tests can compare whole numbers. Alpha is dropped.
    Rgb at(int x, int y) {
        Color c = renderer->pixel(x, y);
        return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
    }

    // Every pixel of the region [x0, x1) x [y0, y1): `inside` where in(x, y), else black.
    template <typename In>
    void expectRegion(int x0, int y0, int x1, int y1, In in, Rgb inside) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb want = in(x, y) ? inside : kBlack;
                EXPECT_EQ(at(x, y), want) << "pixel " << x << "," << y;
            }
    }

    // Insertion order is drawing order, so later additions cover earlier ones.
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> o, Group* parent = nullptr) {
        (parent ? parent : root.get())->insert(o);
        return o;
    }

    // x and y place the anchor, which is the centre unless the test moves it: 10 x 6 at (20, 15)
    // covers [15, 25) x [12, 18). Colours are given from 0 to 255 and divided down here.
    std::shared_ptr<RectObject> rect(double x, double y, double w, double h, Rgb c, Group* parent = nullptr) {
        auto r = std::make_shared<RectObject>(w, h);
        r->x = x;
        r->y = y;
        r->setFillColor(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
        return add(r, parent);
    }

    static constexpr int kW = 40, kH = 30;
    std::unique_ptr<Renderer> renderer;
    GroupPtr root;
};

}  // namespace engine::testing
