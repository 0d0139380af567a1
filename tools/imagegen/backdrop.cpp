#include "tools/imagegen/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tools/imagegen/registry.h"
#include "tools/imagegen/text_util.h"

namespace imagegen {

LayerArgs::LayerArgs(std::map<std::string, std::string> kv, const ChapterPalette* pal, gen::Rng* rng, std::string where,
                     std::filesystem::path srcDir)
    : kv_(std::move(kv)), pal_(pal), rng_(rng), where_(std::move(where)), src_(std::move(srcDir)) {}

std::string LayerArgs::str(const std::string& k, const std::string& fallback) const {
    auto it = kv_.find(k);
    if (it == kv_.end()) return fallback;
    read_[k] = true;
    return it->second;
}

double LayerArgs::num(const std::string& k, double fallback) const {
    auto it = kv_.find(k);
    if (it == kv_.end()) return fallback;
    read_[k] = true;
    const std::string& v = it->second;
    auto dots = v.find("..");
    if (dots != std::string::npos) {
        auto a = toDouble(v.substr(0, dots)), b = toDouble(v.substr(dots + 2));
        if (!a || !b) throw std::runtime_error(where_ + ": " + k + "=" + v + " is not a range a..b");
        return rng_->uniform(*a, *b);
    }
    auto d = toDouble(v);
    if (!d) throw std::runtime_error(where_ + ": " + k + "=" + v + " is not a number");
    return *d;
}

int LayerArgs::integer(const std::string& k, int fallback) const { return static_cast<int>(std::lround(num(k, fallback))); }

namespace {
Rgba colorOf(const std::string& v, const ChapterPalette* pal, const std::string& where) {
    if (v.empty()) throw std::runtime_error(where + ": empty colour");
    if (v[0] == '#' || v == "transparent" || v == "none") return Rgba::parse(v);
    auto colon = v.find(':');
    std::string name = v.substr(0, colon);
    int step = 0;
    if (colon != std::string::npos) {
        auto s = toInt(v.substr(colon + 1));
        if (!s) throw std::runtime_error(where + ": '" + v + "' is not ramp:step");
        step = *s;
    }
    if (!pal) throw std::runtime_error(where + ": no palette for '" + v + "'");
    return pal->ramp(name)[step];
}
}  // namespace

Rgba LayerArgs::color(const std::string& k, Rgba fallback) const {
    auto it = kv_.find(k);
    if (it == kv_.end()) return fallback;
    read_[k] = true;
    return colorOf(it->second, pal_, where_);
}

Ramp LayerArgs::ramp(const std::string& k, const Ramp& fallback) const {
    auto it = kv_.find(k);
    if (it == kv_.end()) return fallback;
    read_[k] = true;
    const std::string& v = it->second;
    if (v.find(',') != std::string::npos || (!v.empty() && v[0] == '#')) {
        Ramp r;
        std::stringstream ss(v);
        std::string part;
        while (std::getline(ss, part, ',')) r.colors.push_back(colorOf(part, pal_, where_));
        return r;
    }
    if (!pal_) throw std::runtime_error(where_ + ": no palette for ramp '" + v + "'");
    return pal_->ramp(v);
}

Ramp LayerArgs::ramp(const std::string& k, const std::string& fallbackName) const {
    if (has(k)) return ramp(k, Ramp{});
    if (!pal_ || !pal_->has(fallbackName)) throw std::runtime_error(where_ + ": " + k + "= is needed (the palette has no '" + fallbackName + "')");
    return pal_->ramp(fallbackName);
}

std::vector<double> LayerArgs::list(const std::string& k) const {
    std::vector<double> out;
    auto it = kv_.find(k);
    if (it == kv_.end()) return out;
    read_[k] = true;
    std::stringstream ss(it->second);
    std::string part;
    while (std::getline(ss, part, ',')) {
        auto d = toDouble(part);
        if (!d) throw std::runtime_error(where_ + ": " + k + "=" + it->second + " is not a list of numbers");
        out.push_back(*d);
    }
    return out;
}

std::vector<std::string> LayerArgs::unread() const {
    std::vector<std::string> out;
    for (auto& [k, v] : kv_)
        if (!read_.count(k)) out.push_back(k);
    return out;
}

// ---- registry ------------------------------------------------------------------------------------

namespace {
std::map<std::string, LayerKind>& layerTable() {
    static std::map<std::string, LayerKind> t;
    return t;
}
}  // namespace

bool registerLayer(const std::string& name, LayerFn fn, const std::string& help) {
    if (!layerTable().emplace(name, LayerKind{std::move(fn), help}).second) {
        std::fprintf(stderr, "imagegen: layer '%s' is registered twice\n", name.c_str());
        std::abort();
    }
    return true;
}

const std::map<std::string, LayerKind>& layerKinds() { return layerTable(); }

// ---- Backdrop ------------------------------------------------------------------------------------

Backdrop::Backdrop(Canvas& target, const ChapterPalette& palette, gen::Rng& rng, int frame, std::filesystem::path srcDir)
    : c_(target), pal_(palette), rng_(rng), frame_(frame), src_(std::move(srcDir)) {}

void Backdrop::layer(const std::string& kind, const std::string& options, const std::string& where) {
    auto it = layerTable().find(kind);
    if (it == layerTable().end()) throw std::runtime_error(where + ": unknown layer '" + kind + "'");
    std::map<std::string, std::string> kv;
    for (const std::string& w : splitWords(options)) {
        auto eq = w.find('=');
        if (eq == std::string::npos || eq == 0) throw std::runtime_error(where + ": '" + w + "' is not key=value");
        kv[w.substr(0, eq)] = w.substr(eq + 1);
    }
    // Fork before the frame test, so a layer skipped on one frame leaves the others' numbers alone.
    gen::Rng local = rng_.fork(gen::hashName(kind));
    if (auto on = kv.find("on"); on != kv.end()) {
        bool mine = false;
        std::stringstream ss(on->second);
        std::string part;
        while (std::getline(ss, part, ','))
            if (toInt(part) == frame_) mine = true;
        if (!mine) return;
        kv.erase(on);
    }
    if (auto s = kv.find("seed"); s != kv.end()) {
        auto v = toInt(s->second);
        if (!v) throw std::runtime_error(where + ": seed=" + s->second + " is not a whole number");
        local = gen::Rng(static_cast<uint64_t>(*v) * 0x9E3779B97F4A7C15ull + gen::hashName(kind));
        kv.erase(s);
    }
    LayerArgs args(std::move(kv), &pal_, &local, where, src_);
    it->second.draw(c_, args);
    auto unread = args.unread();
    if (!unread.empty()) {
        std::string names;
        for (auto& u : unread) names += " " + u;
        throw std::runtime_error(where + ": layer '" + kind + "' does not know:" + names + " (" + it->second.help + ")");
    }
}

void Backdrop::run(const std::string& script, const std::string& where) {
    int lineNo = 0;
    for (const std::string& raw : splitLines(script)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto sp = line.find_first_of(" \t");
        std::string kind = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
        if (kind == "palette") continue;
        layer(kind, rest, where + ":" + std::to_string(lineNo));
    }
}

std::string scriptPalette(const std::string& script) {
    for (const std::string& raw : splitLines(script)) {
        auto words = splitWords(raw);
        if (words.size() == 2 && words[0] == "palette") return words[1];
    }
    return "";
}

// ---- the generator -------------------------------------------------------------------------------

// backdrop FILE: the script drawn into every frame of the entry (layers pick frames with on=).
IMAGEGEN_GENERATOR(backdropGenerator, "backdrop") {
    auto file = ctx.source(ctx.arg(0));
    std::string script = readTextFile(file);
    std::string palName = scriptPalette(script);
    if (palName.empty()) throw std::runtime_error(file.string() + ": needs a 'palette NAME' line");
    const ChapterPalette& pal = ctx.palette(palName);
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        gen::Rng rng = ctx.rng;  // every frame starts from the same numbers: frames differ only where asked
        Backdrop b(f, pal, rng, n, ctx.srcDir);
        b.run(script, file.string());
    });
    return s.image();
}

}  // namespace imagegen
