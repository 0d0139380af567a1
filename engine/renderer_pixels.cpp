// The software renderer's own pixel work (see renderer_pixels.h).
#include "engine/renderer_pixels.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixels {
namespace {

constexpr uint32_t kCanvasFormat = SDL_PIXELFORMAT_ARGB8888;

// The first pixel whose centre lies at or after v, held where no int overflows.
int firstPixel(double v) {
    constexpr double kFar = 1 << 28;
    if (!(v > -kFar)) return -(1 << 28);
    if (v > kFar) return 1 << 28;
    v -= 0.5 + 1e-9;
    const int i = static_cast<int>(v);  // towards zero; then up to the ceiling
    return i + (i < v ? 1 : 0);
}

// One axis of the inverse map on a row: the texel coordinate is k * x + b. Narrows [lo, hi) to
// the x for which it lies in [from, to). inv is 1 / k (0 when k is 0).
void narrow(double k, double inv, double b, double from, double to, double& lo, double& hi) {
    if (inv == 0) {
        if (!(b >= from && b < to)) hi = lo;  // never inside
        return;
    }
    double t0 = (from - b) * inv, t1 = (to - b) * inv;
    if (k < 0) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

struct Mod {
    uint32_t r, g, b, a;
};

// div255 on the two 8-bit-wide lanes of x (bits 0..15 and 16..31, each at most 255 * 255).
constexpr uint32_t div255x2(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu; }

// One row of target pixels [x0, x1) sampled from the source at (U, V) (32.32 fixed point texel
// coordinates) stepping by (dU, dV). RS..AS: where the source keeps its channels. Red and blue
// (and green and alpha) are worked two at a time in the lanes of one 32-bit word.
template <int RS, int GS, int BS, int AS, bool kTint, bool kClamp>
void span(uint32_t* row, int x0, int x1, int64_t U, int64_t V, int64_t dU, int64_t dV, const uint8_t* base, int pitch,
          int u0, int u1, int v0, int v1, Mod m) {
    for (int x = x0; x < x1; ++x, U += dU, V += dV) {
        int tu = static_cast<int>(U >> 32), tv = static_cast<int>(V >> 32);
        if constexpr (kClamp) {
            tu = std::clamp(tu, u0, u1);
            tv = std::clamp(tv, v0, v1);
        }
        const uint32_t s = *reinterpret_cast<const uint32_t*>(base + static_cast<ptrdiff_t>(tv) * pitch + tu * 4);
        const uint32_t a = div255(((s >> AS) & 255) * m.a);
        if (!a) continue;
        uint32_t rb = ((s >> RS) & 255) << 16 | ((s >> BS) & 255), g = (s >> GS) & 255;
        if constexpr (kTint) {
            rb = div255(((rb >> 16) * m.r)) << 16 | div255((rb & 255) * m.b);
            g = div255(g * m.g);
        }
        uint32_t& d = row[x];
        if (a == 255) {
            d = 0xff000000u | rb | g << 8;
            continue;
        }
        const uint32_t keep = 255 - a;
        rb = div255x2(rb * a) + div255x2((d & 0x00ff00ffu) * keep);
        const uint32_t ga = (div255(g * a) | a << 16) + div255x2(((d >> 8) & 0x00ff00ffu) * keep);
        d = ga << 8 | rb;
    }
}

#if defined(__SSE2__)
// The same row four pixels at a time: the four texels are fetched one by one, then mixed together
// in 16-bit lanes with the same integer steps (a texel nothing shows of leaves its pixel as it is,
// an opaque one replaces it: the general steps give both exactly). kSwap: the source keeps red and
// blue the other way round from the canvas (R G B A bytes).
template <bool kSwap, bool kTint, bool kClamp>
void spanWide(uint32_t* row, int x0, int x1, int64_t U, int64_t V, int64_t dU, int64_t dV, const uint8_t* base,
              int pitch, int u0, int u1, int v0, int v1, Mod m) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const __m128i alphaMod = _mm_set1_epi32(static_cast<int>(m.a));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const auto b = static_cast<short>(m.b), g = static_cast<short>(m.g), r = static_cast<short>(m.r);
    const __m128i tint = _mm_setr_epi16(b, g, r, 255, b, g, r, 255);  // lanes in canvas order: B G R A
    auto div255 = [one](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        auto fetch = [&]() {
            int tu = static_cast<int>(U >> 32), tv = static_cast<int>(V >> 32);
            U += dU;
            V += dV;
            if constexpr (kClamp) {
                tu = std::clamp(tu, u0, u1);
                tv = std::clamp(tv, v0, v1);
            }
            return static_cast<int>(*reinterpret_cast<const uint32_t*>(base + static_cast<ptrdiff_t>(tv) * pitch + tu * 4));
        };
        // Built from registers (a 16-byte load of four 4-byte stores would stall).
        const int t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();
        __m128i s = _mm_setr_epi32(t0, t1, t2, t3);
        // a = alpha * alphaMod / 255 in each pixel's low 16 bits (the product stays below 65536).
        const __m128i a = div255(_mm_mullo_epi16(_mm_srli_epi32(s, 24), alphaMod));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;  // none of the four shows
        s = _mm_or_si128(s, opaque);  // its alpha lane multiplied by a below gives a itself
        const __m128i aa = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i aLo = _mm_unpacklo_epi32(aa, aa), aHi = _mm_unpackhi_epi32(aa, aa);
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        if constexpr (kSwap) {
            sLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            sHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        }
        if constexpr (kTint) {
            sLo = div255(_mm_mullo_epi16(sLo, tint));
            sHi = div255(_mm_mullo_epi16(sHi, tint));
        }
        auto* out = reinterpret_cast<__m128i*>(row + x);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        const __m128i lo = _mm_add_epi16(div255(_mm_mullo_epi16(sLo, aLo)), div255(_mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))));
        const __m128i hi = _mm_add_epi16(div255(_mm_mullo_epi16(sHi, aHi)), div255(_mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
    if (x < x1) {
        if constexpr (kSwap) span<0, 8, 16, 24, kTint, kClamp>(row, x, x1, U, V, dU, dV, base, pitch, u0, u1, v0, v1, m);
        else span<16, 8, 0, 24, kTint, kClamp>(row, x, x1, U, V, dU, dV, base, pitch, u0, u1, v0, v1, m);
    }
}
#endif

// The row functions for a source order: fast where the machine has them.
template <int RS, int GS, int BS, int AS, bool kTint, bool kClamp>
constexpr auto rowFunction() {
#if defined(__SSE2__)
    if constexpr (AS == 24 && GS == 8 && RS == 16 && BS == 0) return &spanWide<false, kTint, kClamp>;
    else if constexpr (AS == 24 && GS == 8 && RS == 0 && BS == 16) return &spanWide<true, kTint, kClamp>;
    else return &span<RS, GS, BS, AS, kTint, kClamp>;
#else
    return &span<RS, GS, BS, AS, kTint, kClamp>;
#endif
}

template <int RS, int GS, int BS, int AS>
void drawRows(SDL_Surface* target, int cx0, int cy0, int cx1, int cy1, const SDL_Surface* src, const SDL_Rect& sr,
              const Affine& inv, double minY, double maxY, Mod m) {
    const bool tint = (m.r & m.g & m.b) != 255;
    // A row whose first and last texels lie inside the part needs no clamping between them (the
    // map is linear); rounding at the part's edges can put an end a texel outside.
    auto fn = tint ? rowFunction<RS, GS, BS, AS, true, true>() : rowFunction<RS, GS, BS, AS, false, true>();
    auto inside = tint ? rowFunction<RS, GS, BS, AS, true, false>() : rowFunction<RS, GS, BS, AS, false, false>();
    const int y0 = std::max(cy0, firstPixel(minY)), y1 = std::min(cy1, firstPixel(maxY));
    const double u0 = sr.x, u1 = sr.x + sr.w, v0 = sr.y, v1 = sr.y + sr.h;
    const auto* base = static_cast<const uint8_t*>(src->pixels);
    constexpr double kOne = 4294967296.0;  // 1 in 32.32 fixed point
    // Truncating to 32.32 fixed point is off by less than 2^-32 of a texel.
    const auto dU = static_cast<int64_t>(inv.a * kOne), dV = static_cast<int64_t>(inv.b * kOne);
    const double ia = std::abs(inv.a) < 1e-12 ? 0 : 1 / inv.a, ib = std::abs(inv.b) < 1e-12 ? 0 : 1 / inv.b;
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        const double ub = inv.c * yc + inv.tx, vb = inv.d * yc + inv.ty;
        double lo = -HUGE_VAL, hi = HUGE_VAL;
        narrow(inv.a, ia, ub, u0, u1, lo, hi);
        narrow(inv.b, ib, vb, v0, v1, lo, hi);
        if (!(lo < hi)) continue;
        const int x0 = std::max(cx0, firstPixel(lo)), x1 = std::min(cx1, firstPixel(hi));
        if (x1 <= x0) continue;
        const double xc = x0 + 0.5;
        const auto U = static_cast<int64_t>((inv.a * xc + ub) * kOne);
        const auto V = static_cast<int64_t>((inv.b * xc + vb) * kOne);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
        const int64_t last = x1 - 1 - x0;
        auto within = [](int64_t a, int64_t b, int lo, int hi) {
            const int ta = static_cast<int>(a >> 32), tb = static_cast<int>(b >> 32);
            return ta >= lo && ta <= hi && tb >= lo && tb <= hi;
        };
        const int uHi = sr.x + sr.w - 1, vHi = sr.y + sr.h - 1;
        const bool safe = within(U, U + dU * last, sr.x, uHi) && within(V, V + dV * last, sr.y, vHi);
        (safe ? inside : fn)(row, x0, x1, U, V, dU, dV, base, src->pitch, sr.x, uHi, sr.y, vHi, m);
    }
}

}  // namespace

bool readable(const SDL_Surface* s) {
    return s && s->pixels && s->format &&
           (s->format->format == SDL_PIXELFORMAT_RGBA32 || s->format->format == kCanvasFormat);
}

bool opaque(const SDL_Surface* s) {
    if (!readable(s)) return false;
    const uint32_t alpha = 255u << s->format->Ashift;
    for (int y = 0; y < s->h; ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((p[x] & alpha) != alpha) return false;
    }
    return true;
}

SDL_Surface* canvasCopy(const SDL_Surface* src) {
    if (!src) return nullptr;
    return SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(src), kCanvasFormat, 0);
}

namespace {
void modulate(SDL_Surface* out, SDL_Color mod) {
    if ((mod.r & mod.g & mod.b & mod.a) == 255) return;
    for (int y = 0; y < out->h; ++y) {
        auto* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            const uint32_t s = p[x];
            const uint32_t a = div255((s >> 24) * mod.a), r = div255(((s >> 16) & 255) * mod.r);
            const uint32_t g = div255(((s >> 8) & 255) * mod.g), b = div255((s & 255) * mod.b);
            p[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}
}  // namespace

SDL_Surface* modulatedCopy(const SDL_Surface* src, SDL_Color mod) {
    if (!readable(src)) return nullptr;
    SDL_Surface* out = canvasCopy(src);
    if (out) modulate(out, mod);
    return out;
}

SDL_Surface* scaledCopy(const SDL_Surface* src, const SDL_Rect& srcRect, int w, int h, SDL_Color mod) {
    if (!readable(src) || w <= 0 || h <= 0) return nullptr;
    // A surface over src's pixels, so that the copy takes no blending from src.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(src->pixels, src->w, src->h, 32, src->pitch, src->format->format);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kCanvasFormat);
    bool ok = view && out;
    if (ok) {
        SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
        SDL_Rect from = srcRect, to{0, 0, w, h};
        ok = SDL_BlitScaled(view, &from, out, &to) == 0;
    }
    if (view) SDL_FreeSurface(view);
    if (!ok) {
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    modulate(out, mod);
    return out;
}

void drawAffine(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* src, const SDL_Rect& srcRect,
                const Affine& texelToTarget, SDL_Color mod) {
    if (!target || !target->pixels || target->format->format != kCanvasFormat || !readable(src)) return;
    SDL_Rect sr = srcRect;
    const SDL_Rect whole{0, 0, src->w, src->h};
    if (!SDL_IntersectRect(&sr, &whole, &sr)) return;
    SDL_Rect box = clip;
    const SDL_Rect canvas{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&box, &canvas, &box)) return;
    Affine inv;
    if (!texelToTarget.invert(inv)) return;
    const Point c[4] = {texelToTarget.apply(sr.x, sr.y), texelToTarget.apply(sr.x + sr.w, sr.y),
                        texelToTarget.apply(sr.x, sr.y + sr.h), texelToTarget.apply(sr.x + sr.w, sr.y + sr.h)};
    double minY = c[0].y, maxY = c[0].y;
    for (const Point& p : c) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const Mod m{mod.r, mod.g, mod.b, mod.a};
    if (m.a == 0) return;
    const int cx0 = box.x, cy0 = box.y, cx1 = box.x + box.w, cy1 = box.y + box.h;
    if (src->format->format == kCanvasFormat)
        drawRows<16, 8, 0, 24>(target, cx0, cy0, cx1, cy1, src, sr, inv, minY, maxY, m);
    else if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
        drawRows<0, 8, 16, 24>(target, cx0, cy0, cx1, cy1, src, sr, inv, minY, maxY, m);
    else
        drawRows<24, 16, 8, 0>(target, cx0, cy0, cx1, cy1, src, sr, inv, minY, maxY, m);
}

}  // namespace engine::pixels
