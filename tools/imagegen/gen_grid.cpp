// The generic generators that need no code of their own:
//
//   grid FILE [scale=K] [outline=#colour] [align=center|bottom]
//       the frames of a pixel-grid file, magnified K times (nearest), optionally outlined, one
//       per sheet frame (the file must hold as many frames as the manifest's grid). Each frame,
//       magnified, must fill the sheet's frame exactly; with align=center or align=bottom a
//       smaller one is centred in it or stood on its bottom edge.
//   backdrop FILE      (see backdrop.h)
#include <stdexcept>

#include "tools/imagegen/registry.h"

namespace imagegen {

Canvas placeGridFrames(GenContext& ctx, const PixelGrid& g) {
    int k = ctx.integer("scale", 1);
    if (k < 1) throw std::runtime_error("scale must be 1 or more");
    std::string align = ctx.opt("align", "");
    if (!align.empty() && align != "center" && align != "bottom") throw std::runtime_error("align=" + align + " (center, bottom)");
    bool outline = ctx.has("outline");
    Rgba outlineColor = ctx.color("outline", kBlack);
    Sheet s = ctx.sheet();
    if (static_cast<int>(g.frames.size()) != s.count())
        throw std::runtime_error("the grid has " + std::to_string(g.frames.size()) + " frames, the manifest " + std::to_string(s.count()));
    s.each([&](Canvas& f, int n) {
        Canvas src = g.frames[static_cast<size_t>(n - 1)];
        if (outline) {
            Canvas padded(src.width() + 2, src.height() + 2);
            padded.paste(src, 1, 1);
            padded.outline(outlineColor);
            // Keep the frame size: the outline may use the grid's own clear margin only.
            src = padded.crop(1, 1, src.width(), src.height());
        }
        src = src.scaled(k);
        bool fits = src.width() == f.width() && src.height() == f.height();
        bool smaller = src.width() <= f.width() && src.height() <= f.height();
        if (!fits && !(smaller && !align.empty()))
            throw std::runtime_error("grid frame " + std::to_string(n) + " is " + std::to_string(src.width()) + "x" + std::to_string(src.height()) +
                                     " after scale=" + std::to_string(k) + ", the frame is " + std::to_string(f.width()) + "x" +
                                     std::to_string(f.height()) + (smaller ? " (give align=center or align=bottom to pad it)" : ""));
        int x = (f.width() - src.width()) / 2;
        int y = align == "bottom" ? f.height() - src.height() : (f.height() - src.height()) / 2;
        f.paste(src, x, y);
    });
    return s.image();
}

IMAGEGEN_GENERATOR(gridGenerator, "grid") { return placeGridFrames(ctx, ctx.grid(ctx.arg(0))); }

}  // namespace imagegen
