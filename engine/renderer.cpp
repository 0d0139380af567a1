// The renderer: the display list drawn with SDL2's 2D renderer, in a window or headless.
//
// Every object is drawn through one affine transform from its local coordinates to output pixels
// (the letterbox offset and scale included), so texts can be rasterised at the real scale and drawn
// 1:1. Textured quads go through SDL_RenderCopyExF: axis-aligned ones (any scale, mirrored, or
// turned by a multiple of 90 degrees) with their edges snapped to whole pixels, turned ones with
// SDL's own rotation; only skewed quads use SDL_RenderGeometry. Shapes are filled as whole-pixel
// spans, opaque ones without blending. Textures are uploaded once per Texture; an object's filtered
// copy is kept per object (an animated parameter filters into the same copy again); rasterised
// texts per object revision and scale.
//
// Drawing in software (headless, or a window without a GPU) has its own fast paths, because SDL's
// general blitters for a tint or an alpha are slow: textures are kept in the canvas's pixel order;
// a texture an object draws with the same tint and alpha as in the frame before is drawn from a
// copy with them baked in, which SDL's fast blending blitters take; and on the headless canvas,
// quads turned by any angle (or skewed) are drawn onto the surface in one pass of our own.
#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/filter.h"
#include "engine/renderer_pixels.h"
#include "engine/text_render.h"
#include "engine/texture.h"

namespace engine {
namespace {

struct DPoint {
    double x, y;
};

// A point through a transform, as SDL's float point.
SDL_FPoint fp(const Affine& m, double x, double y) {
    return {static_cast<float>(m.a * x + m.c * y + m.tx), static_cast<float>(m.b * x + m.d * y + m.ty)};
}

// The object's own transform: translate, rotate (degrees, clockwise), scale.
Affine localTransform(const DisplayObject& o) {
    double rot = std::isfinite(o.rotation) ? std::fmod(o.rotation, 360.0) : 0;
    if (rot < 0) rot += 360;
    double cs, sn;
    // Quarter turns exactly, so that turned pixel art stays on the pixel grid.
    if (rot == 0) {
        cs = 1, sn = 0;
    } else if (rot == 90) {
        cs = 0, sn = 1;
    } else if (rot == 180) {
        cs = -1, sn = 0;
    } else if (rot == 270) {
        cs = 0, sn = -1;
    } else {
        double r = rot * M_PI / 180.0;
        cs = std::cos(r), sn = std::sin(r);
    }
    double sx = std::isfinite(o.xScale) ? o.xScale : 1, sy = std::isfinite(o.yScale) ? o.yScale : 1;
    double x = std::isfinite(o.x) ? o.x : 0, y = std::isfinite(o.y) ? o.y : 0;
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

uint8_t to8(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(std::lround(v * 255));
}

double clamp01(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Pixel i is covered when its centre i + 0.5 lies in [lo, hi). Far off-screen edges (a huge
// scale, a stray coordinate) are held within 2^28 pixels, so that no conversion to int overflows
// and the difference of two edges still fits.
int edge(double v) {
    constexpr double kFar = 1 << 28;
    if (!(v > -kFar)) return -(1 << 28);  // NaN too
    if (v > kFar) return 1 << 28;
    return static_cast<int>(std::ceil(v - 0.5 - 1e-7));
}

constexpr double kEps = 1e-9;
constexpr uint64_t kPurgeEvery = 150;   // frames
constexpr uint64_t kTextUnusedFrames = 300;
constexpr uint64_t kFilteredUnusedFrames = 300;
constexpr uint64_t kBakedUnusedFrames = 30;
constexpr size_t kBakedMaxBytes = 64u << 20;
constexpr uint32_t kCanvasFormat = SDL_PIXELFORMAT_ARGB8888;

// Frames drawn by every renderer of the run: an object's draw note says in which one it was
// last drawn, so "the frame before" is exact however many renderers come and go.
uint64_t drawSerial = 0;

uint32_t packed(SDL_Color c) {
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 | static_cast<uint32_t>(c.b) << 8 | c.a;
}

bool modulates(SDL_Color c) { return (c.r & c.g & c.b & c.a) != 255; }

// The bytes of a canvas-order pixel, for the filters.
constexpr PixelBytes kCanvasBytes = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PixelBytes{2, 1, 0, 3} : PixelBytes{1, 2, 3, 0};

// A texture as the renderer draws it: SDL's copy, and the pixels it was made from (nullptr when
// the renderer keeps none: on a GPU, where only SDL draws).
struct Source {
    SDL_Texture* tex = nullptr;
    const SDL_Surface* pixels = nullptr;
    bool opaque = false;   // every pixel has alpha 255
    uint64_t version = 0;  // names these pixels: a new texture, or new pixels in one, get a new number
};

class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override {
        // Texts measured after this renderer is gone are laid out at scale 1 again, as before it came.
        text::setMeasureScale(1);
        clearCaches();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (target_) SDL_FreeSurface(target_);
    }

    bool initHeadless(int canvasW, int canvasH) {
        canvasW_ = std::max(1, canvasW);
        canvasH_ = std::max(1, canvasH);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, canvasW_, canvasH_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!target_) return false;
        SDL_SetSurfaceBlendMode(target_, SDL_BLENDMODE_NONE);  // read back as it stands
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        if (!renderer_) return false;
        setup();
        return true;
    }

    bool initWindow(const std::string& title, int deviceW, int deviceH, int canvasW, int canvasH) {
        canvasW_ = std::max(1, canvasW);
        canvasH_ = std::max(1, canvasH);
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SDL_Log("Renderer: no video: %s", SDL_GetError());
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, deviceW),
                                   std::max(1, deviceH), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            SDL_Log("Renderer: no window: %s", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            SDL_Log("Renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            SDL_Log("Renderer: no renderer: %s", SDL_GetError());
            return false;
        }
        setup();
        return true;
    }

    void draw(const Group& stage, Color background) override {
        ++frame_;
        serial_ = ++drawSerial;
        sharedFiltered_.clear();
        drawnThisFrame_.clear();
        // The frame after a scene change: the old scene is freed by now.
        if (purgeScheduled_) purge();
        SDL_RenderSetClipRect(renderer_, nullptr);
        clip_ = viewport_;
        const SDL_Color bg{to8(background.r), to8(background.g), to8(background.b), 255};
        if (target_) {
            // The canvas is the whole surface: the background covers it.
            fillRects(&viewport_, 1, bg);
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(renderer_, &viewport_);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (window_) SDL_RenderSetClipRect(renderer_, &viewport_);

        Affine root{scale_, 0, 0, scale_, static_cast<double>(viewport_.x), static_cast<double>(viewport_.y)};
        drawObject(stage, root, 1.0);
        SDL_RenderFlush(renderer_);
        if (frame_ % kPurgeEvery == 0) purge();
        dropUnusedBaked();
    }

    void purge() override {
        purgeScheduled_ = false;
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.source.expired()) {
                destroyTexture(it->second.tex, it->second.version);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->second.owner.expired() || frame_ - it->second.lastFrame > kTextUnusedFrames) {
                destroyText(it->second);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
        // Filtered copies of objects that are gone, or that have not been drawn for a while.
        for (auto it = filtered_.begin(); it != filtered_.end();) {
            auto owner = it->second.owner.lock();
            if (!owner || owner->isRemoved() || frame_ - it->second.lastFrame > kFilteredUnusedFrames) {
                destroyFiltered(it->second);
                it = filtered_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void schedulePurge() override { purgeScheduled_ = true; }

    void present() override {
        if (window_) SDL_RenderPresent(renderer_);
    }

    bool savePng(const std::string& path) override {
        SDL_Surface* s = readCanvas();
        if (!s) return false;
        bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

    Color pixel(int x, int y) override {
        if (x < 0 || y < 0 || x >= canvasW_ || y >= canvasH_) return {0, 0, 0, 0};
        uint32_t v = 0;
        if (target_) {
            v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(target_->pixels) + y * target_->pitch +
                                                   x * 4);
            v |= 0xff000000u;  // the canvas is opaque (SDL's fast blending leaves its alpha byte a shade short)
        } else {
            SDL_Rect r{viewport_.x + static_cast<int>((x + 0.5) * scale_), viewport_.y + static_cast<int>((y + 0.5) * scale_),
                       1, 1};
            if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4) != 0) return {0, 0, 0, 0};
        }
        return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, ((v >> 24) & 255) / 255.0};
    }

    double pixelScale() const override { return scale_; }

    Point windowToCanvas(double px, double py) const override {
        // Window coordinates are in points; the output may have more pixels (high density).
        double kx = 1, ky = 1;
        if (window_) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (ww > 0 && wh > 0) {
                kx = static_cast<double>(outW_) / ww;
                ky = static_cast<double>(outH_) / wh;
            }
        }
        return {(px * kx - viewport_.x) / scale_, (py * ky - viewport_.y) / scale_};
    }

    void onResize() override {
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
        if (outW_ <= 0 || outH_ <= 0) {
            outW_ = canvasW_;
            outH_ = canvasH_;
        }
        if (!window_) {
            scale_ = 1;
            viewport_ = {0, 0, canvasW_, canvasH_};
        } else {
            scale_ = std::min(static_cast<double>(outW_) / canvasW_, static_cast<double>(outH_) / canvasH_);
            if (!(scale_ > 0)) scale_ = 1;
            int vw = static_cast<int>(std::lround(canvasW_ * scale_));
            int vh = static_cast<int>(std::lround(canvasH_ * scale_));
            viewport_ = {(outW_ - vw) / 2, (outH_ - vh) / 2, vw, vh};
        }
        text::setMeasureScale(scale_);
    }

    SDL_Window* window() const override { return window_; }

    CacheStats cacheStats() const override {
        CacheStats s{textures_.size(), filtered_.size(), texts_.size(), baked_.size(), 0};
        for (const auto& [o, e] : filtered_) s.filteredBytes += e.pixels ? static_cast<size_t>(e.pixels->h) * e.pixels->pitch * 2 : 0;
        return s;
    }

private:
    void setup() {
        SDL_RendererInfo info{};
        software_ = target_ || (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
        if (software_) {
            // SDL's fast blitters want the source in the canvas's channel order.
            const uint32_t out = target_ ? target_->format->format : SDL_GetWindowPixelFormat(window_);
            canvasOrder_ = out == kCanvasFormat || out == SDL_PIXELFORMAT_RGB888;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        onResize();
    }

    // ---- The walk ------------------------------------------------------------------------------

    // A group with a clip box: its children only inside the box (in window pixels, within any
    // clip already set by a group above).
    void drawClipped(const Group& g, const Affine& m, double alpha) {
        const Bounds& c = *g.clip;
        Point p[4] = {m.apply(c.xMin, c.yMin), m.apply(c.xMax, c.yMin), m.apply(c.xMin, c.yMax), m.apply(c.xMax, c.yMax)};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const auto& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        // The pixels whose centres lie in the box, as for every other edge.
        SDL_Rect box{edge(x0), edge(y0), 0, 0};
        box.w = edge(x1) - box.x;
        box.h = edge(y1) - box.y;
        SDL_Rect outer{};
        bool hadClip = SDL_RenderIsClipEnabled(renderer_);
        if (hadClip) {
            SDL_RenderGetClipRect(renderer_, &outer);
            if (!SDL_IntersectRect(&box, &outer, &box)) return;
        }
        if (box.w <= 0 || box.h <= 0) return;
        const SDL_Rect before = clip_;
        SDL_RenderSetClipRect(renderer_, &box);
        clip_ = box;
        for (const auto& child : g.children())
            if (child) drawObject(*child, m, alpha);
        SDL_RenderSetClipRect(renderer_, hadClip ? &outer : nullptr);
        clip_ = before;
    }

    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha) {
        if (!o.isVisible || o.isRemoved()) return;
        double alpha = parentAlpha * clamp01(o.alpha);
        if (alpha <= 0) return;
        Affine m = parent * localTransform(o);
        switch (o.kind()) {
            case ObjectKind::Group: {
                const auto& g = static_cast<const Group&>(o);
                if (g.clip) {
                    drawClipped(g, m, alpha);
                    break;
                }
                for (const auto& child : g.children())
                    if (child) drawObject(*child, m, alpha);
                break;
            }
            case ObjectKind::Rect:
            case ObjectKind::RoundedRect: {
                const auto& r = static_cast<const RectObject&>(o);
                drawShape(o, m, alpha, r.width(), r.height(), std::max(0.0, r.cornerRadius), false);
                break;
            }
            case ObjectKind::Circle: {
                const auto& c = static_cast<const CircleObject&>(o);
                double d = std::max(0.0, c.radius) * 2;
                drawShape(o, m, alpha, d, d, d / 2, true);
                break;
            }
            case ObjectKind::Image: {
                const auto& img = static_cast<const ImageObject&>(o);
                const auto& tex = img.texture();
                if (!tex || !tex->surface()) break;
                SDL_Rect src{0, 0, tex->width(), tex->height()};
                drawTextured(o, m, alpha, tex, nullptr, src, img.width(), img.height());
                break;
            }
            case ObjectKind::Sprite: {
                const auto& sp = static_cast<const SpriteObject&>(o);
                const auto& sheet = sp.sheet();
                if (!sheet || !sheet->texture() || !sheet->texture()->surface()) break;
                ImageSheet::Frame f = sheet->frame(sp.sheetFrame());
                SDL_Rect src{f.x, f.y, f.w, f.h};
                drawTextured(o, m, alpha, sheet->texture(), sheet.get(), src, sp.width(), sp.height());
                break;
            }
            case ObjectKind::Text: drawText(static_cast<const TextObject&>(o), m, alpha); break;
        }
    }

    // The local content rectangle of a leaf: its anchor at the origin.
    static void contentRect(const DisplayObject& o, double w, double h, double& x0, double& y0) {
        x0 = -o.anchorX * w;
        y0 = -o.anchorY * h;
    }

    bool culled(const SDL_FPoint* p, int n) const {
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (int i = 1; i < n; ++i) {
            minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
        }
        return maxX <= viewport_.x || maxY <= viewport_.y || minX >= viewport_.x + viewport_.w ||
               minY >= viewport_.y + viewport_.h || !(maxX > minX) || !(maxY > minY);
    }

    Color filtered(const DisplayObject& o, Color c) const {
        const auto& f = o.filter();
        if (f && !f->isIdentity()) c = f->applyToColor(c);
        return c;
    }

    // ---- Textured quads --------------------------------------------------------------------------

    void drawTextured(const DisplayObject& o, const Affine& m, double alpha, const std::shared_ptr<Texture>& tex,
                      const ImageSheet* sheet, SDL_Rect src, double w, double h) {
        if (src.w <= 0 || src.h <= 0 || !(w > 0) || !(h > 0)) return;
        double x0, y0;
        contentRect(o, w, h, x0, y0);
        SDL_FPoint q[4] = {fp(m, x0, y0), fp(m, x0 + w, y0), fp(m, x0 + w, y0 + h), fp(m, x0, y0 + h)};
        if (culled(q, 4)) return;
        Source source = o.filter() && !o.filter()->isIdentity() ? filteredSource(o, *tex, sheet, *o.filter())
                                                                 : uploaded(tex);
        if (!source.tex) return;
        Color tint = o.fill;
        SDL_Color col{to8(tint.r), to8(tint.g), to8(tint.b), to8(clamp01(tint.a) * alpha)};
        if (col.a == 0) return;
        quad(o, source, tex->width(), tex->height(), src, m, x0, y0, w, h, col, tex->linearFiltering());
    }

    // Whether o is drawn as in the frame before: from the same pixels, the same part of them at the
    // same size on screen (shape), with the same tint and alpha. Notes this frame's.
    bool steady(const DisplayObject& o, const Source& source, SDL_Color col, uint64_t shape) const {
        const uint32_t mod = packed(col);
        const DisplayObject::DrawNote now{serial_, mod, source.version, shape};
        const DisplayObject::DrawNote& was = o.drawNote;
        const bool same = was.frame + 1 == serial_ && was.modulation == mod && was.source == source.version && was.shape == shape;
        o.drawNote = now;
        return same;
    }

    // Whether another object drew these pixels this frame with the same tint at the same shape.
    // (A rare clash of the hash only makes a copy that is not needed: the copies have exact keys.)
    bool repeated(const Source& source, SDL_Color col, uint64_t shape) {
        const uint64_t k = (source.version * 0x9e3779b97f4a7c15ull ^ packed(col)) * 1099511628211ull ^ shape;
        return !drawnThisFrame_.insert(k).second;
    }

    static uint64_t shapeOf(const SDL_Rect& src, int w, int h) {
        uint64_t k = 1469598103934665603ull;
        for (int v : {src.x, src.y, src.w, src.h, w, h}) k = (k ^ static_cast<uint32_t>(v)) * 1099511628211ull;
        return k;
    }

    static bool inside(const SDL_Rect& r, const SDL_Rect& box) {
        return r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w && r.y + r.h <= box.y + box.h;
    }

    // Draws src of a texture of texW x texH onto the local rectangle (x0, y0, w, h) for o.
    void quad(const DisplayObject& o, const Source& source, int texW, int texH, SDL_Rect src, const Affine& m, double x0,
              double y0, double w, double h, SDL_Color col, bool linear) {
        SDL_Texture* t = source.tex;
        double sx = std::abs(m.b) + std::abs(m.c), sy = std::abs(m.a) + std::abs(m.d);
        bool straight = std::abs(m.b) <= kEps * sy && std::abs(m.c) <= kEps * sy;
        bool quarter = std::abs(m.a) <= kEps * sx && std::abs(m.d) <= kEps * sx;
        // On the headless canvas our own pass draws what SDL's software renderer draws slowly.
        const bool ownPass = target_ && !linear && pixels::readable(source.pixels);
        if (!straight && !quarter && ownPass) {
            o.drawNote = {};
            // Turned or skewed: texel space -> local -> canvas in one map.
            const double kx = w / src.w, ky = h / src.h;
            const Affine texel{kx, 0, 0, ky, x0 - src.x * kx, y0 - src.y * ky};
            SDL_RenderFlush(renderer_);  // what SDL has queued lies beneath
            pixels::drawAffine(target_, clip_, source.pixels, src, m * texel, col);
            return;
        }
        if (straight) {
            // Scale per local axis.
            const double p = m.a, qy = m.d;
            const SDL_FPoint c = fp(m, x0 + w / 2, y0 + h / 2);
            const double dw = std::abs(p) * w, dh = std::abs(qy) * h;
            const int flip = (p < 0 ? SDL_FLIP_HORIZONTAL : 0) | (qy < 0 ? SDL_FLIP_VERTICAL : 0);
            // A copy that runs far past the view is cut down to the texels that reach it: SDL's
            // scaled copies work in fixed point and wrap round on destinations that large.
            spansInView(src.x, src.w, c.x - dw / 2, c.x + dw / 2, viewport_.x, viewport_.x + viewport_.w,
                        flip & SDL_FLIP_HORIZONTAL, cols_);
            spansInView(src.y, src.h, c.y - dh / 2, c.y + dh / 2, viewport_.y, viewport_.y + viewport_.h,
                        flip & SDL_FLIP_VERTICAL, rows_);
            // Mirrored copies (SDL turns those through a scratch copy), and a tint or alpha that
            // changes from frame to frame on a copy at its own size.
            const bool unscaled = std::all_of(cols_.begin(), cols_.end(), [](const Span& s) { return s.srcLen == s.dstLen; }) &&
                                  std::all_of(rows_.begin(), rows_.end(), [](const Span& s) { return s.srcLen == s.dstLen; });
            const bool onePiece = rows_.size() == 1 && cols_.size() == 1;
            const SDL_Rect piece = onePiece ? SDL_Rect{cols_[0].dst, rows_[0].dst, cols_[0].dstLen, rows_[0].dstLen} : SDL_Rect{};
            const uint64_t shape = shapeOf(src, piece.w, piece.h) ^ flip;
            const bool steady = onePiece && this->steady(o, source, col, shape);
            // Scaled as another object drew it this frame (a row of the same bush fading in): the
            // copy at its size on screen serves them all.
            const bool repeats = onePiece && !steady && !unscaled && software_ && repeated(source, col, shape);
            if (!onePiece) o.drawNote = {};
            if (ownPass && (flip != 0 || (modulates(col) && !steady && unscaled))) {
                SDL_RenderFlush(renderer_);
                for (const Span& row : rows_)
                    for (const Span& cl : cols_)
                        pixels::drawAffine(target_, clip_, source.pixels, SDL_Rect{cl.src, row.src, cl.srcLen, row.srcLen},
                                           spanMap(cl, row, flip), col);
                return;
            }
            const bool opaque = source.opaque && col.a == 255;
            if ((steady || repeats) && software_ && flip == 0 && !linear) {
                if (!unscaled && inside(piece, clip_)) {
                    // Scaled, the same as in the frame before (or as another object this frame), and
                    // not cut by the view or a clip: a copy at its size on screen, with the tint and
                    // alpha in, is copied 1:1.
                    const SDL_Rect part{cols_[0].src, rows_[0].src, cols_[0].srcLen, rows_[0].srcLen};
                    if (SDL_Texture* copy = copyFor(source, col, part, piece.w, piece.h)) {
                        prepare(copy, {255, 255, 255, 255}, false);
                        SDL_SetTextureBlendMode(copy, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                        const SDL_Rect all{0, 0, piece.w, piece.h};
                        SDL_RenderCopy(renderer_, copy, &all, &piece);
                        return;
                    }
                } else if (steady && modulates(col)) {
                    if (SDL_Texture* baked = copyFor(source, col, SDL_Rect{0, 0, texW, texH}, texW, texH)) {
                        t = baked;
                        col = {255, 255, 255, 255};
                    }
                }
            }
            prepare(t, col, linear);
            // An opaque copy is copied as it stands (SDL copies rows, or stretches, without blending).
            SDL_SetTextureBlendMode(t, opaque && flip == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            for (const Span& row : rows_)
                for (const Span& cl : cols_) {
                    SDL_Rect s{cl.src, row.src, cl.srcLen, row.srcLen};
                    SDL_FRect dst{static_cast<float>(cl.dst), static_cast<float>(row.dst), static_cast<float>(cl.dstLen),
                                  static_cast<float>(row.dstLen)};
                    if (flip == 0)
                        SDL_RenderCopyF(renderer_, t, &s, &dst);
                    else
                        SDL_RenderCopyExF(renderer_, t, &s, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
                }
            return;
        }
        if (quarter && software_ && modulates(col) && steady(o, source, col, shapeOf(src, 0, 0))) {
            if (SDL_Texture* baked = copyFor(source, col, SDL_Rect{0, 0, texW, texH}, texW, texH)) {
                t = baked;
                col = {255, 255, 255, 255};
            }
        } else if (!quarter) {
            o.drawNote = {};
        }
        prepare(t, col, linear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        if (quarter) {
            // Turned: the box on screen is dh wide and dw high; the rectangle before the turn has
            // the snapped box's sizes swapped and the same centre. Scale per local axis, before the turn.
            const double p = m.b, qy = -m.c;
            const SDL_FPoint c = fp(m, x0 + w / 2, y0 + h / 2);
            const double dw = std::abs(p) * w, dh = std::abs(qy) * h;
            int cl = edge(c.x - dh / 2), cr = edge(c.x + dh / 2);
            int ct = edge(c.y - dw / 2), cb = edge(c.y + dw / 2);
            if (cr <= cl || cb <= ct) return;
            double cx = (cl + cr) / 2.0, cy = (ct + cb) / 2.0;
            double uw = cb - ct, uh = cr - cl;
            SDL_FRect dst{static_cast<float>(cx - uw / 2), static_cast<float>(cy - uh / 2), static_cast<float>(uw),
                          static_cast<float>(uh)};
            int flip = (p < 0 ? SDL_FLIP_HORIZONTAL : 0) | (qy < 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, t, &src, &dst, 90.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // Turned by any angle, axes still square to each other: SDL turns the copy itself.
        double p = std::hypot(m.a, m.b);
        if (p > 0) {
            double cs = m.a / p, sn = m.b / p;
            double q = m.d * cs - m.c * sn;  // the local y axis' scale (negative: flipped)
            if (std::abs(m.a * m.c + m.b * m.d) <= 1e-9 * p * std::abs(q) && q != 0) {
                SDL_FPoint c = fp(m, x0 + w / 2, y0 + h / 2);
                double dw = p * w, dh = std::abs(q) * h;
                SDL_FRect dst{static_cast<float>(c.x - dw / 2), static_cast<float>(c.y - dh / 2), static_cast<float>(dw),
                              static_cast<float>(dh)};
                SDL_RenderCopyExF(renderer_, t, &src, &dst, std::atan2(sn, cs) * 180.0 / M_PI, nullptr,
                                  q < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
                return;
            }
        }
        // Skewed (a turned child of a group scaled unevenly): two textured triangles.
        float u0 = static_cast<float>(src.x) / texW, v0 = static_cast<float>(src.y) / texH;
        float u1 = static_cast<float>(src.x + src.w) / texW, v1 = static_cast<float>(src.y + src.h) / texH;
        SDL_Vertex v[4];
        const double lx[4] = {x0, x0 + w, x0 + w, x0}, ly[4] = {y0, y0, y0 + h, y0 + h};
        const float tu[4] = {u0, u1, u1, u0}, tv[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i) v[i] = {fp(m, lx[i], ly[i]), col, {tu[i], tv[i]}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        geometry(t, v, 4, idx, 6);
    }

    void prepare(SDL_Texture* t, SDL_Color col, bool linear) {
        SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
    }

    // One axis of a straight copy: texels [src, src + srcLen) onto pixels [dst, dst + dstLen).
    struct Span {
        int src, srcLen;
        int dst, dstLen;
    };

    // The map from texels to canvas pixels of one piece of a straight copy (mirrored as flip says).
    static Affine spanMap(const Span& cols, const Span& rows, int flip) {
        const double kx = static_cast<double>(cols.dstLen) / cols.srcLen, ky = static_cast<double>(rows.dstLen) / rows.srcLen;
        Affine a{kx, 0, 0, ky, cols.dst - cols.src * kx, rows.dst - rows.src * ky};
        if (flip & SDL_FLIP_HORIZONTAL) a.a = -kx, a.tx = cols.dst + cols.dstLen + cols.src * kx;
        if (flip & SDL_FLIP_VERTICAL) a.d = -ky, a.ty = rows.dst + rows.dstLen + rows.src * ky;
        return a;
    }

    // The pieces of the texels [s0, s0 + n) drawn onto the pixels [lo, hi) that are worth copying
    // for the view [v0, v1), their edges snapped to whole pixels: the whole copy when it stays near
    // the view (every ordinary case); else only the texels that reach the view, one piece each when
    // the texels are wide (each cut to the view: a texel is one colour however much of it is cut).
    static void spansInView(int s0, int n, double lo, double hi, int v0, int v1, bool flipped, std::vector<Span>& out) {
        out.clear();
        if (!std::isfinite(lo) || !std::isfinite(hi) || n <= 0) return;
        constexpr double kNear = 4096;  // pixels past the view that a copy may still run whole
        auto piece = [&out](int src, int len, double d0, double d1) {
            int a = edge(d0), b = edge(d1);
            if (b > a) out.push_back({src, len, a, b - a});
        };
        if (lo >= v0 - kNear && hi <= v1 + kNear) {
            piece(s0, n, lo, hi);
            return;
        }
        const double per = (hi - lo) / n;  // pixels a texel
        const double a = std::max(lo, static_cast<double>(v0)), b = std::min(hi, static_cast<double>(v1));
        if (!(b > a) || !(per > 0)) return;
        int t0 = static_cast<int>(std::clamp(std::floor((a - lo) / per), 0.0, n - 1.0));
        int t1 = static_cast<int>(std::clamp(std::ceil((b - lo) / per), t0 + 1.0, static_cast<double>(n)));
        // Texel t counted on screen from lo is texel n - 1 - t of the source when mirrored.
        auto source = [&](int from, int to) { return flipped ? s0 + n - to : s0 + from; };
        // SDL's software stretch steps in 16.16 fixed point and strays by a pixel at large
        // magnifications: texels wider than this go one copy each, which is exact.
        constexpr double kWideTexel = 64;
        if (per <= kWideTexel) {
            piece(source(t0, t1), t1 - t0, lo + t0 * per, lo + t1 * per);
            return;
        }
        for (int t = t0; t < t1; ++t)
            piece(source(t, t + 1), 1, std::max(lo + t * per, v0 - 1.0), std::min(lo + (t + 1) * per, v1 + 1.0));
    }

    // SDL_RenderGeometry. The software renderer takes two triangles that share an edge for an
    // axis-aligned rectangle when their corners line up by chance (SDL 2.26), so it gets one
    // triangle a call.
    void geometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
        if (!software_) {
            SDL_RenderGeometry(renderer_, t, v, nv, idx, ni);
            return;
        }
        for (int i = 0; i + 2 < ni; i += 3) SDL_RenderGeometry(renderer_, t, v, nv, idx + i, 3);
    }

    // ---- Shapes ----------------------------------------------------------------------------------

    void drawShape(const DisplayObject& o, const Affine& m, double alpha, double w, double h, double radius,
                   bool circle) {
        if (!(w >= 0) || !(h >= 0)) return;
        double x0, y0;
        contentRect(o, w, h, x0, y0);
        double sw = std::isfinite(o.strokeWidth) ? std::max(0.0, o.strokeWidth) : 0;
        // The stroke lies across the edge: floor(width / 2) inside, the rest outside (so a
        // one-unit stroke is a frame around the shape).
        double in = std::floor(sw / 2), out = sw - in;
        SDL_FPoint bounds[4] = {fp(m, x0 - out, y0 - out), fp(m, x0 + w + out, y0 - out),
                                fp(m, x0 + w + out, y0 + h + out), fp(m, x0 - out, y0 + h + out)};
        if (culled(bounds, 4)) return;

        Color fc = filtered(o, o.fill);
        SDL_Color fill{to8(fc.r), to8(fc.g), to8(fc.b), to8(clamp01(fc.a) * alpha)};
        Color scol = filtered(o, o.stroke);
        SDL_Color stroke{to8(scol.r), to8(scol.g), to8(scol.b), to8(clamp01(scol.a) * alpha)};
        double r = std::min({radius, w / 2, h / 2});
        bool straight = std::abs(m.b) <= kEps && std::abs(m.c) <= kEps;

        if (r <= 0 && !circle && straight) {
            // The common case (stars, dust, panels): whole-pixel rectangles.
            if (fill.a) fillDeviceRect(m, x0, y0, x0 + w, y0 + h, fill);
            if (sw > 0 && stroke.a) {
                double ix0 = std::min(x0 + in, x0 + w / 2), ix1 = std::max(x0 + w - in, x0 + w / 2);
                double iy0 = std::min(y0 + in, y0 + h / 2), iy1 = std::max(y0 + h - in, y0 + h / 2);
                fillDeviceRect(m, x0 - out, y0 - out, x0 + w + out, iy0, stroke);
                fillDeviceRect(m, x0 - out, iy1, x0 + w + out, y0 + h + out, stroke);
                fillDeviceRect(m, x0 - out, iy0, ix0, iy1, stroke);
                fillDeviceRect(m, ix1, iy0, x0 + w + out, iy1, stroke);
            }
            return;
        }

        // Segments per corner from the radius in output pixels.
        double devScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        int segs = r > 0 ? static_cast<int>(std::clamp(std::ceil((r + out) * devScale / 2) + 1, 2.0, 32.0)) : 0;
        double cx = x0 + w / 2, cy = y0 + h / 2;
        if (fill.a && w > 0 && h > 0) {
            outline(m, cx, cy, w / 2, h / 2, r, segs, outer_);
            fillConvex(outer_, nullptr, fill);
        }
        if (sw > 0 && stroke.a) {
            outline(m, cx, cy, w / 2 + out, h / 2 + out, r > 0 ? r + out : 0, segs, outer_);
            bool hollow = w / 2 > in && h / 2 > in;
            if (hollow) outline(m, cx, cy, w / 2 - in, h / 2 - in, std::max(0.0, r - in), segs, inner_);
            fillConvex(outer_, hollow ? &inner_ : nullptr, stroke);
        }
    }

    // Fills a convex polygon given in output pixels, less a convex hole inside it, with one
    // whole-pixel span a row: a pixel is in when its centre is. Exact on every renderer (SDL's
    // software triangles have half-pixel precision) and cheap for the small shapes of the game.
    void fillConvex(const std::vector<DPoint>& poly, const std::vector<DPoint>* hole, SDL_Color c) {
        if (poly.size() < 3) return;
        double minY = poly[0].y, maxY = poly[0].y;
        for (const auto& p : poly) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        int r0 = std::max(edge(minY), viewport_.y), r1 = std::min(edge(maxY), viewport_.y + viewport_.h);
        if (r1 <= r0) return;
        auto rows = static_cast<size_t>(r1 - r0);
        spans(poly, r0, rows, left_, right_);
        if (hole) spans(*hole, r0, rows, holeLeft_, holeRight_);
        rects_.clear();
        int vx0 = viewport_.x, vx1 = viewport_.x + viewport_.w;
        for (size_t i = 0; i < rows; ++i) {
            if (!(left_[i] < right_[i])) continue;
            int y = r0 + static_cast<int>(i);
            int x0 = std::max(edge(left_[i]), vx0), x1 = std::min(edge(right_[i]), vx1);
            if (hole && holeLeft_[i] < holeRight_[i]) {
                int h0 = edge(holeLeft_[i]), h1 = edge(holeRight_[i]);
                if (std::min(h0, x1) > x0) rects_.push_back({x0, y, std::min(h0, x1) - x0, 1});
                if (x1 > std::max(h1, x0)) rects_.push_back({std::max(h1, x0), y, x1 - std::max(h1, x0), 1});
            } else if (x1 > x0) {
                rects_.push_back({x0, y, x1 - x0, 1});
            }
        }
        if (rects_.empty()) return;
        fillRects(rects_.data(), static_cast<int>(rects_.size()), c);
    }

    // For each row from r0, the x range of the convex polygon at the row's centre line.
    static void spans(const std::vector<DPoint>& poly, int r0, size_t rows, std::vector<double>& lo,
                      std::vector<double>& hi) {
        lo.assign(rows, HUGE_VAL);
        hi.assign(rows, -HUGE_VAL);
        size_t n = poly.size();
        for (size_t k = 0; k < n; ++k) {
            DPoint a = poly[k], b = poly[(k + 1) % n];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            int from = std::max(edge(a.y), r0), to = std::min(edge(b.y), r0 + static_cast<int>(rows));
            double slope = (b.x - a.x) / (b.y - a.y);
            for (int y = from; y < to; ++y) {
                double x = a.x + (y + 0.5 - a.y) * slope;
                auto i = static_cast<size_t>(y - r0);
                lo[i] = std::min(lo[i], x);
                hi[i] = std::max(hi[i], x);
            }
        }
    }

    // Whole-pixel rectangles in one colour. An opaque colour is written as it is, without
    // blending (which costs a multiply a pixel and gives the same colour); on the headless canvas
    // by our own rows, which stay in the cache for what is drawn over them.
    void fillRects(const SDL_Rect* rects, int n, SDL_Color c) {
        if (c.a == 255 && target_) {
            SDL_RenderFlush(renderer_);
            const uint32_t px = 0xff000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
            for (int i = 0; i < n; ++i) {
                SDL_Rect r;
                if (!SDL_IntersectRect(&rects[i], &clip_, &r)) continue;
                for (int y = r.y; y < r.y + r.h; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + static_cast<ptrdiff_t>(y) * target_->pitch);
                    std::fill(row + r.x, row + r.x + r.w, px);
                }
            }
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRects(renderer_, rects, n);
    }

    void fillDeviceRect(const Affine& m, double lx0, double ly0, double lx1, double ly1, SDL_Color c) {
        SDL_FPoint p0 = fp(m, lx0, ly0), p1 = fp(m, lx1, ly1);
        int l = edge(std::min(p0.x, p1.x)), r = edge(std::max(p0.x, p1.x));
        int t = edge(std::min(p0.y, p1.y)), b = edge(std::max(p0.y, p1.y));
        if (r <= l || b <= t) return;
        const SDL_Rect rect{l, t, r - l, b - t};
        fillRects(&rect, 1, c);
    }

    // The outline of a rounded rectangle centred on (cx, cy) in output pixels, clockwise from the
    // top-left arc: 4 * (segs + 1) points.
    static void outline(const Affine& m, double cx, double cy, double hw, double hh, double r, int segs,
                        std::vector<DPoint>& out) {
        out.clear();
        r = std::min({r, hw, hh});
        const double corners[4][3] = {{cx - hw + r, cy - hh + r, M_PI},
                                      {cx + hw - r, cy - hh + r, 1.5 * M_PI},
                                      {cx + hw - r, cy + hh - r, 0},
                                      {cx - hw + r, cy + hh - r, 0.5 * M_PI}};
        for (const auto& k : corners) {
            for (int i = 0; i <= segs; ++i) {
                double ang = k[2] + (segs ? (M_PI / 2) * i / segs : 0);
                Point p = m.apply(k[0] + r * std::cos(ang), k[1] + r * std::sin(ang));
                out.push_back({p.x, p.y});
            }
        }
    }

    // ---- Texts -----------------------------------------------------------------------------------

    struct TextEntry {
        std::weak_ptr<const DisplayObject> owner;
        uint64_t revision = 0;
        double scale = 0;
        SDL_Texture* tex = nullptr;
        SDL_Surface* pixels = nullptr;  // kept in software (baked tints, turned texts)
        uint64_t version = 0;
        int texW = 0, texH = 0;
        double w = 0, h = 0;
        uint64_t lastFrame = 0;
    };

    void destroyText(TextEntry& e) {
        destroyTexture(e.tex, e.version);
        if (e.pixels) SDL_FreeSurface(e.pixels);
        e.tex = nullptr;
        e.pixels = nullptr;
    }

    void drawText(const TextObject& t, const Affine& m, double alpha) {
        auto it = texts_.find(&t);
        if (it == texts_.end() || it->second.owner.expired() || it->second.revision != t.revision() ||
            it->second.scale != scale_) {
            if (it != texts_.end()) {
                destroyText(it->second);
                texts_.erase(it);
            }
            TextEntry e;
            e.owner = t.weak_from_this();
            e.revision = t.revision();
            e.scale = scale_;
            text::Raster r = text::rasterize(t.options(), scale_);
            e.w = r.width;
            e.h = r.height;
            if (r.surface) {
                e.texW = r.surface->w;
                e.texH = r.surface->h;
                e.tex = makeTexture(r.surface);
                e.version = nextVersion_++;
                if (software_) e.pixels = canvasPixels(r.surface);
                SDL_FreeSurface(r.surface);
            }
            it = texts_.emplace(&t, std::move(e)).first;
        }
        TextEntry& e = it->second;
        e.lastFrame = frame_;
        if (!e.tex) return;
        double x0, y0;
        contentRect(t, e.w, e.h, x0, y0);
        // The raster covers the box (or the lines) at scale_ pixels a unit.
        double w = e.texW / scale_, h = e.texH / scale_;
        SDL_FPoint q[4] = {fp(m, x0, y0), fp(m, x0 + w, y0), fp(m, x0 + w, y0 + h), fp(m, x0, y0 + h)};
        if (culled(q, 4)) return;
        Color c = filtered(t, t.fill);
        SDL_Color col{to8(c.r), to8(c.g), to8(c.b), to8(clamp01(c.a) * alpha)};
        if (col.a == 0) return;
        quad(t, {e.tex, e.pixels, false, e.version}, e.texW, e.texH, SDL_Rect{0, 0, e.texW, e.texH}, m, x0, y0, w, h, col,
             false);
    }

    // ---- Texture caches --------------------------------------------------------------------------

    struct Uploaded {
        std::weak_ptr<Texture> source;
        SDL_Texture* tex = nullptr;
        unsigned long revision = 0;
        bool opaque = false;
        uint64_t version = 0;
    };

    // A copy of s in the canvas's order when SDL draws faster from that; else s itself. The caller
    // frees what differs from s.
    SDL_Surface* inCanvasOrder(SDL_Surface* s) {
        if (!canvasOrder_ || !s || s->format->format == kCanvasFormat) return s;
        SDL_Surface* c = pixels::canvasCopy(s);
        return c ? c : s;
    }

    // A copy of s the renderer's own pixel work reads (canvas order), or nullptr.
    static SDL_Surface* canvasPixels(SDL_Surface* s) {
        SDL_Surface* c = pixels::canvasCopy(s);
        if (c && !pixels::readable(c)) {
            SDL_FreeSurface(c);
            return nullptr;
        }
        return c;
    }

    SDL_Texture* makeTexture(SDL_Surface* s) {
        SDL_Surface* ordered = inCanvasOrder(s);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, ordered);
        if (ordered != s) SDL_FreeSurface(ordered);
        if (!t) {
            SDL_Log("Renderer: cannot upload a texture: %s", SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    }

    // Every SDL texture a source draws from goes here, so that its baked copies go with it.
    void destroyTexture(SDL_Texture* t, uint64_t version) {
        dropBaked(version);
        if (t) SDL_DestroyTexture(t);
    }

    Source uploaded(const std::shared_ptr<Texture>& tex) {
        const SDL_Surface* pixels = software_ ? tex->surface() : nullptr;
        auto it = textures_.find(tex->id());
        if (it != textures_.end() && it->second.revision == tex->revision())
            return {it->second.tex, pixels, it->second.opaque, it->second.version};
        if (it != textures_.end()) {
            destroyTexture(it->second.tex, it->second.version);
            textures_.erase(it);
        }
        Uploaded u;
        u.source = tex;
        u.revision = tex->revision();
        u.tex = makeTexture(tex->surface());
        u.opaque = pixels::opaque(tex->surface());
        u.version = nextVersion_++;
        textures_.emplace(tex->id(), u);
        return {u.tex, pixels, u.opaque, u.version};
    }

    // ---- Filtered copies -------------------------------------------------------------------------

    // The filtered copy of one object's texture. When the filter's parameters move (a transition
    // on its intensity), the copy is filtered again in place: one copy per object, whatever the
    // number of values it passes through.
    struct FilteredEntry {
        std::weak_ptr<const DisplayObject> owner;
        std::string texture;             // the texture and its revision
        std::string key;                 // those, the sheet's grid and the filter's key
        SDL_Surface* pixels = nullptr;   // the filtered pixels, canvas order
        SDL_Texture* tex = nullptr;
        bool opaque = false;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };

    void destroyFiltered(FilteredEntry& e) {
        if (e.tex && !sharedFiltered_.empty())
            std::erase_if(sharedFiltered_, [&e](const auto& kv) { return kv.second.tex == e.tex; });
        destroyTexture(e.tex, e.version);
        if (e.pixels) SDL_FreeSurface(e.pixels);
        e.tex = nullptr;
        e.pixels = nullptr;
        e.texture.clear();
        e.key.clear();
    }

    Source filteredSource(const DisplayObject& o, const Texture& tex, const ImageSheet* sheet, const Filter& f) {
        const std::string texture = std::to_string(tex.id()) + "/" + std::to_string(tex.revision());
        std::string key = texture + "/";
        if (f.isSpatial() && sheet) {
            // Blocks follow the sheet's grid: the key names it.
            const SheetOptions& so = sheet->options();
            key += std::to_string(so.frameWidth) + "x" + std::to_string(so.frameHeight) + "+" + std::to_string(so.border) +
                   "#" + std::to_string(sheet->frameCount()) + "@" + std::to_string(so.sheetContentWidth) + "x" +
                   std::to_string(so.sheetContentHeight);
        }
        key += "/" + f.cacheKey();

        auto it = filtered_.find(&o);
        if (it != filtered_.end() && it->second.owner.lock().get() != &o) {
            // An entry of an object that is gone, whose address a new one took.
            destroyFiltered(it->second);
            filtered_.erase(it);
            it = filtered_.end();
        }
        if (it == filtered_.end()) {
            FilteredEntry fresh;
            fresh.owner = o.weak_from_this();
            it = filtered_.emplace(&o, std::move(fresh)).first;
        }
        FilteredEntry& e = it->second;
        e.lastFrame = frame_;
        const SDL_Surface* pixelsOut = software_ ? e.pixels : nullptr;
        if (e.tex && e.key == key) {
            const Source own{e.tex, pixelsOut, e.opaque, e.version};
            sharedFiltered_.try_emplace(key, own);
            return own;
        }
        // Objects that show the same pixels through the same filter at the same values (a row of
        // bushes fading in together) are drawn this frame from the copy the first of them made;
        // a copy of their own would be stale now.
        if (auto shared = sharedFiltered_.find(key); shared != sharedFiltered_.end()) {
            if (e.tex || e.pixels) destroyFiltered(e);
            return shared->second;
        }
        const Source made = filterInto(e, tex, sheet, f, texture, key);
        if (made.tex) sharedFiltered_.emplace(key, made);
        return made;
    }

    // Filters tex into e's copy (made or reused) and uploads it.
    Source filterInto(FilteredEntry& e, const Texture& tex, const ImageSheet* sheet, const Filter& f,
                      const std::string& texture, const std::string& key) {

        const SDL_Surface* from = tex.surface();
        if (e.pixels && (e.pixels->w != from->w || e.pixels->h != from->h)) destroyFiltered(e);
        if (!e.pixels) e.pixels = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, kCanvasFormat);
        if (!e.pixels ||
            SDL_ConvertPixels(from->w, from->h, from->format->format, from->pixels, from->pitch, kCanvasFormat,
                              e.pixels->pixels, e.pixels->pitch) != 0) {
            destroyFiltered(e);
            return {};
        }
        auto* px = static_cast<uint8_t*>(e.pixels->pixels);
        const int pitch = e.pixels->pitch;
        if (f.isSpatial() && sheet) {
            // Blocks align to each frame of the sheet.
            for (int n = 1; n <= sheet->frameCount(); ++n) {
                ImageSheet::Frame fr = sheet->frame(n);
                int x = std::clamp(fr.x, 0, e.pixels->w), y = std::clamp(fr.y, 0, e.pixels->h);
                int w = std::min(fr.w, e.pixels->w - x), h = std::min(fr.h, e.pixels->h - y);
                if (w > 0 && h > 0) f.apply(px + y * pitch + x * 4, w, h, pitch, kCanvasBytes);
            }
        } else {
            f.apply(px, e.pixels->w, e.pixels->h, pitch, kCanvasBytes);
        }
        // Filters keep alpha: whether the copy is opaque changes only with the texture.
        if (e.texture != texture) e.opaque = pixels::opaque(e.pixels);
        e.texture = texture;
        e.key = key;
        dropBaked(e.version);                  // tints baked from the old pixels
        e.version = nextVersion_++;
        // The same copy again: its texture takes the new pixels (its baked tints are stale now).
        uint32_t format = 0;
        if (e.tex && SDL_QueryTexture(e.tex, &format, nullptr, nullptr, nullptr) == 0 && format == kCanvasFormat &&
            SDL_UpdateTexture(e.tex, nullptr, e.pixels->pixels, pitch) == 0)
            return {e.tex, software_ ? e.pixels : nullptr, e.opaque, e.version};
        if (e.tex) SDL_DestroyTexture(e.tex);
        e.tex = makeTexture(e.pixels);
        if (!e.tex) {
            destroyFiltered(e);
            return {};
        }
        return {e.tex, software_ ? e.pixels : nullptr, e.opaque, e.version};
    }

    // ---- Copies with a steady tint baked in ------------------------------------------------------

    struct BakedKey {
        uint64_t source;  // the Source's version
        uint32_t modulation;
        int x, y, w, h;   // the part of the source
        int outW, outH;   // its size in the copy
        bool operator==(const BakedKey&) const = default;
    };
    struct BakedKeyHash {
        size_t operator()(const BakedKey& k) const {
            uint64_t v = k.source * 0x9e3779b97f4a7c15ull ^ k.modulation;
            for (int n : {k.x, k.y, k.w, k.h, k.outW, k.outH}) v = (v ^ static_cast<uint32_t>(n)) * 1099511628211ull;
            return static_cast<size_t>(v);
        }
    };
    struct Baked {
        SDL_Texture* tex = nullptr;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
    };
    using BakedMap = std::unordered_map<BakedKey, Baked, BakedKeyHash>;

    // A copy of the part src of a source at w x h, with the tint and alpha multiplied in (the
    // whole texture at its own size, or a part scaled as SDL scales it); made on first use,
    // nullptr when the source's pixels are not at hand.
    SDL_Texture* copyFor(const Source& source, SDL_Color col, SDL_Rect src, int w, int h) {
        if (!pixels::readable(source.pixels) || w <= 0 || h <= 0) return nullptr;
        auto [it, fresh] = baked_.try_emplace(BakedKey{source.version, packed(col), src.x, src.y, src.w, src.h, w, h});
        Baked& b = it->second;
        b.lastFrame = frame_;
        if (b.tex) return b.tex;
        const bool whole = src.x == 0 && src.y == 0 && src.w == w && src.h == h && w == source.pixels->w && h == source.pixels->h;
        SDL_Surface* copy = whole ? pixels::modulatedCopy(source.pixels, col) : pixels::scaledCopy(source.pixels, src, w, h, col);
        b.tex = copy ? makeTexture(copy) : nullptr;
        if (copy) {
            b.bytes = static_cast<size_t>(copy->h) * copy->pitch;
            SDL_FreeSurface(copy);
        }
        if (!b.tex) {
            baked_.erase(it);
            return nullptr;
        }
        bakedBytes_ += b.bytes;
        SDL_Texture* made = b.tex;
        // Over budget: the longest unused go (never the one just made).
        while (bakedBytes_ > kBakedMaxBytes) {
            auto oldest = baked_.end();
            for (auto i = baked_.begin(); i != baked_.end(); ++i)
                if (i->second.tex != made && (oldest == baked_.end() || i->second.lastFrame < oldest->second.lastFrame))
                    oldest = i;
            if (oldest == baked_.end()) break;
            eraseBaked(oldest);
        }
        return made;
    }

    void eraseBaked(BakedMap::iterator it) {
        bakedBytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.tex);
        baked_.erase(it);
    }

    void dropBaked(uint64_t source) {
        if (baked_.empty()) return;
        for (auto it = baked_.begin(); it != baked_.end();) {
            if (it->first.source == source) {
                auto next = std::next(it);
                eraseBaked(it);
                it = next;
            } else {
                ++it;
            }
        }
    }

    // Tints no object has drawn with for a while (an object fading in passes through many).
    void dropUnusedBaked() {
        for (auto it = baked_.begin(); it != baked_.end();) {
            if (frame_ - it->second.lastFrame > kBakedUnusedFrames) {
                auto next = std::next(it);
                eraseBaked(it);
                it = next;
            } else {
                ++it;
            }
        }
    }

    void clearCaches() {
        for (auto& [k, b] : baked_) SDL_DestroyTexture(b.tex);
        baked_.clear();
        bakedBytes_ = 0;
        for (auto& [k, u] : textures_)
            if (u.tex) SDL_DestroyTexture(u.tex);
        textures_.clear();
        for (auto& [k, e] : texts_) destroyText(e);
        texts_.clear();
        for (auto& [k, e] : filtered_) destroyFiltered(e);
        filtered_.clear();
    }

    // The canvas as an RGBA surface at canvas size (a window's output is sampled back down).
    SDL_Surface* readCanvas() {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, canvasW_, canvasH_, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) return nullptr;
        if (target_) {
            SDL_BlitSurface(target_, nullptr, out, nullptr);  // a plain copy: target_ blends nothing
            // The canvas is opaque; SDL's fast blending leaves its alpha byte a shade short.
            for (int y = 0; y < out->h; ++y) {
                auto* row = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch;
                for (int x = 0; x < out->w; ++x) row[x * 4 + 3] = 255;
            }
            return out;
        }
        std::vector<uint32_t> full(static_cast<size_t>(viewport_.w) * static_cast<size_t>(viewport_.h));
        if (viewport_.w <= 0 || viewport_.h <= 0 ||
            SDL_RenderReadPixels(renderer_, &viewport_, SDL_PIXELFORMAT_RGBA32, full.data(), viewport_.w * 4) != 0) {
            SDL_FreeSurface(out);
            return nullptr;
        }
        for (int y = 0; y < canvasH_; ++y) {
            int sy = std::min(viewport_.h - 1, static_cast<int>((y + 0.5) * scale_));
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < canvasW_; ++x) {
                int sx = std::min(viewport_.w - 1, static_cast<int>((x + 0.5) * scale_));
                row[x] = full[static_cast<size_t>(sy) * static_cast<size_t>(viewport_.w) + static_cast<size_t>(sx)];
            }
        }
        return out;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    bool software_ = false;
    int canvasW_ = 1, canvasH_ = 1;
    int outW_ = 0, outH_ = 0;
    double scale_ = 1;
    SDL_Rect viewport_{0, 0, 1, 1};
    uint64_t frame_ = 0;

    std::unordered_map<uint64_t, Uploaded> textures_;
    std::unordered_map<const TextObject*, TextEntry> texts_;
    std::unordered_map<const DisplayObject*, FilteredEntry> filtered_;
    std::unordered_map<std::string, Source> sharedFiltered_;  // this frame's filtered copies by key
    std::unordered_set<uint64_t> drawnThisFrame_;              // this frame's draws that may repeat
    BakedMap baked_;
    size_t bakedBytes_ = 0;
    bool canvasOrder_ = false;      // textures are kept in the canvas's channel order
    bool purgeScheduled_ = false;   // a scene changed: purge before the next frame
    uint64_t serial_ = 0;           // this frame's drawSerial
    uint64_t nextVersion_ = 1;      // for Source::version
    SDL_Rect clip_{0, 0, 1, 1};     // where drawing may change pixels now

    std::vector<DPoint> outer_, inner_;
    std::vector<double> left_, right_, holeLeft_, holeRight_;
    std::vector<SDL_Rect> rects_;
    std::vector<Span> cols_, rows_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int deviceW, int deviceH, int canvasW,
                                                 int canvasH) {
    auto r = std::make_unique<SdlRenderer>();
    if (!r->initWindow(title, deviceW, deviceH, canvasW, canvasH)) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::createHeadless(int canvasW, int canvasH) {
    auto r = std::make_unique<SdlRenderer>();
    if (!r->initHeadless(canvasW, canvasH)) return nullptr;
    return r;
}

}  // namespace engine
