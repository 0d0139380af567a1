/*
 * Reads a text picture line by line into a palette and a list of canvases; a mode variable decides
 * how the next line is understood. Colours are looked up as each row arrives, so a character must
 * be in the palette before a row uses it, and a later palette block leaves earlier frames as they
 * are. The size likewise has to come before the first frame. A fault throws, so the caller never
 * receives a partly read grid.
 */
#include "tools/imagegen/pixelgrid.h"

#include <stdexcept>

#include "tools/imagegen/text_util.h"

namespace imagegen {

PixelGrid PixelGrid::load(const std::filesystem::path& file) {
    return parse(readTextFile(file, "pixel grid"), file.string());
}

PixelGrid PixelGrid::parse(const std::string& text, const std::string& where) {
    PixelGrid g;
    enum class Mode { Top, Palette, Frame } mode = Mode::Top;
    int lineNo = 0;
    int row = 0;
    // Holds lineNo by reference, so the message carries the line being read when it is called. It
    // never returns, which is why the code after a failed check can go on to use the value it
    // tested.
    auto fail = [&](const std::string& what) { throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": " + what); };
    // A frame with too few rows only shows once it ends, so this runs at the next 'frame' or
    // 'palette' line and after the last line. Outside Frame mode there is nothing to count.
    auto finishFrame = [&]() {
        if (mode == Mode::Frame && row != g.height)
            fail("frame " + std::to_string(g.frames.size()) + " has " + std::to_string(row) + " rows, not " + std::to_string(g.height));
    };
    for (const std::string& raw : splitLines(text)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto words = splitWords(line);
        if (words[0] == "size" && mode != Mode::Frame) {
            auto s = words.size() == 2 ? toSize(words[1]) : std::nullopt;
            if (!s) fail("expected 'size WxH'");
            g.width = s->first;
            g.height = s->second;
            continue;
        }
        if (words[0] == "palette" && words.size() == 1) {
            finishFrame();
            mode = Mode::Palette;
            continue;
        }
        if (words[0] == "frame") {
            finishFrame();
            if (g.width <= 0) fail("'size WxH' must come before the first frame");
            if (words.size() >= 3 && words[1] == "copy") {
                auto n = toInt(words[2]);
                if (!n || *n < 1 || *n > static_cast<int>(g.frames.size())) fail("'frame copy N' needs an earlier frame N");
                // Frames are numbered from 1 in the file, so 'frame copy 1' takes frames[0]. The
                // options work on a copy, in the order written, and leave the earlier frame
                // untouched.
                Canvas c = g.frames[static_cast<size_t>(*n - 1)];
                for (size_t i = 3; i < words.size(); ++i) {
                    if (words[i] == "mirror")
                        c = c.mirroredX();
                    else if (words[i] == "flip")
                        c = c.mirroredY();
                    else
                        fail("unknown frame option '" + words[i] + "' (mirror, flip)");
                }
                g.frames.push_back(std::move(c));
                // The copied frame is already complete. Leaving Frame mode makes a pixel row after
                // it an error and keeps finishFrame from testing a stale row count.
                mode = Mode::Top;
                continue;
            }
            if (words.size() != 1) fail("expected 'frame' or 'frame copy N [mirror] [flip]'");
            g.frames.emplace_back(g.width, g.height);
            row = 0;
            mode = Mode::Frame;
            continue;
        }
        if (mode == Mode::Palette) {
            if (words[0].size() != 1 || words.size() < 2 || words.size() > 3) fail("a palette line is 'C #rrggbb [aa]'");
            char key = words[0][0];
            try {
                Rgba c = Rgba::parse(words[1]);
                if (words.size() == 3) {
                    // Reuses the colour parser for a lone alpha byte: "cc" becomes "#000000cc",
                    // and only its alpha is kept.
                    auto a = Rgba::parse("#000000" + words[2]);
                    c.a = a.a;
                }
                g.palette[key] = c;
            } catch (const std::exception& e) {
                fail(e.what());
            }
            continue;
        }
        if (mode == Mode::Frame) {
            // Rows keep their leading characters: use the raw line without trailing blanks.
            std::string r = raw;
            while (!r.empty() && (r.back() == ' ' || r.back() == '\t')) r.pop_back();
            size_t lead = r.find_first_not_of(" \t");
            r = lead == std::string::npos ? "" : r.substr(lead);
            // Rows count from 0, so at height 32 the 33rd row arrives with row == 32 and stops
            // here, before it could be drawn.
            if (row >= g.height) fail("more than " + std::to_string(g.height) + " rows in a frame");
            if (static_cast<int>(r.size()) != g.width)
                fail("row " + std::to_string(row + 1) + " has " + std::to_string(r.size()) + " characters, not " + std::to_string(g.width));
            for (int x = 0; x < g.width; ++x) {
                auto it = g.palette.find(r[static_cast<size_t>(x)]);
                if (it == g.palette.end())
                    throw std::runtime_error(where + ":" + std::to_string(lineNo) + ":" + std::to_string(x + 1) + ": '" +
                                             std::string(1, r[static_cast<size_t>(x)]) + "' is not in the palette");
                g.frames.back().set(x, row, it->second);
            }
            ++row;
            continue;
        }
        fail("unexpected line (size, palette, frame, or a row inside a frame)");
    }
    finishFrame();
    if (g.frames.empty()) throw std::runtime_error(where + ": no frame");
    return g;
}

}  // namespace imagegen
