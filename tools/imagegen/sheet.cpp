/*
 * Keeps the frames of a sprite sheet as separate canvases and joins them only on request. The
 * constructor settles the grid and allocates the frames, and frame() lends them out by reference
 * for drawing. image() pastes their current state into a new canvas, leaving the frames unchanged.
 */
#include "tools/imagegen/sheet.h"

#include <stdexcept>
#include <string>

namespace imagegen {

Sheet::Sheet(int sheetW, int sheetH, FrameGrid grid) : w_(sheetW), h_(sheetH), grid_(grid) {
    if (!grid_.isSheet()) grid_ = FrameGrid{sheetW, sheetH, 1, 0};
    // At least one column, since image() divides by cols_.
    cols_ = std::max(1, w_ / grid_.cellW());
    rows_ = std::max(1, h_ / grid_.cellH());
    if (cols_ * rows_ < grid_.count) throw std::runtime_error("a " + std::to_string(w_) + "x" + std::to_string(h_) + " sheet cannot hold " +
                                                              std::to_string(grid_.count) + " frames");
    frames_.assign(static_cast<size_t>(grid_.count), Canvas(grid_.frameW, grid_.frameH));
}

Sheet Sheet::forEntry(const ManifestEntry& e) { return Sheet(e.width, e.height, e.grid); }

Canvas& Sheet::frame(int n) {
    if (n < 1 || n > count()) throw std::out_of_range("frame " + std::to_string(n) + " of " + std::to_string(count()));
    return frames_[static_cast<size_t>(n - 1)];
}

const Canvas& Sheet::frame(int n) const {
    if (n < 1 || n > count()) throw std::out_of_range("frame " + std::to_string(n) + " of " + std::to_string(count()));
    return frames_[static_cast<size_t>(n - 1)];
}

Canvas Sheet::image() const {
    Canvas out(w_, h_);
    for (int i = 0; i < count(); ++i) {
        // Row by row: with 4 columns, index 5 (frame 6) goes to column 1, row 1.
        int col = i % cols_, row = i / cols_;
        out.paste(frames_[static_cast<size_t>(i)], col * grid_.cellW() + grid_.border, row * grid_.cellH() + grid_.border);
    }
    return out;
}

}  // namespace imagegen
