/*
 * Arranges thumbnails in rows on a canvas of fixed width, each with two lines of text below. It
 * works in two passes: the first scales every image and gives it a position, which settles the
 * height, and the second creates the canvas and draws. The entries and images are used through
 * pointers, so they must stay alive during the call.
 */
#include "tools/imagegen/contact.h"

#include <algorithm>

#include "tools/imagegen/pixel_font.h"

namespace imagegen {

namespace {
constexpr int kMaxThumb = 240;   // longest side of a thumbnail
constexpr int kSheetWidth = 1280;
constexpr int kLabel = 20;       // label lines under each thumbnail
constexpr int kPad = 8;

// Small images are magnified (crisp), big ones shrunk by a whole factor so pixels stay square.
Canvas thumbnail(const Canvas& img) {
    int longest = std::max(img.width(), img.height());
    if (longest == 0) return Canvas(1, 1);
    if (longest * 4 <= kMaxThumb) return img.scaled(4);
    if (longest * 2 <= kMaxThumb) return img.scaled(2);
    if (longest <= kMaxThumb) return img;
    // Rounds up so that the result fits: a longest side of 500 gives 3, hence 166 pixels. The
    // short side is kept at 1 or more, as 1000x3 divided by 5 would otherwise lose its height.
    int div = (longest + kMaxThumb - 1) / kMaxThumb;
    return img.resized(std::max(1, img.width() / div), std::max(1, img.height() / div));
}

std::string gridText(const ManifestEntry& e) {
    std::string s = std::to_string(e.width) + "x" + std::to_string(e.height);
    if (e.grid.isSheet()) s += " " + std::to_string(e.grid.frameW) + "x" + std::to_string(e.grid.frameH) + "*" + std::to_string(e.grid.count);
    return s;
}
}  // namespace

Canvas contactSheet(const std::string& group, const std::vector<std::pair<const ManifestEntry*, const Canvas*>>& items) {
    struct Placed {
        int x, y;
        Canvas thumb;
        const ManifestEntry* e;
    };
    std::vector<Placed> placed;
    int x = kPad, y = 24, rowH = 0;
    for (auto& [e, img] : items) {
        Canvas t = thumbnail(*img);
        // A long name widens the cell, so that it does not run into the next one.
        int cellW = std::max(t.width(), textWidth(e->name)) + kPad;
        // The second condition keeps an item wider than the sheet in the row it starts, instead of
        // leaving an empty row above it.
        if (x + cellW > kSheetWidth && x > kPad) {
            x = kPad;
            y += rowH + kLabel + kPad;
            rowH = 0;
        }
        placed.push_back({x, y, std::move(t), e});
        x += cellW + kPad;
        // `t` has been moved from, so the height comes from the stored copy.
        rowH = std::max(rowH, placed.back().thumb.height());
    }
    // The loop adds a row's height when the next row starts, so the last row is added here.
    int height = y + rowH + kLabel + kPad;
    Canvas out(kSheetWidth, height, Rgba(24, 20, 28));
    drawText(out, group, kPad, 8, Rgba(230, 200, 90), 1);
    for (auto& p : placed) {
        // A checker behind each picture shows its transparent parts.
        for (int yy = 0; yy < p.thumb.height(); ++yy)
            for (int xx = 0; xx < p.thumb.width(); ++xx)
                out.set(p.x + xx, p.y + yy, ((xx / 8 + yy / 8) & 1) ? Rgba(70, 66, 78) : Rgba(52, 48, 60));
        out.blit(p.thumb, p.x, p.y);
        if (p.e->grid.isSheet()) {
            // Frame lines, scaled like the thumbnail.
            double sx = double(p.thumb.width()) / p.e->width, sy = double(p.thumb.height()) / p.e->height;
            Rgba line(255, 0, 200, 110);
            // Starts at 1 because the left edge needs no line. Each position is scaled from the
            // origin, so rounding errors do not add up.
            for (int c = 1; c < p.e->columns(); ++c) out.vline(p.x + int(c * p.e->grid.cellW() * sx), p.y, p.y + p.thumb.height() - 1, line);
            for (int r = 1; r < p.e->rows(); ++r) out.hline(p.x, p.x + p.thumb.width() - 1, p.y + int(r * p.e->grid.cellH() * sy), line);
        }
        drawText(out, p.e->name, p.x, p.y + p.thumb.height() + 3, kWhite, 1);
        drawText(out, gridText(*p.e), p.x, p.y + p.thumb.height() + 12, Rgba(150, 150, 160), 1);
    }
    return out;
}

}  // namespace imagegen
