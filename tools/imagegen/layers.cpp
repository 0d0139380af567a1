// The layer kinds of backdrop scripts (the shapes are in shapes.cpp). Add a kind with
// IMAGEGEN_LAYER (or IMAGEGEN_SHAPE) in any file of tools/imagegen/ (chapter teams: in
// tools/imagegen/capN/); every option a layer reads must be listed in its help, which
// `imagegen --list` prints.
#include <algorithm>
#include <cmath>

#include <filesystem>

#include "tools/imagegen/art.h"
#include "tools/imagegen/pixelgrid.h"
#include "tools/imagegen/backdrop.h"
#include "tools/imagegen/registry.h"
#include "tools/imagegen/text_util.h"

namespace imagegen {

namespace {
int W(const Canvas& c) { return c.width(); }
int H(const Canvas& c) { return c.height(); }
}  // namespace

// This covers the whole canvas, so it belongs before other layers in a script; whatever they had
// drawn would be overwritten.
IMAGEGEN_LAYER(layerFill, "fill", "color") { c.rect(0, 0, W(c), H(c), a.color("color", kBlack)); }

// The gradient goes down first, then the stars are blended over it, and the moon comes last so
// that it covers any star behind it.
IMAGEGEN_LAYER(layerSky, "sky", "ramp y h stars moon=x,y,r moonramp") {
    int y = a.integer("y", 0), h = a.integer("h", H(c));
    c.gradientV(0, y, W(c), h, a.ramp("ramp", "sky"));
    int stars = a.integer("stars", 0);
    for (int i = 0; i < stars; ++i) {
        // Multiplying two random factors crowds the stars toward the top. With both at 0.5 and h
        // at 200, a star lands 0.25 * 200 * 0.8 = 40 rows below y.
        int sx = a.rng().range(0, W(c) - 1), sy = y + static_cast<int>(a.rng().unit() * a.rng().unit() * h * 0.8);
        // Values below 7 give a dim violet star and the rest a cream one. The value 9 also gets
        // four fainter arms, which make a small cross.
        int kind = a.rng().range(0, 9);
        Rgba s = kind < 7 ? Rgba(200, 190, 230, 150) : Rgba(255, 245, 220);
        c.blend(sx, sy, s);
        if (kind == 9) {
            c.blend(sx - 1, sy, s.withAlpha(120));
            c.blend(sx + 1, sy, s.withAlpha(120));
            c.blend(sx, sy - 1, s.withAlpha(120));
            c.blend(sx, sy + 1, s.withAlpha(120));
        }
    }
    // The moon is optional: a list that does not hold exactly three numbers draws nothing and
    // raises no error here.
    auto m = a.list("moon");
    if (m.size() == 3) art::moon(c, static_cast<int>(m[0]), static_cast<int>(m[1]), static_cast<int>(m[2]), a.ramp("moonramp", Ramp::of({"#8a7a7a", "#c8b8a0", "#efe4c4", "#fff8e6"})));
}

// Each cloud is five overlapping puffs that share one centre row, cy, and are scattered sideways
// around cx by up to 0.6 of rw. The overlaps are blended with alpha, so a cloud looks denser where
// its puffs meet.
IMAGEGEN_LAYER(layerClouds, "clouds", "y h count ramp alpha") {
    int y = a.integer("y", 10), h = a.integer("h", 40), n = a.integer("count", 5);
    Ramp r = a.ramp("ramp", Ramp::of({"#2a1f3a", "#3a2c4c", "#4e3d60"}));
    double alpha = a.num("alpha", 0.8);
    for (int i = 0; i < n; ++i) {
        double cx = a.rng().uniform(0, W(c)), cy = y + a.rng().uniform(0, h);
        double rw = a.rng().uniform(30, 80), rh = rw * a.rng().uniform(0.18, 0.3);
        for (int k = 0; k < 5; ++k) {
            double bx = cx + a.rng().uniform(-rw * 0.6, rw * 0.6), br = rh * a.rng().uniform(0.6, 1.2);
            // The rows stop at half a radius below the centre, which cuts the ellipse short and
            // gives the cloud a flatter base than top.
            for (int yy = static_cast<int>(cy - br); yy <= static_cast<int>(cy + br * 0.5); ++yy)
                for (int xx = static_cast<int>(bx - br * 2.2); xx <= static_cast<int>(bx + br * 2.2); ++xx) {
                    double dx = (xx - bx) / (br * 2.2), dy = (yy - cy) / br;
                    if (dx * dx + dy * dy > 1) continue;
                    // Light comes from above: at the top of a puff dy is -1 and 0.7 + 0.5 is
                    // clamped to 1, while at the cut base dy is 0.5 and the shade falls to 0.45.
                    Rgba col = r.dithered(std::clamp(0.7 - dy * 0.5, 0.0, 1.0), xx, yy);
                    c.blend(xx, yy, col.withAlpha(static_cast<uint8_t>(alpha * 255)));
                }
        }
    }
}

// A silhouette band: y(x) = y + amp * noise, filled down to the bottom with ramp (top light).
IMAGEGEN_LAYER(layerHills, "hills", "y amp scale ramp jag bottom") {
    int y = a.integer("y", H(c) / 2), amp = a.integer("amp", 15), bottom = a.integer("bottom", H(c));
    double scale = a.num("scale", 120);
    bool jag = a.integer("jag", 0) != 0;
    Ramp r = a.ramp("ramp", "hill");
    // The seed is drawn once, before the loop, so that all columns sample the same curve. A new
    // seed per column would break the ridge into unrelated spikes.
    uint64_t seed = a.rng().next();
    for (int x = 0; x < W(c); ++x) {
        double n = art::noise1(x, scale, seed, 3);
        // Folding the noise turns its middle values into sharp crests: 0.5 becomes 1, while 0 and
        // 1 both become 0. This replaces the smooth value above.
        if (jag) n = 1 - std::abs(art::noise1(x, scale, seed, 4) * 2 - 1);
        // The offset is subtracted, so the noise lifts the ridge above y: with amp 16 and noise
        // 0.5 the top is at y - 8.
        int top = y - static_cast<int>(n * amp);
        for (int yy = top; yy < bottom; ++yy) {
            // The light fades out over 12 rows. The top row gets 0.9, the next about 0.71 after
            // the 0.85 factor, and from the twelfth row below the top on it stays at 0.085.
            double t = 1 - std::min(1.0, (yy - top) / 12.0);  // rim light at the top edge
            c.set(x, yy, r.dithered(std::clamp(t * 0.8 + 0.1, 0.0, 1.0) * (yy == top ? 1 : 0.85), x, yy));
        }
    }
}

IMAGEGEN_LAYER(layerForest, "forest", "x0 x1 base count h kind ramp leaves spread") {
    int x0 = a.integer("x0", 0), x1 = a.integer("x1", W(c)), base = a.integer("base", H(c));
    int count = a.integer("count", 10), spread = a.integer("spread", 6);
    std::string kind = a.str("kind", "pine");
    // Except for leafy trees, the kind also serves as the name of the default ramp. A leafy tree
    // takes its wood from "trunk" and has a second ramp for its foliage.
    Ramp r = a.ramp("ramp", kind == "leafy" ? "trunk" : kind);
    Ramp leaves = kind == "leafy" ? a.ramp("leaves", "leaves") : Ramp{};
    std::vector<std::pair<int, int>> trees;
    // Trees are spaced evenly and then jittered by up to 8 pixels. The spacing starts at x0 and
    // ends one step short of x1: with 0 to 100 and 4 trees the places are 0, 25, 50 and 75 before
    // the jitter.
    for (int i = 0; i < count; ++i) trees.push_back({x0 + (x1 - x0) * i / std::max(1, count) + a.rng().range(-8, 8), a.rng().range(-spread, spread)});
    // Sorting by the vertical offset paints the trees standing higher up first, so the ones lower
    // on the picture overlap them and look nearer.
    std::sort(trees.begin(), trees.end(), [](auto& p, auto& q) { return p.second < q.second; });
    for (auto& [tx, dy] : trees) {
        // Keep this read inside the loop. drawBanner passes h=60..90, and one read before the loop
        // would force the same height on every tree.
        int h = static_cast<int>(a.num("h", 80));
        if (kind == "pine") art::pine(c, tx, base + dy, h, r, a.rng());
        else if (kind == "dead") art::deadTree(c, tx, base + dy, h, r, a.rng());
        else art::leafyTree(c, tx, base + dy, h, r, leaves, a.rng());
    }
}

IMAGEGEN_LAYER(layerTree, "tree", "x base h kind ramp leaves") {
    std::string kind = a.str("kind", "dead");
    Ramp r = a.ramp("ramp", kind == "leafy" ? "trunk" : kind);
    int x = a.integer("x", W(c) / 2), base = a.integer("base", H(c)), h = a.integer("h", 100);
    if (kind == "pine") art::pine(c, x, base, h, r, a.rng());
    else if (kind == "dead") art::deadTree(c, x, base, h, r, a.rng());
    else art::leafyTree(c, x, base, h, r, a.ramp("leaves", "leaves"), a.rng());
}

// Places are picked at random between x0 and x1 rather than spaced evenly, and all bushes stand on
// the same base. The width and height are read again for each bush.
IMAGEGEN_LAYER(layerBushes, "bushes", "x0 x1 base count w h ramp") {
    int x0 = a.integer("x0", 0), x1 = a.integer("x1", W(c)), base = a.integer("base", H(c)), n = a.integer("count", 8);
    Ramp r = a.ramp("ramp", "leaves");
    for (int i = 0; i < n; ++i) art::bush(c, a.rng().range(x0, x1), base, a.integer("w", 30), a.integer("h", 16), r, a.rng());
}

// Ground from y to the bottom, with a texture on its top rows.
IMAGEGEN_LAYER(layerGround, "ground", "y ramp texture") {
    int y = a.integer("y", H(c) - 30);
    Ramp r = a.ramp("ramp", "ground");
    std::string tex = a.str("texture", "dirt");
    int h = H(c) - y;
    for (int yy = y; yy < H(c); ++yy)
        for (int x = 0; x < W(c); ++x) {
            // The shade runs from 0.75 at the surface toward 0.2 at the bottom, with hash noise
            // added as grain. Halfway down it is 0.475 before the noise. The hash takes a fixed
            // seed, so the grain does not depend on the layer's random generator.
            double t = 0.75 - 0.55 * (yy - y) / std::max(1, h) + (gen::hashNoise(x, yy, 3) - 0.5) * 0.25;
            c.set(x, yy, r.dithered(std::clamp(t, 0.0, 1.0), x, yy));
        }
    if (tex == "grass") {
        for (int x = 0; x < W(c); ++x) {
            // Blades grow upward from the row above y, over whatever earlier layers left there.
            // They alternate between the ramp's two lightest entries, starting with the second
            // last, so the ramp needs at least two colours.
            int blade = static_cast<int>(gen::hashNoise(x, 1, 11) * 4);
            for (int k = 1; k <= blade; ++k) c.set(x, y - k, r[r.size() - 1 - (k % 2)]);
        }
    } else if (tex == "snow") {
        for (int x = 0; x < W(c); ++x) {
            // Drifts pile up from row y itself and follow smooth noise, so neighbouring columns
            // have similar heights, unlike the grass, where each column is hashed separately.
            int drift = static_cast<int>(art::noise1(x, 50, 21) * 4);
            for (int k = 0; k < drift; ++k) c.set(x, y - k, r.last());
            if (gen::hashNoise(x, 2, 5) < 0.03) c.set(x, y + 2 + static_cast<int>(gen::hashNoise(x, 3, 5) * h), kWhite);
        }
    } else if (tex == "road") {
        // This is the dashed centre line: dashes 18 pixels long repeat every 40, the first
        // starting at column 10.
        for (int x = 0; x < W(c); x += 40) c.rect(x + 10, y + h / 2, 18, 2, r.last().withAlpha(150));
    } else if (tex == "stone") {
        art::stones(c, 0, y, W(c), h, r, r[0], a.rng());
    } else if (tex == "dirt") {
        for (int i = 0; i < W(c) / 6; ++i) c.set(a.rng().range(0, W(c) - 1), a.rng().range(y, H(c) - 1), r[0]);
    }
    // The edge line is drawn after the texture so that stones or specks on row y cannot break it.
    c.hline(0, W(c) - 1, y, r.last());
}

IMAGEGEN_LAYER(layerWall, "wall", "x y w h material ramp mortar size") {
    int x = a.integer("x", 0), y = a.integer("y", 0), w = a.integer("w", W(c)), h = a.integer("h", H(c));
    std::string m = a.str("material", "plaster");
    Ramp r = a.ramp("ramp", "wall");
    // A size of 0 means the material's own default. For bricks that is 16 by 7, while a given size
    // of 20 makes them 20 by 10.
    int size = a.integer("size", 0);
    if (m == "plaster") art::plaster(c, x, y, w, h, r, a.rng().next());
    else if (m == "brick") art::bricks(c, x, y, w, h, r, a.color("mortar", r[0]), size ? size : 16, size ? size / 2 : 7, a.rng());
    else if (m == "stone") art::stones(c, x, y, w, h, r, a.color("mortar", r[0]), a.rng());
    else if (m == "wood") art::planks(c, x, y, w, h, r, true, size ? size : 10, a.rng());
    else if (m == "wallpaper") art::wallpaper(c, x, y, w, h, r, size ? size : 8, a.rng().next());
    else if (m == "tiles") art::tiles(c, x, y, w, h, r, r, size ? size : 10);
    else throw std::runtime_error(a.where() + ": wall material '" + m + "' (plaster, brick, stone, wood, wallpaper, tiles)");
}

IMAGEGEN_LAYER(layerFloor, "floor", "y h material ramp ramp2 size") {
    // Unless h is given, the floor reaches from y to the bottom edge, because the default is
    // worked out from the y just read.
    int y = a.integer("y", H(c) - 30), h = a.integer("h", H(c) - y);
    std::string m = a.str("material", "boards");
    Ramp r = a.ramp("ramp", "floor");
    int size = a.integer("size", 0);
    if (m == "boards") art::planks(c, 0, y, W(c), h, r, false, size ? size : 6, a.rng());
    else if (m == "tiles") art::tiles(c, 0, y, W(c), h, r, a.ramp("ramp2", r), size ? size : 10);
    else if (m == "carpet") {
        c.gradientV(0, y, W(c), h, r);
        for (int x = 0; x < W(c); x += 4) c.set(x + (y % 2), y + h / 2, r.last());
    } else if (m == "stone") art::stones(c, 0, y, W(c), h, r, r[0], a.rng());
    else throw std::runtime_error(a.where() + ": floor material '" + m + "' (boards, tiles, carpet, stone)");
    // A dark line on the floor's first row separates it from the wall. It is drawn after the
    // material, which would otherwise cover it.
    c.hline(0, W(c) - 1, y, r[0]);
}

IMAGEGEN_LAYER(layerBaseboard, "baseboard", "y h ramp") {
    int y = a.integer("y", H(c) - 30), h = a.integer("h", 5);
    Ramp r = a.ramp("ramp", "wood");
    c.rect(0, y, W(c), h, r[1]);
    c.hline(0, W(c) - 1, y, r[r.size() - 1]);
    // The dark lower line comes after the light upper one, so with h at 1 both fall on the same
    // row and the dark one stays.
    c.hline(0, W(c) - 1, y + h - 1, r[0]);
}

IMAGEGEN_LAYER(layerBeams, "beams", "y h ramp every") {
    // Ceiling beams seen side-on, and the cornice.
    int y = a.integer("y", 0), h = a.integer("h", 8), every = a.integer("every", 0);
    Ramp r = a.ramp("ramp", "wood");
    art::planks(c, 0, y, W(c), h, r, false, h, a.rng());
    c.hline(0, W(c) - 1, y + h, r[0]);
    // With every at 0 there are no beam ends. Otherwise they start half a step in: a value of 60
    // places them at 30, 90, 150 and so on.
    if (every > 0)
        for (int x = every / 2; x < W(c); x += every) {
            c.rect(x, y + h, 6, 6, r[1]);
            c.hline(x, x + 5, y + h + 5, r[0]);
        }
}

IMAGEGEN_LAYER(layerWindow, "window", "x y w h style panes frame glass lit curtains") {
    art::WindowLook L;
    L.frame = a.ramp("frame", "wood");
    // Read this before the glass, whose default ramp depends on whether the window is lit.
    L.lit = a.integer("lit", 0) != 0;
    L.glass = a.ramp("glass", L.lit ? "lit" : "glass");
    std::string st = a.str("style", "square");
    // A style name other than "arched" or "round" falls back to square without an error.
    L.style = st == "arched" ? art::WindowStyle::Arched : st == "round" ? art::WindowStyle::Round : art::WindowStyle::Square;
    auto p = a.list("panes");
    // Only a list of exactly two numbers, across and down, is used; otherwise the WindowLook keeps
    // the pane counts it started with.
    if (p.size() == 2) {
        L.panesX = static_cast<int>(p[0]);
        L.panesY = static_cast<int>(p[1]);
    }
    if (a.has("curtains")) L.curtains = a.ramp("curtains", Ramp{});
    art::window(c, a.integer("x", 10), a.integer("y", 10), a.integer("w", 40), a.integer("h", 50), L);
}

IMAGEGEN_LAYER(layerDoor, "door", "x y w h style ramp knob") {
    std::string st = a.str("style", "panels");
    // An unknown style name gives the panelled door, with no error.
    art::DoorStyle s = st == "planks" ? art::DoorStyle::Planks : st == "arched" ? art::DoorStyle::Arched : st == "iron" ? art::DoorStyle::Iron : art::DoorStyle::Panels;
    art::door(c, a.integer("x", 10), a.integer("y", 10), a.integer("w", 40), a.integer("h", 80), a.ramp("ramp", "wood"), s, a.color("knob", Rgba(200, 160, 60)));
}

IMAGEGEN_LAYER(layerPainting, "painting", "x y w h frame ramp subject") {
    std::string s = a.str("subject", "portrait");
    // The subject is passed as a number: 0 for a portrait, 1 for a landscape and 2 for any other
    // word.
    art::painting(c, a.integer("x", 10), a.integer("y", 10), a.integer("w", 24), a.integer("h", 30), a.ramp("frame", "gold"), a.ramp("ramp", "canvas"),
                  s == "portrait" ? 0 : s == "landscape" ? 1 : 2, a.rng());
}

IMAGEGEN_LAYER(layerBookcase, "bookcase", "x y w h ramp books") {
    art::bookcase(c, a.integer("x", 10), a.integer("y", 10), a.integer("w", 40), a.integer("h", 80), a.ramp("ramp", "wood"), a.ramp("books", "books"), a.rng());
}

IMAGEGEN_LAYER(layerTable, "table", "x base w h ramp") {
    art::table(c, a.integer("x", 10), a.integer("base", H(c) - 10), a.integer("w", 40), a.integer("h", 20), a.ramp("ramp", "wood"));
}

IMAGEGEN_LAYER(layerChair, "chair", "x base h ramp facing") {
    art::chair(c, a.integer("x", 10), a.integer("base", H(c) - 10), a.integer("h", 30), a.ramp("ramp", "wood"), a.str("facing", "r") == "r");
}

IMAGEGEN_LAYER(layerCabinet, "cabinet", "x base w h ramp drawers knob") {
    art::cabinet(c, a.integer("x", 10), a.integer("base", H(c) - 10), a.integer("w", 30), a.integer("h", 40), a.ramp("ramp", "wood"), a.integer("drawers", 3),
                 a.color("knob", Rgba(200, 160, 60)));
}

IMAGEGEN_LAYER(layerCandle, "candle", "x base h wax flame") {
    art::candle(c, a.integer("x", 10), a.integer("base", H(c) - 10), a.integer("h", 8), a.color("wax", Rgba(230, 220, 190)), a.color("flame", Rgba(255, 200, 90)));
}

IMAGEGEN_LAYER(layerGlow, "glow", "x y r color alpha") {
    art::glow(c, a.num("x", W(c) / 2.0), a.num("y", H(c) / 2.0), a.num("r", 40), a.color("color", Rgba(255, 210, 120)), a.num("alpha", 0.3));
}

// The meaning of y changes with the kind. For a ceiling lamp it is the top of the shade, with the
// cord running up to row 0; for a wall lamp it is where shade and bracket meet; for a street lamp
// it is the ground.
IMAGEGEN_LAYER(layerLamp, "lamp", "x y kind ramp glow") {
    int x = a.integer("x", W(c) / 2), y = a.integer("y", 0);
    std::string kind = a.str("kind", "ceiling");
    Ramp r = a.ramp("ramp", "metal");
    Rgba g = a.color("glow", Rgba(255, 200, 110));
    if (kind == "ceiling") {
        c.vline(x, 0, y, r[0]);
        c.polygon({{x - 8, y + 8}, {x - 3, y}, {x + 4, y}, {x + 9, y + 8}}, r[1]);
        c.hline(x - 8, x + 8, y + 8, r.last());
        art::glow(c, x + 0.5, y + 10, 50, g, 0.3);
        // The bulb is drawn after the glow so that it keeps its full colour instead of being
        // tinted by it.
        c.rect(x - 2, y + 8, 5, 2, g.shade(1.2));
    } else if (kind == "wall") {
        c.rect(x - 1, y, 3, 6, r[0]);
        c.polygon({{x - 4, y - 6}, {x + 4, y - 6}, {x + 2, y}, {x - 2, y}}, r[1]);
        art::glow(c, x + 0.5, y - 4, 34, g, 0.35);
        c.set(x, y - 8, g);
    } else {  // a street lamp standing on y
        c.rect(x - 1, y - 70, 3, 70, r[0]);
        c.rect(x - 3, y - 4, 7, 4, r[0]);
        c.polygon({{x - 6, y - 72}, {x + 7, y - 72}, {x + 4, y - 80}, {x - 3, y - 80}}, r[1]);
        art::glow(c, x + 0.5, y - 72, 60, g, 0.3);
        c.rect(x - 4, y - 72, 9, 2, g);
    }
}

IMAGEGEN_LAYER(layerWater, "water", "y h ramp") {
    int y = a.integer("y", H(c) - 40), h = a.integer("h", H(c) - y);
    Ramp r = a.ramp("ramp", "water");
    c.gradientV(0, y, W(c), h, r);
    // The number of glints follows the area: a surface 320 wide and 40 high gets 12800 / 60 = 213.
    for (int i = 0; i < W(c) * h / 60; ++i) {
        int wx = a.rng().range(0, W(c) - 1), wy = y + a.rng().range(1, h - 1), len = a.rng().range(3, 10);
        // Glints grow stronger toward the viewer: alpha starts near 60 at the far edge and is 120
        // halfway down. It stays below 180, so it fits in a byte.
        c.hline(wx, wx + len, wy, r.last().withAlpha(static_cast<uint8_t>(60 + 120 * (wy - y) / std::max(1, h))));
    }
    c.hline(0, W(c) - 1, y, r.last());
}

IMAGEGEN_LAYER(layerFog, "fog", "y h color alpha") {
    int y = a.integer("y", H(c) / 2), h = a.integer("h", 40);
    Rgba col = a.color("color", Rgba(120, 110, 140));
    double alpha = a.num("alpha", 0.3);
    uint64_t seed = a.rng().next();
    for (int yy = y; yy < y + h; ++yy)
        for (int x = 0; x < W(c); ++x) {
            // The noise has one dimension, and shifting it by 3 columns per row makes the banks
            // slant. Without the shift each one would be a vertical stripe.
            double n = art::noise1(x + yy * 3.0, 60, seed, 3);
            // The fog fades to nothing at its top row and is fullest at its middle. With h at 40,
            // row 10 gets 0.5 and row 20 gets 1.
            double fall = 1 - std::abs((yy - y) / std::max(1.0, h / 2.0) - 1);
            double v = alpha * fall * (0.5 + n);
            // The strength is used twice, to decide which pixels of the dither pattern are drawn
            // and as their alpha. At v = 0.3 only pixels whose threshold is below 0.4 are blended,
            // so thin fog breaks up into dots.
            if (v * 2 > bayer4(x, yy) + 0.2) c.blend(x, yy, col.withAlpha(static_cast<uint8_t>(std::clamp(v * 255, 0.0, 255.0))));
        }
}

// This darkens the pixels already on the canvas, so layers drawn after it are left at full
// brightness.
IMAGEGEN_LAYER(layerVignette, "vignette", "strength") {
    double s = a.num("strength", 0.5);
    double cx = W(c) / 2.0, cy = H(c) / 2.0;
    for (int y = 0; y < H(c); ++y)
        for (int x = 0; x < W(c); ++x) {
            double dx = (x - cx) / cx, dy = (y - cy) / cy;
            // Weighting the horizontal part by 0.6 makes the sides darken less than the top and
            // bottom: d is about 0.77 at the middle of a side, 1 at the middle of the top and 1.26
            // in a corner.
            double d = std::sqrt(dx * dx * 0.6 + dy * dy);
            double k = 1 - s * std::clamp(d - 0.5, 0.0, 1.0);
            // The factor is rounded to eighths with dithering, which keeps the number of shades
            // small. A factor of 0.8625 gives q = 6.9, so most pixels take 7/8 and the others 6/8.
            double q = k * 8, lo = std::floor(q);
            double use = ((q - lo) > bayer4(x, y) ? lo + 1 : lo) / 8;
            Rgba p = c.get(x, y);
            if (p.a) c.set(x, y, p.shade(use));
        }
}

IMAGEGEN_LAYER(layerShade, "shade", "x y w h k to") {
    // Without "to" the end factor equals k, so the area is shaded evenly.
    c.shadeArea(a.integer("x", 0), a.integer("y", 0), a.integer("w", W(c)), a.integer("h", H(c)), a.num("k", 0.7), a.num("to", a.num("k", 0.7)));
}

IMAGEGEN_LAYER(layerSnow, "snow", "count") {
    int n = a.integer("count", 200);
    for (int i = 0; i < n; ++i) {
        int x = a.rng().range(0, W(c) - 1), y = a.rng().range(0, H(c) - 1);
        c.blend(x, y, Rgba(240, 240, 255, static_cast<uint8_t>(a.rng().range(120, 230))));
        if (a.rng().chance(0.2)) c.blend(x + 1, y, Rgba(240, 240, 255, 120));
    }
}

IMAGEGEN_LAYER(layerFence, "fence", "x0 x1 base h ramp style") {
    int x0 = a.integer("x0", 0), x1 = a.integer("x1", W(c)), base = a.integer("base", H(c) - 10), h = a.integer("h", 24);
    Ramp r = a.ramp("ramp", "iron");
    bool iron = a.str("style", "iron") == "iron";
    // Iron bars stand 6 pixels apart. Wooden boards are 5 wide and 10 apart, which leaves gaps of
    // 5.
    for (int x = x0; x < x1; x += iron ? 6 : 10) {
        if (iron) {
            c.vline(x, base - h, base, r[0]);
            c.set(x, base - h - 1, r[1]);
            c.set(x - 1, base - h + 1, r[0]);
            c.set(x + 1, base - h + 1, r[0]);
        } else {
            c.rect(x, base - h, 5, h, r[1]);
            c.vline(x, base - h, base, r[r.size() - 1]);
            c.set(x + 2, base - h - 1, r[1]);
        }
    }
    // Both rails are drawn after the posts, so they run across the front of them.
    c.hline(x0, x1, base - h + 4, r[0]);
    c.hline(x0, x1, base - 5, r[0]);
}

// The order of painting is what makes the parts overlap correctly: wall, roof, chimney, tower,
// windows, then the door. x is the centre of the house and base its foot, while the local x below
// is the left edge.
IMAGEGEN_LAYER(layerHouse, "house", "x base w h ramp roof material floors windows glass lit door tower frame") {
    int cx = a.integer("x", W(c) / 2), base = a.integer("base", H(c) - 10), w = a.integer("w", 200), h = a.integer("h", 100);
    Ramp wall = a.ramp("ramp", "wall"), roof = a.ramp("roof", "roof"), frame = a.ramp("frame", "wood");
    std::string material = a.str("material", "plaster");
    int floors = a.integer("floors", 2), wins = a.integer("windows", 4);
    std::string litList = a.str("lit", "");
    bool tower = a.integer("tower", 0) != 0;
    int x = cx - w / 2, top = base - h;
    if (material == "brick") art::bricks(c, x, top, w, h, wall, wall[0], 12, 6, a.rng());
    else if (material == "stone") art::stones(c, x, top, w, h, wall, wall[0], a.rng());
    else if (material == "wood") art::planks(c, x, top, w, h, wall, false, 5, a.rng());
    else art::plaster(c, x, top, w, h, wall, a.rng().next());
    // Roof: a steep gable with shingles, and a chimney.
    int rh = h * 45 / 100;
    for (int yy = 0; yy < rh; ++yy) {
        // The gable widens row by row until it overhangs the wall by 8 pixels on each side. With w
        // 200 and h 70 the roof has 31 rows, and half grows from 3 to 108.
        int half = (w / 2 + 8) * (yy + 1) / rh;
        for (int xx = -half; xx <= half; ++xx) {
            int px = cx + xx, py = top - rh + yy;
            // Every fifth row is a dark line between courses. Upright joints come every 7 pixels
            // and shift by 3 from one course to the next, so they do not line up. The left slope
            // is lighter, as if lit from that side.
            double t = ((yy % 5 == 0) ? 0.1 : 0.45) + ((xx + (yy / 5) * 3) % 7 == 0 ? -0.3 : 0) + (xx < 0 ? 0.15 : 0);
            c.set(px, py, roof.dithered(std::clamp(t, 0.0, 1.0), px, py));
        }
    }
    c.rect(cx + w / 4, top - rh + 4, 10, rh / 2, wall[1]);
    c.rect(cx + w / 4 - 1, top - rh + 2, 12, 3, wall[0]);
    if (tower) {
        // Only the part above the wall is plastered. With h 70 and rh 31, th is 131, so 61 rows
        // are drawn, ending exactly where the wall begins. They hide the roof behind them.
        int tw = w / 6, tx = x + w / 8, th = h + rh + 30;
        art::plaster(c, tx, base - th, tw, th - h, wall, a.rng().next());
        c.polygon({{tx - 4, base - th}, {tx + tw / 2, base - th - 30}, {tx + tw + 4, base - th}}, roof[1]);
        art::WindowLook bell;
        bell.frame = frame;
        bell.glass = Ramp::of({"#05030a", "#120a1c"});
        bell.style = art::WindowStyle::Arched;
        bell.panesX = 1;
        bell.panesY = 1;
        art::window(c, tx + tw / 4, base - th + 8, tw / 2, 22, bell);
    }
    // Windows on each floor; the listed ones lit ("1,4": the first and fourth counted from the top left).
    int n = 0;
    // The number of floors must be at least 1, since it divides here. With h 70 and two floors,
    // each is 30 rows high.
    int fh = (h - 10) / floors;
    for (int f = 0; f < floors; ++f)
        for (int i = 0; i < wins; ++i) {
            // Counting comes before any test, so the window left out for the door still uses up
            // its number. With two floors of four, number 7 is skipped and the last one remains 8.
            ++n;
            int ww = std::min(24, w / (wins * 2)), wh = fh * 55 / 100;
            int wx = x + (i + 1) * w / (wins + 1) - ww / 2, wy = top + 8 + f * fh;
            // Commas around both the list and the number prevent partial matches: "12" becomes
            // ",12,", which does not contain ",1,". A space after a comma in the list would stop
            // the next number from matching.
            std::string l = "," + litList + ",";
            bool lit = l.find("," + std::to_string(n) + ",") != std::string::npos;
            art::WindowLook L;
            L.frame = frame;
            L.lit = lit;
            L.glass = lit ? a.ramp("glass", "lit") : Ramp::of({"#0a0814", "#1a1530", "#2b2544"});
            // Floor 0 is the top one, because wy grows with f. Its windows are arched and those
            // below are square.
            L.style = f == 0 ? art::WindowStyle::Arched : art::WindowStyle::Square;
            if (!(f == floors - 1 && i == wins / 2 && a.integer("door", 1))) art::window(c, wx, wy, ww, wh, L);
        }
    if (a.integer("door", 1)) {
        int dw = std::max(14, w / 10), dh = fh * 80 / 100;
        art::door(c, cx - dw / 2, base - dh, dw, dh, frame, art::DoorStyle::Arched, Rgba(200, 160, 60));
        // The doorstep reaches 6 pixels past the door on each side.
        c.rect(cx - dw / 2 - 6, base - 2, dw + 12, 2, wall[0]);
    }
}

// A pixel grid pasted into the backdrop (a prop drawn by hand): file relative to assets/img, its
// frame (1 unless given), magnified by scale, with its top-left at x, y (or its feet on base).
IMAGEGEN_LAYER(layerImage, "image", "file frame x y base scale mirror") {
    if (a.sourceDir().empty()) throw std::runtime_error(a.where() + ": the image layer needs the source folder");
    std::string file = a.str("file", "");
    auto path = a.sourceDir() / file;
    // The empty name is tested separately because joining it to the source folder gives the folder
    // itself, which would pass the existence check.
    if (file.empty() || !std::filesystem::exists(path)) throw std::runtime_error(a.where() + ": image file '" + file + "' does not exist");
    PixelGrid g = PixelGrid::load(path);
    int n = a.integer("frame", 1);
    // Frames are counted from 1 in scripts but from 0 in the vector, hence the n - 1 below.
    if (n < 1 || n > static_cast<int>(g.frames.size())) throw std::runtime_error(a.where() + ": " + file + " has no frame " + std::to_string(n));
    Canvas pic = g.frames[static_cast<size_t>(n - 1)].scaled(a.integer("scale", 1));
    int x = a.integer("x", 0);
    // A given base wins over y. The height is taken after scaling, so a 20 row grid at scale 2
    // with base 200 starts at row 160.
    int y = a.has("base") ? a.integer("base", 0) - pic.height() : a.integer("y", 0);
    c.blit(pic, x, y, a.integer("mirror", 0) != 0);
}

}  // namespace imagegen
