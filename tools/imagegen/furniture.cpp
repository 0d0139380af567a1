// The furniture kit (see furniture.h).
#include "tools/imagegen/furniture.h"

#include <algorithm>
#include <cmath>

#include "tools/common/rng.h"
#include "tools/imagegen/art.h"
#include "tools/imagegen/shading.h"

namespace imagegen::furniture {

using namespace shading;


void chair(Canvas& c, int x, int base, int w, int h, const Ramp& wood, const Ramp& seat, int style) {
    // Side view facing right: the back on the left, seat at about 45 % of the height.
    int seatY = base - h * 45 / 100;
    int legW = std::max(2, w / 12);
    // Back legs and back posts (one piece), front legs.
    c.rect(x + 1, base - h, legW + 1, h, wood[1]);
    c.vline(x + 1, base - h, base - 1, wood[3]);
    c.rect(x + w - legW - 2, seatY, legW, base - seatY, wood[1]);
    c.vline(x + w - legW - 2, seatY, base - 1, wood[3]);
    // Stretcher.
    c.hline(x + 2, x + w - 3, base - (base - seatY) / 3, wood[0]);
    // Seat: upholstered cushion or a plain board.
    if (style == 1) {
        c.roundRect(x, seatY - 5, w, 7, 3, seat[2]);
        c.hline(x + 2, x + w - 3, seatY - 5, seat[4]);
        c.hline(x + 1, x + w - 2, seatY + 1, seat[0]);
    } else {
        litBox(c, x, seatY - 3, w, 4, wood, 0.6);
    }
    // Back: rails with a carved top, or a padded panel.
    int backTop = base - h;
    if (style == 1) {
        c.roundRect(x + 1, backTop + 3, legW + 5, seatY - backTop - 8, 3, seat[2]);
        c.vline(x + 2, backTop + 4, seatY - 7, seat[4]);
        c.rect(x, backTop, legW + 6, 4, wood[2]);
        c.hline(x, x + legW + 5, backTop, wood[4]);
    } else {
        for (int k = 0; k < 3; ++k) c.hline(x + 1, x + legW + 4, backTop + 4 + k * (seatY - backTop - 8) / 3, wood[2]);
        c.rect(x, backTop, legW + 6, 3, wood[3]);
        c.set(x + legW + 5, backTop - 1, wood[3]);
    }
}

void sofa(Canvas& c, int x, int base, int w, int h, const Ramp& frame, const Ramp& cloth) {
    int legH = std::max(3, h / 10);
    int bodyTop = base - h;
    // Back, cushions, arms, legs.
    c.roundRect(x + 4, bodyTop, w - 8, h * 55 / 100, 8, cloth[1]);
    for (int yy = bodyTop + 2; yy < bodyTop + h * 55 / 100; yy += 6)
        for (int xx = x + 10; xx < x + w - 10; xx += 10) c.set(xx + ((yy / 6) % 2) * 5, yy, cloth[0]);  // buttons
    c.hline(x + 8, x + w - 9, bodyTop, cloth[3]);
    int seatY = base - legH - h * 38 / 100;
    int n = std::max(2, w / 45);
    int cw = (w - 24) / n;
    for (int i = 0; i < n; ++i) {
        int cx = x + 12 + i * cw;
        c.roundRect(cx, seatY, cw - 1, h * 22 / 100, 3, cloth[2]);
        c.hline(cx + 2, cx + cw - 4, seatY, cloth[4]);
    }
    c.rect(x + 6, seatY + h * 20 / 100, w - 12, base - legH - (seatY + h * 20 / 100), cloth[1]);
    for (int side = 0; side < 2; ++side) {
        int ax = side == 0 ? x : x + w - 14;
        c.roundRect(ax, bodyTop + h * 30 / 100, 14, base - legH - (bodyTop + h * 30 / 100), 6, cloth[2]);
        c.vline(ax + 3, bodyTop + h * 30 / 100 + 3, base - legH - 3, cloth[3]);
        c.ellipse(ax + 7, bodyTop + h * 30 / 100 + 4, 6, 4, cloth[3]);
    }
    // Turned wooden feet and a carved rail.
    c.rect(x + 4, base - legH - 2, w - 8, 2, frame[3]);
    for (int fx : {x + 6, x + w / 2 - 2, x + w - 10}) {
        c.rect(fx, base - legH, 4, legH, frame[2]);
        c.set(fx, base - legH, frame[4]);
    }
}

void bed(Canvas& c, int x, int base, int w, int h, const Ramp& frame, const Ramp& sheet, const Ramp& blanket) {
    // An old iron bed, side view: a tall head end on the left, a low foot end on the right.
    int legH = h / 5;
    int mattressTop = base - legH - h * 30 / 100;
    // Mattress and sheet.
    c.roundRect(x + 4, mattressTop, w - 8, base - legH - mattressTop, 3, sheet[2]);
    c.hline(x + 6, x + w - 7, mattressTop, sheet[4]);
    // Pillow.
    c.roundRect(x + 7, mattressTop - 6, 24, 9, 4, sheet[3]);
    c.hline(x + 10, x + 27, mattressTop - 6, sheet[4]);
    // Blanket with a fold and a stripe, hanging over the side.
    int bx = x + 30;
    c.rect(bx, mattressTop - 1, w - 36 - 4, base - legH - mattressTop + 5, blanket[2]);
    c.hline(bx, x + w - 11, mattressTop - 1, blanket[4]);
    c.hline(bx, x + w - 11, mattressTop + 4, blanket[1]);
    for (int xx = bx + 3; xx < x + w - 10; xx += 7) c.vline(xx, base - legH + 1, base - legH + 3, blanket[0]);
    c.rect(bx, mattressTop + 6, w - 40, 2, blanket[3]);
    // Bed frame: rails and the two ends with bars and brass knobs.
    c.rect(x + 4, base - legH - 2, w - 8, 3, frame[2]);
    c.hline(x + 4, x + w - 5, base - legH - 2, frame[4]);
    auto end = [&](int ex, int top) {
        c.rect(ex, top, 3, base - top, frame[2]);
        c.vline(ex, top, base - 1, frame[4]);
        c.circle(ex + 1, top - 1, 2.2, Rgba::parse("#c2963a"));
        c.set(ex, top - 2, Rgba::parse("#ecc870"));
    };
    int headTop = base - h + 3, footTop = mattressTop - 4;
    end(x, headTop);
    end(x + 16, headTop + 4);
    c.hline(x + 2, x + 16, headTop + 3, frame[3]);
    c.hline(x + 2, x + 16, mattressTop - 8, frame[3]);
    for (int xx = x + 5; xx < x + 16; xx += 4) c.vline(xx, headTop + 4, mattressTop - 8, frame[1]);
    end(x + w - 4, footTop);
    end(x + w - 18, footTop + 2);
    c.hline(x + w - 18, x + w - 2, footTop + 3, frame[3]);
}

void dresser(Canvas& c, int x, int base, int w, int h, const Ramp& wood, int drawers, Rgba knob) {
    int legH = std::max(3, h / 12);
    int top = base - h;
    litBox(c, x, top, w, 4, wood, 0.75);  // the top board
    c.hline(x - 1, x + w, top, wood[5 < wood.size() ? 5 : wood.size() - 1]);
    litBox(c, x + 2, top + 4, w - 4, h - 4 - legH, wood, 0.45);
    int dh = (h - 8 - legH) / std::max(1, drawers);
    for (int d = 0; d < drawers; ++d) {
        int dy = top + 6 + d * dh;
        litBox(c, x + 4, dy, w - 8, dh - 3, wood, 0.55);
        c.frame(x + 4, dy, w - 8, dh - 3, wood[0]);
        c.rect(x + w / 2 - 2, dy + (dh - 3) / 2 - 1, 4, 2, knob);
        c.set(x + w / 2 - 2, dy + (dh - 3) / 2 - 1, knob.shade(1.4));
    }
    for (int lx : {x + 2, x + w - 6}) {
        c.rect(lx, base - legH, 4, legH, wood[1]);
        c.set(lx + 1, base - 1, wood[0]);
    }
}

void wardrobe(Canvas& c, int x, int base, int w, int h, const Ramp& wood, Rgba knob) {
    int top = base - h;
    // Cornice, body, two doors with panels, plinth.
    litBox(c, x, top, w, 6, wood, 0.7);
    c.hline(x + 3, x + w - 4, top + 6, wood[0]);
    litBox(c, x + 3, top + 7, w - 6, h - 14, wood, 0.45);
    grain(c, x + 4, top + 8, w - 8, h - 16, wood, true, gen::hashName("wardrobe"), 0.42);
    int dw = (w - 10) / 2;
    for (int d = 0; d < 2; ++d) {
        int dx = x + 5 + d * dw;
        c.frame(dx, top + 9, dw - 1, h - 19, wood[0]);
        c.frame(dx + 4, top + 14, dw - 9, (h - 30) / 2, wood[1]);
        c.frame(dx + 4, top + 18 + (h - 30) / 2, dw - 9, (h - 30) / 2 - 4, wood[1]);
        c.hline(dx + 5, dx + dw - 6, top + 15, wood[4]);
    }
    c.vline(x + 5 + dw - 1, top + 9, base - 11, wood[0]);
    c.rect(x + 4 + dw - 4, top + h / 2, 2, 4, knob);
    c.rect(x + 6 + dw, top + h / 2, 2, 4, knob);
    litBox(c, x + 1, base - 7, w - 2, 7, wood, 0.55);
}

void sheetCover(Canvas& c, int x, int base, int w, int h, const Ramp& sheet, uint64_t seed, int style) {
    // Furniture under a dust sheet. The shape under it: 1 an armchair (the back on the left, the
    // seat and an arm), 2 a table (flat, the cloth falling straight at its corners), 3 something
    // tall (a wardrobe, a mirror: a rounded top), else a heap. The sheet's folds fan out toward
    // the floor, where its hem flares and touches.
    int top = base - h;
    auto profile = [&](double u) {
        double p;
        switch (style) {
            case 1: p = u < 0.28 ? 0.05 + u * 0.2 : 0.42 + 0.06 * std::sin(u * 9); break;
            case 2: p = 0.04 + 0.02 * std::sin(u * 7); break;
            case 3: p = 0.02 + 0.25 * std::pow(std::abs(u - 0.5) * 2, 3); break;
            default: p = 0.25 + 0.2 * std::sin(u * M_PI * 2 + 1) * (1 - u); break;
        }
        // Round off the two shoulders.
        double edge = std::min(u, 1 - u);
        if (edge < 0.12) p += (0.12 - edge) * (style == 2 ? 0.3 : 2.2);
        return p + (art::noise1(u * 60, 8, seed, 2) - 0.5) * 0.05;
    };
    for (int yy = top; yy < base; ++yy) {
        double v = double(yy - top) / h;
        int flare = static_cast<int>(std::pow(std::max(0.0, v - 0.75) / 0.25, 2) * 3);
        for (int xx = x - flare; xx < x + w + flare; ++xx) {
            double u = std::clamp(double(xx - x) / std::max(1, w - 1), 0.0, 1.0);
            double yTop = top + profile(u) * h;
            if (yy < yTop) continue;
            double below = (yy - yTop) / std::max(1.0, base - yTop);
            // Folds: a few broad ones, more and sharper toward the hem.
            double fold = std::sin(xx * (0.18 + below * 0.25) + art::noise1(xx, 20, seed ^ 3, 2) * 5) * (0.08 + below * 0.16);
            double t = 0.68 - u * 0.42 + fold - below * 0.12;
            if (yy - yTop < 2) t += 0.18;  // the lit crest over the shape
            if (style == 2 && below > 0.05 && (u < 0.06 || u > 0.94)) t -= 0.12;  // the corners' falls
            c.set(xx, yy, sheet.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
        }
    }
    // The hem: small scallops on the floor.
    for (int xx = x - 3; xx < x + w + 3; xx += 4) {
        c.set(xx, base - 1, kClear);
        c.set(xx + 1, base - 1, sheet[0]);
    }
}

void radiator(Canvas& c, int x, int base, int w, int h, const Ramp& metal) {
    int feet = 3;
    c.rect(x + 2, base - h + 4, w - 4, 3, metal[1]);
    c.rect(x + 2, base - feet - 6, w - 4, 3, metal[1]);
    for (int xx = x; xx + 5 <= x + w; xx += 6) {
        c.roundRect(xx, base - h, 5, h - feet, 2, metal[2]);
        c.vline(xx + 1, base - h + 2, base - feet - 3, metal[4]);
        c.vline(xx + 4, base - h + 2, base - feet - 3, metal[1]);
    }
    for (int fx : {x + 2, x + w - 5}) c.rect(fx, base - feet, 3, feet, metal[0]);
    // The valve and its pipe.
    c.rect(x + w - 2, base - 10, 4, 3, metal[3]);
    c.circle(x + w + 1, base - 12, 2, Rgba::parse("#8a1a18"));
}

void windowPane(Canvas& c, int x, int y, int w, int h, const Ramp& frame, const Ramp& glass, bool arched, bool transparentGlass) {
    art::WindowLook L;
    L.frame = frame;
    L.glass = glass;
    L.style = arched ? art::WindowStyle::Arched : art::WindowStyle::Square;
    L.panesX = 2;
    L.panesY = 3;
    art::window(c, x, y, w, h, L);
    if (transparentGlass) {
        // Keep the mullions and glints; make the glass itself see-through, tinted.
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                Rgba p = c.get(xx, yy);
                bool isGlass = false;
                for (const Rgba& g : glass.colors) isGlass = isGlass || (p == g);
                if (isGlass) c.set(xx, yy, p.withAlpha(70));
            }
    }
}

void panelDoor(Canvas& c, int x, int y, int w, int h, const Ramp& wood, Rgba knob) {
    // Frame (architrave), the door with four raised panels, brass knob and keyhole.
    litBox(c, x, y, w, h, wood, 0.3);
    litBox(c, x + 4, y + 4, w - 8, h - 4, wood, 0.5);
    grain(c, x + 5, y + 5, w - 10, h - 6, wood, true, gen::hashName("panelDoor"), 0.5);
    int m = std::max(4, w / 9);
    int pw = (w - 8 - 3 * m) / 2, ph = (h - 8 - 3 * m) / 2;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            int px = x + 4 + m + i * (pw + m), py = y + 4 + m + j * (ph + m) + (j == 1 ? m / 2 : 0);
            int hh = j == 0 ? ph - m / 2 : ph;
            litBox(c, px, py, pw, hh, wood, 0.62);
            c.frame(px + 2, py + 2, pw - 4, hh - 4, wood[1]);
        }
    int kx = x + w - 4 - m - 2, ky = y + h / 2 + 2;
    c.circle(kx, ky, 2.5, knob);
    c.set(kx - 1, ky - 1, knob.shade(1.5));
    c.rect(kx - 1, ky + 5, 2, 3, kInk);
    c.set(kx, ky + 4, knob.shade(0.8));
}

void portraitFrame(Canvas& c, int x, int y, int w, int h, const Ramp& frame, int subject, uint64_t seed) {
    gen::Rng rng(seed);
    Ramp canv = subject == 1 ? Ramp::of({"#0c1a2a", "#1e3a4a", "#4a6a6a"}) : Ramp::of({"#1a1018", "#3a2030", "#5a3040"});
    art::painting(c, x, y, w, h, frame, canv, subject, rng);
}

void candlestick(Canvas& c, int x, int base, int h, const Ramp& brass, bool lit) {
    // A brass stick with a drip tray, a tall candle, a flame when lit.
    c.ellipse(x + 0.5, base - 2, 5, 2, brass[2]);
    c.hline(x - 4, x + 5, base - 3, brass[4]);
    c.rect(x - 1, base - h / 2, 3, h / 2 - 2, brass[3]);
    c.ellipse(x + 0.5, base - h / 2, 4, 1.5, brass[3]);
    art::candle(c, x, base - h / 2, h / 2, Rgba::parse("#e8dcc0"), lit ? Rgba(255, 200, 90) : Rgba(0, 0, 0, 0));
}

}  // namespace imagegen::furniture
