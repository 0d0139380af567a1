// Backdrops: rooms and landscapes composed from layers, drawn back to front with one chapter
// palette, so that a room reads as a place (a night sky, plaster walls with damp stains, creaking
// boards, a lit window) without a hand-drawn picture.
//
// A backdrop script (manifest: `name 1000x200 - backdrop backdrops/house.txt`):
//
//   # the villa from the garden, at night
//   palette cap1                      chapter palette: assets/img/palettes/cap1.txt
//   sky      ramp=nightsky stars=90 moon=820,38,16
//   hills    y=120 amp=14 ramp=hill
//   forest   base=170 count=30 h=60..120 kind=pine ramp=pine
//   house    x=500 base=178 w=300 h=120 ramp=wall roof=roof lit=candle
//   ground   y=170 ramp=grass texture=grass
//   vignette strength=0.5
//
// One layer a line: its kind, then key=value options. Numbers may be ranges "a..b" (a seeded random
// pick), colours "#rrggbb[aa]" or a palette step "ramp:i", ramps a palette name or an inline list
// "#111,#333,#555". Every layer also takes on=1,3 (draw only on those frames of a sheet) and
// seed=N. `imagegen --list` prints the kinds with their options.
//
// From C++ the same layers draw into any canvas:
//   Backdrop b(canvas, ctx.palette("office"), ctx.rng);
//   b.layer("window", "x=80 y=40 w=60 h=70 style=square night=1");
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/common/rng.h"
#include "tools/imagegen/canvas.h"
#include "tools/imagegen/palette.h"

namespace imagegen {

class LayerArgs {
public:
    LayerArgs(std::map<std::string, std::string> kv, const ChapterPalette* pal, gen::Rng* rng, std::string where,
              std::filesystem::path srcDir = {});

    bool has(const std::string& k) const { return kv_.count(k) != 0; }
    std::string str(const std::string& k, const std::string& fallback = "") const;
    double num(const std::string& k, double fallback) const;  // "a..b" picks a random value
    int integer(const std::string& k, int fallback) const;
    Rgba color(const std::string& k, Rgba fallback) const;
    // A ramp: a palette name, an inline list, or the fallback palette name.
    Ramp ramp(const std::string& k, const std::string& fallbackName) const;
    Ramp ramp(const std::string& k, const Ramp& fallback) const;
    // "x,y,r" style lists.
    std::vector<double> list(const std::string& k) const;
    const std::string& where() const { return where_; }
    // The source folder (assets/img), for layers that read files; empty when drawing from code
    // without one.
    const std::filesystem::path& sourceDir() const { return src_; }
    gen::Rng& rng() const { return *rng_; }
    // Option names that no layer read: a typo in a script is an error, not a silent default.
    std::vector<std::string> unread() const;

private:
    std::map<std::string, std::string> kv_;
    const ChapterPalette* pal_;
    gen::Rng* rng_;
    std::string where_;
    std::filesystem::path src_;
    mutable std::map<std::string, bool> read_;
};

using LayerFn = std::function<void(Canvas&, const LayerArgs&)>;

struct LayerKind {
    LayerFn draw;
    std::string help;  // "options: x y w h ramp ..."
};

// Registers a layer kind; chapter teams add their own in tools/imagegen/layers_<what>.cpp.
bool registerLayer(const std::string& name, LayerFn fn, const std::string& help);
const std::map<std::string, LayerKind>& layerKinds();

class Backdrop {
public:
    Backdrop(Canvas& target, const ChapterPalette& palette, gen::Rng& rng, int frame = 1, std::filesystem::path srcDir = {});
    // One layer, options as a script line writes them.
    void layer(const std::string& kind, const std::string& options, const std::string& where = "code");
    // A whole script (its own "palette" line is ignored here: the palette is given).
    void run(const std::string& script, const std::string& where);

private:
    Canvas& c_;
    const ChapterPalette& pal_;
    gen::Rng& rng_;
    int frame_;
    std::filesystem::path src_;
};

// The palette named by a script's "palette NAME" line ("" when it has none).
std::string scriptPalette(const std::string& script);

}  // namespace imagegen
