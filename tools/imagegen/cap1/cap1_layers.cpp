// Chapter 1's backdrop layers (the villa's wallpaper, wainscot, damp, cobwebs, its furniture, the
// torchlight, the police at the door, the platform's tiles and signs, the hospital's machines)
// and the generator of backdrops that tile side by side.
//
//   holeBg  1000x200  -  cap1_tiledBackdrop cap1/backdrops/holeBg.txt overlap=64
//
// The layers' names start with "c1" (`imagegen --list` shows their options). Layers that must
// tile (c1wallpaper, c1damp, c1wainscot) repeat every picture width.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/imagegen/art.h"
#include "tools/imagegen/backdrop.h"
#include "tools/imagegen/cap1/cap1_art.h"
#include "tools/imagegen/pixel_font.h"
#include "tools/imagegen/registry.h"

#define CAP1_LAYER(ident, name, help)                                                               \
    static void ident(::imagegen::Canvas& c, const ::imagegen::LayerArgs& a);                        \
    [[maybe_unused]] static const bool ident##_registered = ::imagegen::registerLayer(name, ident, help); \
    static void ident([[maybe_unused]] ::imagegen::Canvas& c, [[maybe_unused]] const ::imagegen::LayerArgs& a)

namespace imagegen {
namespace {
using namespace cap1;
int W(const Canvas& c) { return c.width(); }
int H(const Canvas& c) { return c.height(); }
// The period of tiling layers: the "period" option, else the canvas width.
int period(const Canvas& c, const LayerArgs& a) { return std::max(1, a.integer("period", W(c))); }
}  // namespace

// Striped wallpaper with a small damask motif, faded in soft patches; repeats every period.
CAP1_LAYER(layerC1Wallpaper, "c1wallpaper", "y h ramp stripe period") {
    int y0 = a.integer("y", 0), h = a.integer("h", H(c)), stripe = a.integer("stripe", 10), per = period(c, a);
    Ramp r = a.ramp("ramp", ramps().plaster);
    uint64_t seed = a.rng().next();
    for (int y = y0; y < y0 + h; ++y)
        for (int x = 0; x < W(c); ++x) {
            int sx = x % (stripe * 2);
            double t = sx < stripe ? 0.58 : 0.42;
            if (sx == 0 || sx == stripe) t -= 0.1;
            int mx = sx - stripe / 2, my = (y % (stripe * 2)) - stripe;
            if (sx < stripe && std::abs(mx) + std::abs(my) == stripe / 3) t = 0.72;
            if (sx >= stripe && (y % 6 == 0) && ((sx - stripe) == stripe / 2)) t = 0.6;
            t += (periodicNoise(x, y * 1.6, per, 44, seed) - 0.5) * 0.35;
            c.set(x, y, r.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
}

// Damp: dark stains creeping from the bottom of a band and streaking down from its top; peeling
// patches that show the plaster under the paper. Repeats every period. x and w keep it to the
// wall's columns (the night past the corners of a house stays clean).
CAP1_LAYER(layerC1Damp, "c1damp", "x w y h strength peel period") {
    int y0 = a.integer("y", 0), h = a.integer("h", H(c)), per = period(c, a);
    const int xa = a.integer("x", 0), xb = xa + a.integer("w", W(c));
    double k = a.num("strength", 0.6);
    int peel = a.integer("peel", 8);
    uint64_t seed = a.rng().next();
    for (int x = std::max(0, xa); x < std::min(W(c), xb); ++x) {
        // A tide line rising from the bottom of the band (ragged), drips running from its top.
        double n = periodicNoise(x, 0, per, 36, seed) * 0.7 + periodicNoise(x, 1, per, 9, seed ^ 9) * 0.3;
        int rise = static_cast<int>(std::pow(n, 3.0) * h * 0.26) + static_cast<int>(gen::hashNoise(x % per, 0, seed) * 2);
        int drip = static_cast<int>(std::pow(periodicNoise(x, 3, per, 7, seed ^ 7), 4) * h * 0.45);
        for (int y = y0; y < y0 + h; ++y) {
            double s = 0;
            int line = y0 + h - rise;
            if (y > line) s = std::min(0.85, 0.35 + (y - line) / 14.0);
            if (y == line || y == line + 1) s = 1;  // the tide mark
            if (y < y0 + drip) s = std::max(s, 0.7 * (1 - (y - y0) / double(std::max(1, drip))));
            if (s <= 0 || bayer4(x, y) > s) continue;
            Rgba p = c.get(x, y);
            double kk = (y == line || y == line + 1) ? k * 0.75 : k + (1 - k) * 0.35;
            if (p.a) c.set(x, y, p.mix(Rgba(30, 32, 14), 0.18).shade(kk));
        }
    }
    // Torn patches of paper showing the plaster under it: a ragged tear, the paper's shadow along
    // its upper left, the torn edge's pale fringe, and the paper curling away at the bottom, its
    // pale back turned out with a shadow under it.
    gen::Rng rng(seed);
    const Rgba plaster(96, 86, 82), back(148, 134, 118), fringe(128, 116, 106);
    for (int i = 0; i < peel; ++i) {
        int px = rng.range(0, per - 1), py = y0 + rng.range(h / 6, h * 2 / 3), pr = rng.range(3, 6);
        double stretch = rng.uniform(1.0, 2.2);
        for (int rep = px; rep < W(c) + pr * 3; rep += per)
            for (int yy = py - pr * 2; yy <= py + pr * 3; ++yy)
                for (int xx = rep - pr * 3; xx <= rep + pr * 3; ++xx) {
                    if (xx < xa || xx >= xb) continue;
                    double dx = (xx - rep) / (pr * stretch), dy = double(yy - py) / (pr * (1.3 - 0.3 * stretch / 2.2));
                    double ang = std::atan2(dy, dx);
                    // Sharp turns along the tear: a stepped angle, not a smooth lobe.
                    double jag = 0.8 + 0.22 * std::sin(ang * 2 + i) +
                                 0.3 * gen::hashNoise(static_cast<int>((ang + M_PI) * 3.2), i, seed);
                    double d = std::sqrt(dx * dx + dy * dy) / jag;
                    if (d > 1) {
                        // The curl: a strip of the paper's back just below the tear, shadowed under.
                        const double curl = 1 + 0.28 * (dy - 0.45) / 0.55;
                        if (dy > 0.45 && std::abs(dx) < 0.55 && d <= curl)
                            c.set(xx, yy, back.shade(0.85 + 0.25 * (1 - std::abs(dx) / 0.55)));
                        else if (dy > 0.45 && std::abs(dx) < 0.5 && d <= curl + 0.14)
                            c.set(xx, yy, c.get(xx, yy).shade(0.55));
                        continue;
                    }
                    Rgba p = plaster.shade(0.9 + 0.18 * gen::hashNoise(xx, yy, seed));
                    if (d > 0.84) p = fringe;
                    else if (d > 0.55 && dx + dy < -0.35) p = plaster.shade(0.62);  // the paper's shadow
                    c.set(xx, yy, p);
                }
    }
}

// A wainscot of framed wooden panels with a dado rail on top; repeats every period.
CAP1_LAYER(layerC1Wainscot, "c1wainscot", "y h ramp panel period") {
    int y0 = a.integer("y", H(c) - 60), h = a.integer("h", 40), panel = a.integer("panel", 50);
    Ramp r = a.ramp("ramp", ramps().wood);
    uint64_t seed = a.rng().next();
    int per = period(c, a);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = 0; x < W(c); ++x) {
            int px = x % panel;
            int py = y - y0;
            double t = 0.42 + (periodicNoise(x * 3.0, y * 0.3, per * 3, 10, seed) - 0.5) * 0.2;
            bool inPanel = px >= 6 && px < panel - 5 && py >= 7 && py < h - 5;
            if (inPanel) {
                t = 0.5 + (periodicNoise(x * 2.0, y * 0.5, per * 2, 14, seed ^ 3) - 0.5) * 0.2;
                if (px == 6 || py == 7) t = 0.25;
                if (px == panel - 6 || py == h - 6) t = 0.7;
                if (px == 8 || py == 9) t += 0.12;
            }
            c.set(x, y, r.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    // The dado rail.
    for (int x = 0; x < W(c); ++x) {
        c.set(x, y0, r[r.size() - 1]);
        c.set(x, y0 + 1, r[r.size() - 2]);
        c.set(x, y0 + 2, r[2]);
        c.set(x, y0 + 3, r[0]);
    }
}

// Hairline cracks in a band.
CAP1_LAYER(layerC1Cracks, "c1cracks", "y h count color period") {
    int y0 = a.integer("y", 0), h = a.integer("h", H(c) / 2), n = a.integer("count", 6), per = period(c, a);
    Rgba col = a.color("color", Rgba(20, 10, 20, 200));
    for (int i = 0; i < n; ++i) {
        double x = a.rng().range(0, per - 1), y = y0 + a.rng().range(0, std::max(0, h - 20));
        double ang = M_PI / 2 + a.rng().uniform(-0.6, 0.6);
        int len = a.rng().range(10, 30);
        for (int s = 0; s < len; ++s) {
            for (int rep = static_cast<int>(x); rep < W(c); rep += per) c.blend(rep, static_cast<int>(y), col);
            ang += a.rng().uniform(-0.5, 0.5);
            x += std::cos(ang);
            y += std::sin(ang);
            if (a.rng().chance(0.08)) {
                double bx = x, by = y, ba = ang + (a.rng().chance(0.5) ? 0.9 : -0.9);
                for (int k = 0; k < 5; ++k) {
                    c.blend(static_cast<int>(bx), static_cast<int>(by), col.withAlpha(col.a / 2));
                    bx += std::cos(ba);
                    by += std::sin(ba);
                }
            }
        }
    }
}

// One piece of the villa's furniture drawn into the backdrop (kind: chair, sofa, bed, dresser,
// wardrobe, sheet, radiator, door, window, painting, candlestick, clock, fireplace, crate).
CAP1_LAYER(layerC1Furniture, "c1furniture", "kind x base w h ramp ramp2 ramp3 style lit ink") {
    std::string kind = a.str("kind", "chair");
    int x = a.integer("x", 10), base = a.integer("base", H(c)), w = a.integer("w", 30), h = a.integer("h", 40);
    const Ramps& R = ramps();
    Ramp r = a.ramp("ramp", R.wood), r2 = a.ramp("ramp2", R.cloth);
    int style = a.integer("style", 1);
    bool lit = a.integer("lit", 0) != 0;
    Canvas piece(W(c), H(c));
    if (kind == "chair") chair(piece, x, base, w, h, r, r2, style);
    else if (kind == "sofa") sofa(piece, x, base, w, h, r, r2);
    else if (kind == "bed") bed(piece, x, base, w, h, r, a.ramp("ramp2", R.sheet), a.ramp("ramp3", R.velvet));
    else if (kind == "sickbed") {
        // A hospital bed with the old woman asleep in it, on her back: her head on the pillow in
        // profile, the hooked nose pointing up, wild grey hair spread over the pillow; her body a
        // long mound under the pale blanket drawn up to the chin, the feet tenting it at the end,
        // one arm lying on top (the drip's tube runs to its hand).
        Ramp blanket = Ramp::of({"#3a4a5a", "#52667a", "#6e8498", "#8ea2b4", "#b0c2d0"});
        Ramp skin = Ramp::of({"#3a4a2c", "#5a6a44", "#7a8c60", "#9cae80", "#c0d0a4"});
        Ramp hair = Ramp::of({"#3e3e3a", "#5a5a54", "#76766e", "#96968c", "#b8b8ae"});
        Ramp gown = Ramp::of({"#4a5a5a", "#6a7c7c", "#8a9e9c", "#acc0bc", "#cce0da"});
        bed(piece, x, base, w, h, r, a.ramp("ramp2", R.sheet), blanket);
        int legH = h / 5, mt = base - legH - h * 30 / 100;  // the mattress's top row
        // The hair, spread over the pillow behind her head.
        for (int k = 0; k < 6; ++k) ball(piece, x + 8 + k * 1.5, mt - 8 + (k % 2) - k * 0.4, 3, 2.6, hair, -0.15);
        piece.line(x + 7, mt - 9, x + 5, mt - 12, hair[1]);
        piece.line(x + 9, mt - 12, x + 8, mt - 15, hair[2]);
        // The head in profile, the crown on the left, the face turned up: brow, the closed eye,
        // the hooked nose, the sunken mouth, the chin; the jaw runs under the blanket.
        static const char* kHead[] = {
            "........kk......",
            ".......kslk.....",
            ".......ksldk....",
            "..kkkkkksssk.kk.",
            ".kHhlllsssskmsk.",
            "kHhhslkkssssssdk",
            "kHhhsssssssssssk",
            "kghhsssssssssssk",
            "kghhhssssssssddk",
            ".kghhsssssssddk.",
            "..kgghssssssdk..",
            "...kkkkkkkkkk...",
        };
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 16; ++col) {
                Rgba px;
                switch (kHead[row][col]) {
                    case 'k': px = kInk; break;
                    case 's': px = skin[2]; break;
                    case 'l': px = skin[3]; break;
                    case 'd': px = skin[1]; break;
                    case 'm': px = Rgba::parse("#2a1a16"); break;
                    case 'H': px = hair[4]; break;
                    case 'h': px = hair[2]; break;
                    case 'g': px = hair[1]; break;
                    default: continue;
                }
                piece.set(x + 12 + col, mt - 17 + row, px);
            }
        // The body under the blanket: chest, belly, legs, the feet tenting it at the end.
        auto rise = [&](int xx) {
            double u = double(xx - (x + 27)) / (w - 40);
            double body = u < 0.35 ? 8 - u * 6 : u < 0.78 ? 5.9 - (u - 0.35) * 3 : 4.6;
            double feet = 4.5 * std::exp(-std::pow((u - 0.84) / 0.05, 2));
            return static_cast<int>(std::lround(body + feet));
        };
        for (int xx = x + 27; xx < x + w - 12; ++xx) {
            int top = mt - rise(xx);
            for (int yy = top; yy <= mt + 1; ++yy) piece.set(xx, yy, blanket.dithered(yy == top ? 0.9 : 0.5 - (yy - top) * 0.03, xx, yy));
            piece.set(xx, top - 1, blanket[0]);
        }
        piece.line(x + 27, mt - 8, x + 27, mt + 1, blanket[1]);  // the hem under her chin
        // Her arm on the blanket, from the shoulder to the hand.
        stroke(piece, x + 32, mt - 9, x + 62, mt - 7, 3, gown);
        ball(piece, x + 65, mt - 7, 2.6, 2, skin);
        piece.set(x + 67, mt - 6, skin[1]);
    }
    else if (kind == "dresser") dresser(piece, x, base, w, h, r, std::max(1, style), R.brass[3]);
    else if (kind == "wardrobe") wardrobe(piece, x, base, w, h, r, R.brass[3]);
    else if (kind == "sheet") sheetCover(piece, x, base, w, h, a.ramp("ramp", R.sheet), a.rng().next(), style);
    else if (kind == "radiator") radiator(piece, x, base, w, h, a.ramp("ramp", R.steel));
    else if (kind == "door") panelDoor(piece, x, base - h, w, h, r, R.brass[3]);
    else if (kind == "window") windowPane(piece, x, base - h, w, h, r, a.ramp("ramp2", R.glass), style == 1, style == 2);
    else if (kind == "painting") portraitFrame(piece, x, base - h, w, h, a.ramp("ramp", R.brass), style, a.rng().next());
    else if (kind == "candlestick") candlestick(piece, x, base, h, a.ramp("ramp", R.brass), lit);
    else if (kind == "clock") {
        // A grandfather clock: hood with the dial, the long case, the plinth.
        int top = base - h;
        litBox(piece, x + 2, top, w - 4, w, r, 0.55);
        piece.circle(x + w / 2.0, top + w / 2.0, w / 2.0 - 4, R.bone[4]);
        piece.line(x + w / 2, top + w / 2, x + w / 2, top + 6, kInk);
        piece.line(x + w / 2, top + w / 2, x + w / 2 + 4, top + w / 2 + 2, kInk);
        litBox(piece, x + 4, top + w, w - 8, h - w - 8, r, 0.45);
        piece.rect(x + w / 2 - 3, top + w + 6, 6, h - w - 24, R.darkWood[0]);
        piece.circle(x + w / 2.0, base - 24, 3, R.brass[3]);
        litBox(piece, x, base - 8, w, 8, r, 0.6);
        piece.polygon({{x, top}, {x + w / 2, top - 6}, {x + w, top}}, r[3]);
    } else if (kind == "fireplace") {
        // A marble fireplace, cold: mantel, jambs, the black firebox, a grate of dead coals.
        int top = base - h;
        const Ramp& m = a.ramp("ramp", R.marble);
        litBox(piece, x, top, w, 6, m, 0.7);
        litBox(piece, x + 4, top + 6, w - 8, h - 6, m, 0.5);
        piece.rect(x + 14, top + 16, w - 28, h - 16, Rgba::parse("#070506"));
        piece.polygon({{x + 14, top + 16}, {x + w - 14, top + 16}, {x + w - 20, top + 24}, {x + 20, top + 24}}, Rgba::parse("#141012"));
        piece.rect(x + 20, base - 8, w - 40, 3, R.iron[2]);
        for (int k = 0; k < 6; ++k) piece.ellipse(x + 24 + k * (w - 48) / 5.0, base - 10, 3, 2, k % 2 ? R.iron[1] : Rgba::parse("#3a1a10"));
        for (int k = 0; k < 3; ++k) piece.set(x + 30 + k * 9, base - 11, Rgba::parse("#a03010"));
    } else if (kind == "crate") {
        litBox(piece, x, base - h, w, h, r, 0.5);
        grain(piece, x + 1, base - h + 1, w - 2, h - 2, r, false, a.rng().next(), 0.45);
        piece.frame(x, base - h, w, h, r[1]);
        piece.line(x + 1, base - h + 1, x + w - 2, base - 2, r[3]);
        piece.line(x + w - 2, base - h + 1, x + 1, base - 2, r[1]);
    } else {
        throw std::runtime_error(a.where() + ": c1furniture kind '" + kind + "'");
    }
    if (a.integer("ink", 1)) ink(piece);  // ink=0: a prop script draws more on it, then outlines it all
    c.blit(piece, 0, 0);
}

// Makes a rectangle transparent again (a window that the layer behind shows through).
CAP1_LAYER(layerC1Clear, "c1clear", "x y w h") {
    int x0 = a.integer("x", 0), y0 = a.integer("y", 0), w = a.integer("w", 10), h = a.integer("h", 10);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) c.set(x, y, kClear);
}

// Heavy drapes hanging from a rod, gathered by a tieback.
CAP1_LAYER(layerC1Drapes, "c1drapes", "x y w h ramp side") {
    int x0 = a.integer("x", 10), y0 = a.integer("y", 0), w = a.integer("w", 30), h = a.integer("h", 150);
    Ramp r = a.ramp("ramp", ramps().cloth);
    bool left = a.str("side", "left") == "left";
    for (int y = y0; y < y0 + h; ++y) {
        double v = double(y - y0) / h;
        double pinch = v > 0.5 && v < 0.62 ? 0.55 : v >= 0.62 ? 0.55 + (v - 0.62) * 1.2 : 1.0;
        int width = static_cast<int>(w * std::min(1.0, pinch));
        for (int k = 0; k < width; ++k) {
            int x = left ? x0 + k : x0 + w - 1 - k;
            double t = 0.4 + 0.3 * std::sin(k * 1.1 + (left ? 0 : 1)) - (k == width - 1 ? 0.2 : 0) - v * 0.1;
            c.set(x, y, r.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
        if (std::abs(v - 0.56) < 0.02) c.hline(left ? x0 : x0 + w - width, left ? x0 + width : x0 + w, y, ramps().brass[3]);
    }
}

// Torchlight: everything already drawn darkens with distance from (x, y), to `floor` at r.
CAP1_LAYER(layerC1Torch, "c1torch", "x y r floor") {
    torchFalloff(c, a.num("x", W(c) / 2.0), a.num("y", H(c) / 2.0), a.num("r", 300), a.num("floor", 0.25));
}

// Sparks of light: fireflies in a forest, dust in a beam.
CAP1_LAYER(layerC1Sparks, "c1sparks", "x0 x1 y0 y1 count color glow") {
    int x0 = a.integer("x0", 0), x1 = a.integer("x1", W(c)), y0 = a.integer("y0", 0), y1 = a.integer("y1", H(c));
    Rgba col = a.color("color", Rgba(220, 255, 120));
    bool glow = a.integer("glow", 1) != 0;
    for (int i = 0, n = a.integer("count", 20); i < n; ++i) {
        int x = a.rng().range(x0, x1 - 1), y = a.rng().range(y0, y1 - 1);
        if (glow) softGlow(c, x + 0.5, y + 0.5, 5, 5, col, 0.35, 4);
        c.set(x, y, col);
    }
}

// Police tape sagging between two posts.
CAP1_LAYER(layerC1Tape, "c1tape", "x0 x1 y sag") {
    int x0 = a.integer("x0", 0), x1 = a.integer("x1", W(c)), y = a.integer("y", H(c) - 30);
    double sag = a.num("sag", 6);
    for (int px : {x0, x1}) {
        c.rect(px - 1, y - 4, 3, H(c) - y + 4, Rgba::parse("#3a3a40"));
        c.set(px - 1, y - 4, Rgba::parse("#8a8a90"));
    }
    for (int x = x0; x <= x1; ++x) {
        double t = double(x - x0) / std::max(1, x1 - x0);
        int yy = y + static_cast<int>(sag * 4 * t * (1 - t));
        bool band = ((x - x0) / 7) % 2 == 0;
        c.set(x, yy, band ? Rgba::parse("#f0d020") : Rgba::parse("#1a1a1a"));
        c.set(x, yy + 1, band ? Rgba::parse("#c8a810") : Rgba::parse("#101010"));
        c.set(x, yy + 2, Rgba::parse("#8a7408"));
    }
}

// A police car seen from the side, its lights lit.
CAP1_LAYER(layerC1Car, "c1car", "x base facing") {
    int x = a.integer("x", 100), base = a.integer("base", H(c) - 4);
    bool right = a.str("facing", "r") == "r";
    Canvas car(120, 48);
    Ramp body = Ramp::of({"#1a1c24", "#2e3240", "#4a5064", "#70788e", "#a0a8bc"});
    Ramp white = Ramp::of({"#5a5e66", "#8a909a", "#c0c6ce", "#e6eaee"});
    car.roundRect(4, 22, 112, 16, 5, body[2]);
    car.rect(4, 28, 112, 6, white[2]);
    car.polygon({{30, 22}, {42, 10}, {82, 10}, {96, 22}}, body[3]);
    car.polygon({{34, 21}, {44, 12}, {60, 12}, {60, 21}}, Rgba::parse("#1a2a44"));
    car.polygon({{63, 21}, {63, 12}, {80, 12}, {90, 21}}, Rgba::parse("#1a2a44"));
    car.rect(52, 6, 18, 4, Rgba::parse("#202024"));
    car.rect(52, 6, 8, 4, Rgba::parse("#e02020"));
    car.rect(62, 6, 8, 4, Rgba::parse("#2050f0"));
    for (int wx : {26, 94}) {
        car.circle(wx, 38, 8, Rgba::parse("#0a0a0c"));
        car.circle(wx, 38, 4, white[1]);
    }
    car.rect(110, 26, 5, 3, Rgba::parse("#fff0b0"));
    car.rect(4, 26, 3, 3, Rgba::parse("#a01010"));
    ink(car);
    if (!right) car = car.mirroredX();
    c.blit(car, x - 60, base - 46);
    softGlow(c, x - 60 + (right ? 56 : 64), base - 44, 36, 26, Rgba(255, 40, 40), 0.35);
    softGlow(c, x - 60 + (right ? 66 : 54), base - 44, 36, 26, Rgba(40, 90, 255), 0.35);
}

// Glazed tiles with grout and grime (bathroom walls, the platform).
CAP1_LAYER(layerC1Tiles, "c1tiles", "x y w h size ramp grout dirt") {
    int x0 = a.integer("x", 0), y0 = a.integer("y", 0), w = a.integer("w", W(c)), h = a.integer("h", H(c)), s = a.integer("size", 10);
    Ramp r = a.ramp("ramp", ramps().porcelain);
    Rgba grout = a.color("grout", r[0]);
    double dirt = a.num("dirt", 0.3);
    uint64_t seed = a.rng().next();
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            int tx = (x - x0) % s, ty = (y - y0) % s;
            if (tx == 0 || ty == 0) {
                c.set(x, y, grout);
                continue;
            }
            double t = 0.55 + (tx == 1 || ty == 1 ? 0.2 : 0) - (tx == s - 1 || ty == s - 1 ? 0.15 : 0);
            t += (gen::hashNoise((x - x0) / s, (y - y0) / s, seed) - 0.5) * 0.15;
            double grime = art::noise1(x * 0.8 + y * 1.7, 24, seed ^ 5, 3);
            if (grime < dirt) t -= (dirt - grime) * 1.5;
            Rgba p = r.dithered(std::clamp(t, 0.0, 1.0), x, y);
            if (grime < dirt * 0.6 && bayer4(x, y) < 0.5) p = p.mix(Rgba(60, 70, 30), 0.35);
            c.set(x, y, p);
        }
}

// A pipe run along the wall (straight pieces between two points), with joints.
CAP1_LAYER(layerC1Pipe, "c1pipe", "x0 y0 x1 y1 ramp width") {
    double x0 = a.num("x0", 0), y0 = a.num("y0", 20), x1 = a.num("x1", W(c)), y1 = a.num("y1", 20);
    int w = a.integer("width", 4);
    Ramp r = a.ramp("ramp", ramps().steel);
    stroke(c, x0, y0, x1, y1, w, r);
    double len = std::hypot(x1 - x0, y1 - y0);
    for (double d = 20; d < len; d += 60) {
        double t = d / len;
        int jx = static_cast<int>(x0 + (x1 - x0) * t), jy = static_cast<int>(y0 + (y1 - y0) * t);
        c.rect(jx - w / 2 - 1, jy - w / 2 - 1, w + 2, w + 2, r[1]);
        c.set(jx - w / 2, jy - w / 2, r[4]);
    }
}

// A sign board with a few words in the pixel alphabet.
CAP1_LAYER(layerC1Sign, "c1sign", "x y w h text ramp color scale") {
    int x = a.integer("x", 10), y = a.integer("y", 10), w = a.integer("w", 120), h = a.integer("h", 20), k = a.integer("scale", 1);
    Ramp r = a.ramp("ramp", Ramp::of({"#0a1a40", "#14306a", "#20449a"}));
    std::string text = a.str("text", "");
    std::replace(text.begin(), text.end(), '_', ' ');
    litBox(c, x, y, w, h, r, 0.5);
    c.frame(x, y, w, h, Rgba::parse("#d8d8e0"));
    drawText(c, text, x + (w - textWidth(text, k)) / 2, y + (h - 7 * k) / 2, a.color("color", Rgba::parse("#f0f0f0")), k);
}

// A heart monitor on a trolley, its green trace.
CAP1_LAYER(layerC1Monitor, "c1monitor", "x base") {
    int x = a.integer("x", 100), base = a.integer("base", H(c));
    const Ramps& R = ramps();
    c.rect(x + 10, base - 60, 3, 56, R.steel[2]);
    c.rect(x, base - 4, 24, 3, R.steel[1]);
    c.circle(x + 2, base - 1, 1.5, kInk);
    c.circle(x + 22, base - 1, 1.5, kInk);
    litBox(c, x - 4, base - 92, 32, 30, Ramp::of({"#2a2c30", "#44484e", "#60666e", "#80868e"}), 0.5, kInk);
    c.rect(x - 1, base - 89, 26, 18, Rgba::parse("#041008"));
    int prev = base - 80;
    for (int i = 0; i < 24; ++i) {
        int yy = base - 80 + (i == 9 ? -7 : i == 10 ? 5 : i == 11 ? -2 : 0);
        c.line(x + i, prev, x + i + 1, yy, Rgba::parse("#40ff70"));
        prev = yy;
    }
    c.set(x + 20, base - 74, Rgba::parse("#ff4040"));
    softGlow(c, x + 12, base - 80, 30, 22, Rgba(60, 255, 120), 0.2);
}

// An IV stand with its bag and line.
// A drip on its stand; the tube hangs from the bag in a slack curve down to (tox, toy), the
// patient's arm (by default just beside the stand).
CAP1_LAYER(layerC1Drip, "c1drip", "x base h tox toy") {
    int x = a.integer("x", 100), base = a.integer("base", H(c)), h = a.integer("h", 110);
    const int fromX = x + 7, fromY = base - h + 20;
    const int toX = a.integer("tox", x + 22), toY = a.integer("toy", base - h + 70);
    const Ramps& R = ramps();
    c.rect(x, base - h, 2, h, R.steel[3]);
    c.line(x - 8, base - 1, x + 9, base - 1, R.steel[2]);
    c.line(x - 6, base - h + 4, x + 7, base - h + 4, R.steel[3]);
    c.roundRect(x + 3, base - h + 6, 8, 14, 2, Rgba(200, 230, 240, 200));
    c.rect(x + 4, base - h + 12, 6, 7, Rgba(230, 180, 60, 200));
    const double sag = std::abs(toX - fromX) * 0.06;  // slack, yet coming down into the arm
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        auto at = [&](int k, double& px, double& py) {
            double t = double(k) / steps;
            px = fromX + (toX - fromX) * t;
            py = fromY + (toY - fromY) * t + sag * 4 * t * (1 - t);
        };
        double x0, y0, x1, y1;
        at(i, x0, y0);
        at(i + 1, x1, y1);
        c.line(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), Rgba(220, 230, 240, 180));
    }
}

// Venetian blinds over a window, moonlight between the slats.
CAP1_LAYER(layerC1Blinds, "c1blinds", "x y w h ramp") {
    int x = a.integer("x", 10), y = a.integer("y", 10), w = a.integer("w", 60), h = a.integer("h", 70);
    Ramp r = a.ramp("ramp", ramps().porcelain);
    litBox(c, x - 3, y - 3, w + 6, h + 6, r, 0.5);
    c.rect(x, y, w, h, Rgba::parse("#1a2440"));
    for (int yy = y; yy < y + h; yy += 4) {
        c.hline(x, x + w - 1, yy, r[3]);
        c.hline(x, x + w - 1, yy + 1, r[2]);
        c.hline(x, x + w - 1, yy + 2, r[1]);
    }
    c.vline(x + w / 3, y, y + h - 1, r[0]);
}

// A bare bulb on its flex, lit or dead.
CAP1_LAYER(layerC1Bulb, "c1bulb", "x y len lit") {
    int x = a.integer("x", 100), y = a.integer("y", 0), len = a.integer("len", 30);
    bool lit = a.integer("lit", 1) != 0;
    c.vline(x, y, y + len, Rgba::parse("#101010"));
    c.rect(x - 2, y + len, 5, 3, Rgba::parse("#3a3a40"));
    Rgba glass = lit ? Rgba::parse("#fff4c0") : Rgba::parse("#8a8a80");
    c.ellipse(x + 0.5, y + len + 6, 3.5, 4, glass);
    if (lit) softGlow(c, x + 0.5, y + len + 6, 70, 60, Rgba(255, 230, 160), 0.35);
}

// A mirror in a frame, cracked from a point.
CAP1_LAYER(layerC1Mirror, "c1mirror", "x y w h cracked") {
    int x = a.integer("x", 10), y = a.integer("y", 10), w = a.integer("w", 30), h = a.integer("h", 40);
    const Ramps& R = ramps();
    litBox(c, x - 3, y - 3, w + 6, h + 6, R.brass, 0.5, kInk);
    c.gradientV(x, y, w, h, Ramp::of({"#4a5a6a", "#2a3444", "#1a2030"}));
    c.line(x + 3, y + 4, x + w / 2, y + h / 2, Rgba(200, 220, 240, 120));
    if (a.integer("cracked", 1)) {
        int cx = x + w * 2 / 3, cy = y + h / 3;
        for (int k = 0; k < 7; ++k) {
            double ang = k * 2 * M_PI / 7 + 0.4;
            c.line(cx, cy, cx + static_cast<int>(std::cos(ang) * w * 0.6), cy + static_cast<int>(std::sin(ang) * h * 0.6), Rgba(220, 230, 240, 170));
        }
    }
}

// ---- backdrops that tile -------------------------------------------------------------------

// The script drawn on a canvas `overlap` wider than the picture; the extra columns (what lies just
// right of the right edge) are then dissolved into the first columns, so that the right edge runs
// on into the left edge: two copies side by side show no seam.
IMAGEGEN_GENERATOR(drawCap1TiledBackdrop, "cap1_tiledBackdrop") {
    auto file = ctx.source(ctx.arg(0));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string script = ss.str();
    std::string palName = scriptPalette(script);
    if (palName.empty()) throw std::runtime_error(file.string() + ": needs a 'palette NAME' line");
    int overlap = ctx.integer("overlap", 64);
    int w = ctx.entry.width, h = ctx.entry.height;
    if (overlap < 1 || overlap > w / 2) throw std::runtime_error("overlap must be 1 to half the width");
    Canvas wide(w + overlap, h);
    gen::Rng rng = ctx.rng;
    Backdrop b(wide, ctx.palette(palName), rng, 1, ctx.srcDir);
    b.run(script, file.string());
    Canvas out = wide.crop(0, 0, w, h);
    for (int x = 0; x < overlap; ++x) {
        double t = (x + 0.5) / overlap;  // 0: the continuation, 1: the picture's own columns
        for (int y = 0; y < h; ++y)
            if (bayer4(x, y) >= t) out.set(x, y, wide.get(w + x, y));
    }
    return out;
}

}  // namespace imagegen
