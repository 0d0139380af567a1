// Draws the display list with SDL2's renderer: in a window (letterboxed, nearest-neighbour) or
// headless on a software surface at canvas size.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/types.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Renderer {
public:
    // A resizable window of the device size showing the canvas letterboxed. nullptr on failure.
    static std::unique_ptr<Renderer> createWindow(const std::string& title, int deviceW, int deviceH, int canvasW, int canvasH);
    // A software renderer on a canvas-sized surface; needs no display.
    static std::unique_ptr<Renderer> createHeadless(int canvasW, int canvasH);
    virtual ~Renderer() = default;

    // Clears to the background and draws the stage back to front.
    virtual void draw(const Group& stage, Color background) = 0;
    // Shows the drawn frame (the window); nothing headless.
    virtual void present() = 0;
    // Writes the last drawn frame as a PNG at canvas size. False on failure. In a window, call it
    // between draw() and present() (the window's pixels are sampled back to canvas size).
    virtual bool savePng(const std::string& path) = 0;
    // Reads one pixel of the last drawn frame at canvas coordinates (tests); outside the canvas,
    // a transparent black.
    virtual Color pixel(int x, int y) = 0;

    // Window pixels per canvas unit (1 headless): texts are rasterised at this scale.
    virtual double pixelScale() const = 0;
    // Converts window coordinates (as SDL's mouse events give them: no logical size is set) to
    // canvas units, through the letterbox offset and scale.
    virtual Point windowToCanvas(double px, double py) const = 0;
    // The window changed size: recompute the letterbox.
    virtual void onResize() = 0;
    virtual SDL_Window* window() const = 0;

    // Drops what the renderer keeps for objects and images that are gone: uploads of textures
    // nobody holds, filtered copies and rasterised texts of objects that are gone (or not drawn for
    // a while). Runs every few seconds by itself.
    virtual void purge() {}
    // The scene changed: purge() when the next frame is drawn, once the old scene is freed.
    virtual void schedulePurge() {}

    // What the renderer keeps between frames (tests, benchmarks, debugging).
    struct CacheStats {
        size_t textures = 0;       // uploaded images and sheets
        size_t filtered = 0;       // objects drawn with a filter (those with the same pixels and values share a copy)
        size_t texts = 0;          // rasterised texts
        size_t baked = 0;          // copies with a steady tint or alpha multiplied in (software)
        size_t filteredBytes = 0;  // what the filtered copies take
    };
    virtual CacheStats cacheStats() const { return {}; }
};

}  // namespace engine
