// A sprite sheet under construction: equal frames numbered from 1, left to right and top to
// bottom, each in a cell of frame size plus a border on every side. Draw each frame on its own
// Canvas, then take image() to get the whole sheet.
#pragma once

#include <vector>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/manifest.h"

namespace imagegen {

class Sheet {
public:
    Sheet(int sheetW, int sheetH, FrameGrid grid);
    // The sheet a manifest entry asks for (a single picture counts as a sheet of one frame).
    static Sheet forEntry(const ManifestEntry& e);

    int count() const { return grid_.count; }
    int frameWidth() const { return grid_.frameW; }
    int frameHeight() const { return grid_.frameH; }
    int columns() const { return cols_; }
    int rows() const { return rows_; }
    // Frame n, 1-based; throws std::out_of_range outside 1..count().
    Canvas& frame(int n);
    const Canvas& frame(int n) const;
    // Every frame, for loops: for (int i = 1; i <= s.count(); ++i) draw(s.frame(i), i);
    // Fill every frame from a function of the frame number.
    template <class F>
    void each(F&& draw) {
        for (int i = 1; i <= count(); ++i) draw(frame(i), i);
    }
    // The assembled sheet (cells beyond count() stay transparent).
    Canvas image() const;

private:
    int w_, h_;
    FrameGrid grid_;
    int cols_, rows_;
    std::vector<Canvas> frames_;
};

}  // namespace imagegen
