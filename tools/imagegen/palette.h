// Palettes. Two kinds:
// - a grid palette: one character per colour, written at the top of each pixel-grid file;
// - a chapter palette: named ramps ("sky", "wall", "wood"...) in assets/img/palettes/<name>.txt,
//   shared by every backdrop and prop of a chapter so that its rooms look like one place.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"

namespace imagegen {

// Named ramps. File format, one ramp a line ('#' at the start of a line makes a comment):
//   sky   = #0b0716 #1a0f2e #2d1845
//   candle = #ffd36b
//   include materials             every ramp of palettes/materials.txt (the lines after it may
//                                 replace some: a chapter's props start from the shared materials)
// A name may be used again later in the file to replace an earlier ramp.
class ChapterPalette {
public:
    using Includer = std::function<ChapterPalette(const std::string& name)>;
    static ChapterPalette load(const std::filesystem::path& file);  // throws with file:line
    static ChapterPalette parse(const std::string& text, const std::string& where, const Includer& include = {});

    bool has(const std::string& name) const { return ramps_.count(name) != 0; }
    // The ramp; throws std::runtime_error naming the palette when it is missing.
    const Ramp& ramp(const std::string& name) const;
    // Step i of a ramp (clamped), or a single-colour entry.
    Rgba color(const std::string& name, int i = 0) const { return ramp(name)[i]; }
    const std::string& name() const { return name_; }
    std::vector<std::string> names() const;

    void set(const std::string& name, Ramp r) { ramps_[name] = std::move(r); }

private:
    static ChapterPalette load(const std::filesystem::path& file, int depth);
    std::string name_;
    std::map<std::string, Ramp> ramps_;
};

}  // namespace imagegen
