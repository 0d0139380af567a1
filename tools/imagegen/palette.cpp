/*
 * Reads palette text into named colour ramps and looks them up by name. Loading a file hands its
 * text to the parser together with a callback that loads included palettes, so the two call each
 * other once per level of nesting. The parser itself never touches the disk and works without a
 * callback as long as the text includes nothing. Faults are thrown as std::runtime_error, those in
 * the text with file and line in front.
 */
#include "tools/imagegen/palette.h"

#include <stdexcept>

#include "tools/imagegen/text_util.h"

namespace imagegen {

ChapterPalette ChapterPalette::load(const std::filesystem::path& file) { return load(file, 0); }

// Depths 0 to 8 are accepted, so two palettes that include each other end in this error instead of
// endless recursion.
ChapterPalette ChapterPalette::load(const std::filesystem::path& file, int depth) {
    if (depth > 8) throw std::runtime_error(file.string() + ": palettes include each other too deep");
    // The name is given without its extension and is looked up beside the including file, not in
    // the working directory.
    auto include = [&](const std::string& name) { return load(file.parent_path() / (name + ".txt"), depth + 1); };
    ChapterPalette p = parse(readTextFile(file, "palette"), file.string(), include);
    p.name_ = file.stem().string();
    return p;
}

ChapterPalette ChapterPalette::parse(const std::string& text, const std::string& where, const Includer& include) {
    ChapterPalette p;
    int lineNo = 0;
    for (const std::string& raw : splitLines(text)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto words = splitWords(line);
        // Only a line of exactly two words counts, so "include = #fff" still defines a ramp called
        // include.
        if (words.size() == 2 && words[0] == "include") {
            // Another palette's ramps first; the lines after it may replace some.
            if (!include) throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": include needs a palette file");
            try {
                ChapterPalette base = include(words[1]);
                // Copies over ramps of the same name already read, so an include placed below a
                // ramp replaces it.
                for (auto& [k, v] : base.ramps_) p.ramps_[k] = v;
            } catch (const std::exception& e) {
                // Each level adds its own position, so a fault in a nested palette shows the whole
                // chain of includes.
                throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": " + e.what());
            }
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos) throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": expected 'name = #colour ...'");
        std::string name = trim(line.substr(0, eq));
        if (name.empty()) throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": a ramp needs a name");
        Ramp r;
        for (const std::string& word : splitWords(line.substr(eq + 1))) {
            try {
                r.colors.push_back(Rgba::parse(word));
            } catch (const std::exception& e) {
                throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": " + e.what());
            }
        }
        if (r.empty()) throw std::runtime_error(where + ":" + std::to_string(lineNo) + ": ramp '" + name + "' has no colour");
        // A repeated name replaces the earlier ramp whole; the colours are not merged.
        p.ramps_[name] = std::move(r);
    }
    return p;
}

// The reference points into this palette, so it must not outlive it.
const Ramp& ChapterPalette::ramp(const std::string& name) const {
    auto it = ramps_.find(name);
    if (it == ramps_.end()) throw std::runtime_error("palette '" + name_ + "' has no ramp '" + name + "'");
    return it->second;
}

std::vector<std::string> ChapterPalette::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : ramps_) out.push_back(k);
    return out;
}

}  // namespace imagegen
