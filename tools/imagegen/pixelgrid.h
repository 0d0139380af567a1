// Pixel grids: pictures written as text, one character per pixel, with the palette at the top of
// the file. The format:
//
//   # comment (a line starting with '#')
//   size 32x32                 the size of every frame
//   palette
//     . transparent
//     k #140a12
//     r #9a1424
//     R #d8304a cc             (an alpha byte may follow the colour: "#d8304acc" or "#d8304a cc")
//   frame
//   ................................
//   ...                        (exactly "size" rows of exactly "size" characters)
//   frame copy 1 mirror        a frame made from an earlier one (mirror and/or flip optional)
//   frame
//   ...
//
// Any printable ASCII character but '#' and the space may stand for a colour. A character that the
// palette lacks is an error with its file, line and column.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"

namespace imagegen {

struct PixelGrid {
    int width = 0, height = 0;
    std::map<char, Rgba> palette;
    std::vector<Canvas> frames;

    static PixelGrid load(const std::filesystem::path& file);              // throws with file:line
    static PixelGrid parse(const std::string& text, const std::string& where);
};

}  // namespace imagegen
