// Pictures of the chapter title cards that no room drew yet: the forest bush that loses its
// leaves and the old photograph of the villains.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/art.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

namespace {

const Ramp kBushLeaves = Ramp::of({"#06100c", "#0c1e16", "#14301f", "#1e4228", "#2c5630", "#3e6a36"});
const Ramp kTwig = Ramp::of({"#0a0604", "#1a100a", "#2a1a10", "#3a2616"});
const Rgba kOutline = Rgba::parse("#040806");

// A twig from (x, y) growing up at angle (radians from straight up), forking as it goes.
void twig(Canvas& c, double x, double y, double angle, double len, int depth, gen::Rng& rng) {
    if (depth <= 0 || len < 3) return;
    const double x1 = x + std::sin(angle) * len, y1 = y - std::cos(angle) * len;
    c.line(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x1), static_cast<int>(y1),
           kTwig[std::min(3, depth)], depth >= 3 ? 2 : 1);
    const int forks = rng.range(2, 3);
    for (int i = 0; i < forks; ++i) {
        const double spread = rng.uniform(0.35, 0.7) * (i % 2 ? 1 : -1);
        twig(c, x1, y1, angle + spread, len * rng.uniform(0.55, 0.75), depth - 1, rng);
    }
}

}  // namespace

// A bush of the dark forest, 50 x 50 drawn and doubled: frame 1 in leaf, frame 2 stripped bare by
// the quake (the same twigs, a few leaves left clinging).
IMAGEGEN_GENERATOR(drawCespuglio, "cespuglio") {
    Sheet s = ctx.sheet();
    const int fw = s.frame(1).width(), fh = s.frame(1).height();
    const int k = std::max(1, fw / 50);
    s.each([&](Canvas& f, int n) {
        gen::Rng rng(gen::hashName("cespuglio"));  // both frames share one shape
        Canvas small(fw / k, fh / k);
        const int cx = small.width() / 2, base = small.height() - 1;
        for (int i = 0; i < 7; ++i)
            twig(small, cx + rng.range(-5, 5), base, rng.uniform(-1.1, 1.1), rng.uniform(7, 11), 4, rng);
        if (n == 1) {
            art::bush(small, cx, base - 1, 22, 24, kBushLeaves, rng);
            // Light catches the upper leaves; a few dark holes keep it from reading as a blob.
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    if (small.get(x, y).clear()) continue;
                    const double h = gen::hashNoise(x, y, gen::hashName("cespuglio/leaves"));
                    if (h < 0.05) small.set(x, y, kBushLeaves[0]);
                    else if (h > 0.93 && y < base - 12) small.set(x, y, kBushLeaves.last());
                }
        } else {
            for (int i = 0; i < 7; ++i) {
                const int x = cx + rng.range(-14, 14), y = base - rng.range(6, 26);
                if (!small.get(x, y).clear()) small.set(x, y - 1, kBushLeaves[3]);
            }
        }
        small.outline(kOutline);
        f.blit(small.scaled(k), 0, 0);
    });
    return s.image();
}

// The old photograph: three villains posing stiffly in a parlour, on faded paper with a white
// margin, scratches and foxing. The game puts it under a sepia filter, so it is drawn in the dull
// greys and browns of an old print.
IMAGEGEN_GENERATOR(drawFotoCattivi, "fotoCattivi") {
    Canvas c = ctx.canvas();
    const int w = c.width(), h = c.height();
    gen::Rng& rng = ctx.rng;
    const Rgba paper = Rgba::parse("#e6dccb"), paperDark = Rgba::parse("#b8ab94");
    c.fill(paper);
    c.frame(0, 0, w, h, paperDark);
    const int m = 5, iw = w - 2 * m, ih = h - 2 * m - 4;  // a wider margin at the bottom
    Canvas pic(iw, ih);
    pic.gradientV(0, 0, iw, ih, Ramp::of({"#3a3430", "#4e4640", "#5e554c", "#4a423a"}));
    // The parlour: wallpaper stripes, a dark curtain, the floorboards.
    for (int x = 3; x < iw; x += 7) pic.vline(x, 0, ih * 2 / 3, Rgba::parse("#443d37"));
    pic.rect(0, 0, 14, ih * 2 / 3 + 4, Rgba::parse("#2a2420"));
    pic.gradientV(0, ih * 2 / 3, iw, ih - ih * 2 / 3, Ramp::of({"#2e2824", "#3c342e", "#2a2420"}));
    for (int x = 0; x < iw; x += 9) pic.line(x, ih * 2 / 3, x - 6, ih - 1, Rgba::parse("#26201c"));

    const Rgba coat = Rgba::parse("#141212"), skin = Rgba::parse("#cdbfae"), eye = Rgba::parse("#0a0808");
    const int floorY = ih - 6;
    // Left: the tall mayor with a top hat and a sash.
    {
        const int x = iw / 5;
        pic.rect(x - 6, floorY - 44, 12, 44, coat);
        pic.rect(x - 9, floorY - 40, 3, 20, coat);
        pic.rect(x + 6, floorY - 40, 3, 20, coat);
        pic.line(x - 6, floorY - 42, x + 5, floorY - 22, Rgba::parse("#6a5e52"), 2);
        pic.ellipse(x, floorY - 50, 5, 6, skin);
        pic.rect(x - 5, floorY - 66, 10, 10, coat);
        pic.rect(x - 8, floorY - 57, 16, 2, coat);
        pic.set(x - 2, floorY - 51, eye);
        pic.set(x + 2, floorY - 51, eye);
        pic.hline(x - 2, x + 2, floorY - 47, eye);  // a thin, tight smile
        pic.rect(x - 4, floorY - 46, 8, 2, Rgba::parse("#3a3430"));  // the moustache
    }
    // Middle: the nurse, in white, her cap pinned on, hands folded.
    {
        const int x = iw / 2;
        pic.polygon({{x - 7, floorY - 34}, {x + 7, floorY - 34}, {x + 11, floorY}, {x - 11, floorY}}, Rgba::parse("#bdb4a6"));
        pic.rect(x - 6, floorY - 38, 12, 6, Rgba::parse("#bdb4a6"));
        pic.ellipse(x, floorY - 43, 5, 6, skin);
        pic.rect(x - 6, floorY - 50, 12, 4, Rgba::parse("#e8e2d8"));
        pic.rect(x - 1, floorY - 50, 2, 4, Rgba::parse("#6a2a2a"));
        pic.hline(x - 2, x + 2, floorY - 49, Rgba::parse("#6a2a2a"));
        pic.rect(x - 5, floorY - 45, 3, 8, Rgba::parse("#2a2420"));  // dark hair framing the face
        pic.rect(x + 2, floorY - 45, 3, 8, Rgba::parse("#2a2420"));
        pic.set(x - 2, floorY - 44, eye);
        pic.set(x + 2, floorY - 44, eye);
        pic.hline(x - 3, x + 3, floorY - 40, eye);  // too wide a grin
        pic.set(x - 3, floorY - 41, eye);
        pic.set(x + 3, floorY - 41, eye);
        pic.rect(x - 4, floorY - 26, 8, 3, skin);
    }
    // Right: the heavy bald one, seated, an apron and a cleaver at his side.
    {
        const int x = iw * 4 / 5;
        pic.rect(x - 14, floorY - 16, 28, 4, Rgba::parse("#2a2018"));  // the chair seat
        pic.vline(x - 12, floorY - 12, floorY, Rgba::parse("#2a2018"));
        pic.vline(x + 12, floorY - 12, floorY, Rgba::parse("#2a2018"));
        pic.ellipse(x, floorY - 24, 11, 12, Rgba::parse("#2e2a28"));
        pic.rect(x - 6, floorY - 30, 12, 16, Rgba::parse("#8e867a"));
        pic.ellipse(x, floorY - 40, 7, 7, skin);
        pic.set(x - 3, floorY - 41, eye);
        pic.set(x + 3, floorY - 41, eye);
        pic.hline(x - 2, x + 2, floorY - 37, eye);
        pic.line(x + 12, floorY - 26, x + 15, floorY - 14, Rgba::parse("#6a645c"), 2);
        pic.rect(x + 13, floorY - 30, 5, 4, Rgba::parse("#a8a29a"));
    }
    // Age: foxing spots, scratches, a darkened edge.
    pic.speckle(0, 0, iw, ih, Ramp::of({"#6e6254", "#7a6e5e"}), 0.01, rng, true);
    for (int i = 0; i < 5; ++i) {
        const int x = rng.range(0, iw - 1);
        pic.line(x, rng.range(0, ih / 3), x + rng.range(-4, 4), rng.range(ih / 2, ih - 1), Rgba::parse("#8a7e6c"));
    }
    pic.shadeArea(0, 0, iw, 3, 0.7, 0.9);
    pic.shadeArea(0, ih - 3, iw, 3, 0.9, 0.7);
    c.blit(pic, m, m);
    c.speckle(0, 0, w, h, Ramp::of({"#c8b89c", "#d4c6ac"}), 0.02, rng);
    c.frame(0, 0, w, h, paperDark);
    return c;
}

}  // namespace imagegen
