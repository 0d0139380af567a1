// The image manifest: every image the game uses, one a line, with its size, its frame grid and
// the generator that draws it. Header-only, so that the asset checks read it with the same code
// as the generator.
//
//   # comment (a line whose first non-blank character is '#')
//   [ui]                                  group: every entry below belongs to it (contact sheets)
//   include characters/manifest.txt       another manifest, relative to this file's folder
//   red_exit   64x128  64x64*2    grid ui/red_exit.txt scale=2
//   forrest    1000x400 998x198*2+1 backdrop backdrops/forrest.txt
//   msg_x2     96x64   -          panel
//
// Columns: name (the file is <name>.png, loaded by the game as "img/<name>.png"; a name may hold
// dots, as "tomba-1.png" for the file "tomba-1.png.png"), image size WxH, frame grid (FWxFH*N with
// an optional +B border around each frame, or '-' for a single picture), generator, then the
// generator's arguments: words, or key=value options.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/imagegen/text_util.h"

namespace imagegen {

struct FrameGrid {
    int frameW = 0, frameH = 0, count = 0, border = 0;
    bool isSheet() const { return count > 0; }
    int cellW() const { return frameW + 2 * border; }
    int cellH() const { return frameH + 2 * border; }
};

struct ManifestEntry {
    std::string name;
    std::string group;
    int width = 0, height = 0;
    FrameGrid grid;
    std::string generator;
    std::vector<std::string> args;  // every word after the generator
    std::string where;              // "file:line", for messages

    std::string fileName() const { return name + ".png"; }
    int columns() const { return grid.isSheet() ? width / grid.cellW() : 1; }
    int rows() const { return grid.isSheet() ? height / grid.cellH() : 1; }
    // The positional arguments (those without '=').
    std::vector<std::string> positional() const {
        std::vector<std::string> out;
        for (auto& a : args)
            if (a.find('=') == std::string::npos) out.push_back(a);
        return out;
    }
    std::map<std::string, std::string> options() const {
        std::map<std::string, std::string> out;
        for (auto& a : args) {
            auto eq = a.find('=');
            if (eq != std::string::npos) out[a.substr(0, eq)] = a.substr(eq + 1);
        }
        return out;
    }
};

inline bool validImageName(const std::string& n) {
    if (n.empty() || n.front() == '.' || n.front() == '-') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// "FWxFH*N" or "FWxFH*N+B"; throws std::runtime_error on a malformed grid.
inline FrameGrid parseFrameGrid(const std::string& s) {
    FrameGrid g;
    if (s == "-") return g;
    auto star = s.find('*');
    if (star == std::string::npos) throw std::runtime_error("frame grid '" + s + "' is not FWxFH*N[+B] or '-'");
    auto size = toSize(s.substr(0, star));
    std::string rest = s.substr(star + 1);
    auto plus = rest.find('+');
    auto count = toInt(rest.substr(0, plus));
    std::optional<int> border = 0;
    if (plus != std::string::npos) border = toInt(rest.substr(plus + 1));
    if (!size || !count || *count <= 0 || !border || *border < 0)
        throw std::runtime_error("frame grid '" + s + "' is not FWxFH*N[+B] or '-'");
    g.frameW = size->first;
    g.frameH = size->second;
    g.count = *count;
    g.border = *border;
    return g;
}

// "FWxFH*N" or "FWxFH*N+B" (the manifest's own notation); "-" for a single picture.
inline std::string frameGridText(const FrameGrid& g) {
    if (!g.isSheet()) return "-";
    std::string s = std::to_string(g.frameW) + "x" + std::to_string(g.frameH) + "*" + std::to_string(g.count);
    if (g.border) s += "+" + std::to_string(g.border);
    return s;
}

class Manifest;
// The frame-grid index the runtime cuts sprites by (img/sheets.txt): a '#' header line, then one
// line per entry with frames, "name WxH FWxFH*N[+B]", sorted by name.
std::string sheetIndex(const Manifest& m);

class Manifest {
public:
    // Reads the manifest and every manifest it includes; throws std::runtime_error with
    // "file:line: what" on any fault (unknown syntax, bad size, a grid that does not tile the
    // image, a name given twice, a missing include).
    static Manifest load(const std::filesystem::path& file) {
        Manifest m;
        std::set<std::string> seen;
        m.read(file, "", seen, 0);
        return m;
    }

    const std::vector<ManifestEntry>& entries() const { return entries_; }
    const ManifestEntry* find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &entries_[it->second];
    }
    bool has(const std::string& name) const { return byName_.count(name) != 0; }
    std::vector<std::string> groups() const {
        std::vector<std::string> out;
        for (auto& e : entries_)
            if (std::find(out.begin(), out.end(), e.group) == out.end()) out.push_back(e.group);
        return out;
    }

private:
    void read(const std::filesystem::path& file, std::string group, std::set<std::string>& including, int depth) {
        if (depth > 8) throw std::runtime_error(file.string() + ": includes nest too deep");
        const std::string text = readTextFile(file, "manifest");
        int lineNo = 0;
        for (const std::string& raw : splitLines(text)) {
            ++lineNo;
            std::string where = file.string() + ":" + std::to_string(lineNo);
            std::string line = trim(raw);
            if (line.empty() || line[0] == '#') continue;
            if (line.front() == '[') {
                if (line.back() != ']' || line.size() < 3) throw std::runtime_error(where + ": a group is written [name]");
                group = trim(line.substr(1, line.size() - 2));
                continue;
            }
            auto words = splitWords(line);
            if (words[0] == "include") {
                if (words.size() != 2) throw std::runtime_error(where + ": include takes one path");
                auto sub = file.parent_path() / words[1];
                if (including.count(sub.lexically_normal().string())) throw std::runtime_error(where + ": includes itself");
                including.insert(sub.lexically_normal().string());
                read(sub, group, including, depth + 1);
                including.erase(sub.lexically_normal().string());
                continue;
            }
            if (words.size() < 4) throw std::runtime_error(where + ": expected 'name WxH grid generator [args]'");
            ManifestEntry e;
            e.where = where;
            e.group = group.empty() ? "misc" : group;
            e.name = words[0];
            if (!validImageName(e.name)) throw std::runtime_error(where + ": '" + e.name + "' is not a valid image name");
            auto size = toSize(words[1]);
            if (!size) throw std::runtime_error(where + ": size '" + words[1] + "' is not WxH");
            e.width = size->first;
            e.height = size->second;
            try {
                e.grid = parseFrameGrid(words[2]);
            } catch (const std::exception& ex) {
                throw std::runtime_error(where + ": " + ex.what());
            }
            if (e.grid.isSheet()) {
                const FrameGrid& g = e.grid;
                if (e.width % g.cellW() != 0 || e.height % g.cellH() != 0)
                    throw std::runtime_error(where + ": " + words[2] + " does not tile " + words[1]);
                if ((e.width / g.cellW()) * (e.height / g.cellH()) < g.count)
                    throw std::runtime_error(where + ": " + words[1] + " holds fewer than " + std::to_string(g.count) + " frames");
            }
            e.generator = words[3];
            e.args.assign(words.begin() + 4, words.end());
            if (byName_.count(e.name)) throw std::runtime_error(where + ": '" + e.name + "' is already listed at " + entries_[byName_[e.name]].where);
            byName_[e.name] = entries_.size();
            entries_.push_back(std::move(e));
        }
    }

    std::vector<ManifestEntry> entries_;
    std::map<std::string, size_t> byName_;
};

inline std::string sheetIndex(const Manifest& m) {
    std::vector<const ManifestEntry*> sheets;
    for (const auto& e : m.entries())
        if (e.grid.isSheet()) sheets.push_back(&e);
    std::sort(sheets.begin(), sheets.end(), [](const ManifestEntry* a, const ManifestEntry* b) { return a->name < b->name; });
    std::string out = "# name WxH FWxFH*N[+B]: the frame grid of every sheet, written by imagegen from the image manifest\n";
    for (const auto* e : sheets)
        out += e->name + " " + std::to_string(e->width) + "x" + std::to_string(e->height) + " " + frameGridText(e->grid) + "\n";
    return out;
}

}  // namespace imagegen
