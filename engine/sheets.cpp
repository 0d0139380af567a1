/*
 * Reads a text index of picture frame grids and builds image sheets, sprites and animation
 * sequences from it. A path is reduced to a bare picture name, looked up in an index that is
 * parsed on first use and then kept, and the grid found is scaled if asked and handed to
 * ImageSheet::load. Lines that fail a check are skipped without a message, so their pictures load
 * as if they were not listed. The sequence helpers at the end are independent of the index and
 * only build values.
 */
#include "engine/sheets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/engine.h"

namespace engine {

namespace {

// "640x480" into w and h (both above 0).
bool readSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    try {
        size_t used = 0;
        w = std::stoi(s.substr(0, x), &used);
        // std::stoi stops at the first character it can't use, so comparing the count it used
        // rejects "64a". w and h may already be written when this returns false.
        if (used != x) return false;
        const std::string rest = s.substr(x + 1);
        h = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (...) {
        return false;
    }
    // The upper limit of 65536 also keeps the cell sums in parseSheetLine well within int.
    return w > 0 && h > 0 && w <= (1 << 16) && h <= (1 << 16);
}

struct Index {
    // Keyed by the name as pictureName gives it, without "img/" and the final ".png".
    std::map<std::string, SheetOptions> grids;
};

const Index& indexFor(const std::string& file) {
    static std::map<std::string, Index> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    // The entry is made before the file is opened, so a file that can't be read is remembered as
    // an empty index and not tried again. References into a std::map survive later insertions, so
    // the returned one stays valid.
    Index& idx = cache[file];
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // When a name appears twice, the later line wins.
        if (auto entry = parseSheetLine(line)) idx.grids[entry->first] = entry->second;
    }
    return idx;
}

// "img/geco.png" -> "geco" (names may hold dots: "img/tomba-1.png.png" -> "tomba-1.png").
std::string pictureName(const std::string& path) {
    std::string name = path;
    if (name.rfind("img/", 0) == 0) name = name.substr(4);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
    return name;
}

}  // namespace

std::optional<std::pair<std::string, SheetOptions>> parseSheetLine(const std::string& line) {
    std::istringstream in(line);
    std::string name, size, frames, extra;
    if (!(in >> name >> size >> frames) || name[0] == '#' || (in >> extra)) return std::nullopt;
    SheetOptions o;
    if (!readSize(size, o.sheetContentWidth, o.sheetContentHeight)) return std::nullopt;
    const auto star = frames.find('*');
    if (star == std::string::npos) return std::nullopt;
    if (!readSize(frames.substr(0, star), o.frameWidth, o.frameHeight)) return std::nullopt;
    std::string count = frames.substr(star + 1);
    // For "2+1" the border is 1, and the text is then cut to "2" for the frame count below.
    if (const auto plus = count.find('+'); plus != std::string::npos) {
        try {
            size_t used = 0;
            o.border = std::stoi(count.substr(plus + 1), &used);
            if (used != count.size() - plus - 1 || o.border < 0 || o.border > 64) return std::nullopt;
        } catch (...) {
            return std::nullopt;
        }
        count.resize(plus);
    }
    try {
        size_t used = 0;
        o.numFrames = std::stoi(count, &used);
        if (used != count.size()) return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    // The border surrounds each frame, so it counts twice per axis: 998x198 with border 1 makes
    // cells of 1000x200, and a 1000x400 sheet holds 1 x 2 = 2 of them.
    const int cellW = o.frameWidth + 2 * o.border, cellH = o.frameHeight + 2 * o.border;
    if (o.numFrames <= 0 || o.sheetContentWidth % cellW != 0 || o.sheetContentHeight % cellH != 0) return std::nullopt;
    // Widened before multiplying, since 65536 x 65536 cells of one pixel would overflow int.
    const long long cells = static_cast<long long>(o.sheetContentWidth / cellW) * (o.sheetContentHeight / cellH);
    if (cells < o.numFrames) return std::nullopt;
    return std::make_pair(name, o);
}

std::optional<SheetOptions> sheetGrid(const std::string& path) {
    if (!Engine::exists()) return std::nullopt;
    const Index& idx = indexFor(Engine::get().resourcePath("img/sheets.txt"));
    auto it = idx.grids.find(pictureName(path));
    if (it == idx.grids.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<ImageSheet> loadSheet(const std::string& path, double scale) {
    auto grid = sheetGrid(path);
    if (!grid) {
        consoleLine("img: no frame grid for " + path + " in img/sheets.txt; drawn as one frame");
        return ImageSheet::load(path, SheetOptions{});
    }
    if (scale > 0 && scale != 1) {
        // grid is this call's own copy, so the kept index stays unscaled. At 0.5, a 32x64 frame in
        // a 64x64 sheet becomes 16x32 in 32x32.
        auto by = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
        grid->frameWidth = by(grid->frameWidth);
        grid->frameHeight = by(grid->frameHeight);
        grid->border = by(grid->border);
        grid->sheetContentWidth = by(grid->sheetContentWidth);
        grid->sheetContentHeight = by(grid->sheetContentHeight);
    }
    return ImageSheet::load(path, *grid);
}

std::shared_ptr<SpriteObject> newSprite(Group* parent, const std::string& path, std::vector<Sequence> sequences,
                                        double scale) {
    return newSprite(parent, loadSheet(path, scale), std::move(sequences));
}

std::shared_ptr<SpriteObject> makeSprite(const std::string& path, std::vector<Sequence> sequences, double scale) {
    return std::make_shared<SpriteObject>(loadSheet(path, scale), std::move(sequences));
}

Sequence seq(std::string name, std::vector<int> frames, double time, int loops, LoopDirection dir) {
    Sequence s;
    s.name = std::move(name);
    s.frames = std::move(frames);
    // Counted from s.frames, because the parameter has been moved from by now.
    s.count = static_cast<int>(s.frames.size());
    s.time = time;
    s.loopCount = loops;
    s.loopDirection = dir;
    return s;
}

Sequence bounce(std::string name, std::vector<int> frames, double time, int loops) {
    return seq(std::move(name), std::move(frames), time, loops, LoopDirection::Bounce);
}

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    // Both ends are included: range(3, 1) gives 3, 2, 1, and equal ends give one frame.
    if (first <= last)
        for (int i = first; i <= last; ++i) v.push_back(i);
    else
        for (int i = first; i >= last; --i) v.push_back(i);
    return v;
}

// A negative n is raised to 0 first, as the cast would turn it into a huge size.
std::vector<int> hold(int frame, int n) { return std::vector<int>(static_cast<size_t>(std::max(0, n)), frame); }

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace engine
