// Scripts: rooms, landscapes and props composed from layers, drawn back to front with one
// palette, so that a room reads as a place (a night sky, plaster walls with damp stains, creaking
// boards, a lit window) and a prop as a thing (a shelf on two brackets, a key on its string)
// without a hand-drawn picture or a C++ function of its own.
//
// A script (manifest: `name 1000x200 - backdrop backdrops/house.txt`, or `prop` for a prop):
//
//   # the villa from the garden, at night
//   palette cap1                      chapter palette: assets/img/palettes/cap1.txt
//   sky      ramp=nightsky stars=90 moon=820,38,16
//   forest   base=170 count=30 h=60..120 kind=pine ramp=pine
//   ground   y=170 ramp=grass texture=grass
//
// One statement a line: a layer's kind and its key=value options, or one of
//   let NAME=VALUE ...          numbers for the lines below (w, h, W, H, frame, frames are given)
//   ramp NAME=RAMP              a ramp of the script's own, used like the palette's
//   part NAME [w= h=] ... end   a drawing of its own coordinates, drawn by `use`
//   use NAME x= y= [mirror=1 flip=1 rotate=DEG scale=K pivot=X,Y ink=1|COLOUR] [PARAM=VALUE ...]
//   repeat VAR=A..B [step=S] ... end, repeat VAR=V1,V2,... ... end
//   if EXPR ... [else ...] end
//   include FILE                another script's lines (its parts, its drawing), in place
// Values: numbers or arithmetic without spaces (`w/2+7`, see expr.h), a seeded pick from a
// range "a..b", a value per frame "a|b|c" (frame 1 takes a; the last one holds); colours
// "#rrggbb[aa]", a palette step "ramp:i", "none", each optionally shaded "*K" and given an
// alpha "@A" (0 to 255); ramps a palette name or an inline list "#111,#333,wood:2*1.2". Every
// layer also takes on=1,3 (draw only on those frames of a sheet) and seed=N. A misspelt option
// or an unknown name is an error naming the line. `imagegen --list` prints the kinds with their
// options; assets/img/README.md describes the language with examples.
//
// From C++ the same layers draw into any canvas:
//   Backdrop b(canvas, ctx.palette("office"), ctx.rng);
//   b.layer("window", "x=80 y=40 w=60 h=70 style=square night=1");
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/rng.h"
#include "tools/imagegen/canvas.h"
#include "tools/imagegen/palette.h"

namespace imagegen {

// From a part's own coordinates to the picture's: x' = a x + c y + tx, y' = b x + d y + ty.
struct Xform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    Xform inverse() const;
    // This transform, then `outer`.
    Xform then(const Xform& outer) const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // The mean magnification (for radii and widths).
    double scale() const;
};

// What a script's values may name: its numbers (let, loop variables, part parameters, the
// given w h W H frame frames) and the words a part was given (colours, ramps).
class ScriptNames {
public:
    virtual ~ScriptNames() = default;
    virtual std::optional<double> number(const std::string& name) const = 0;
    virtual std::optional<std::string> word(const std::string& name) const = 0;
    virtual int frame() const = 0;
};

class LayerArgs {
public:
    LayerArgs(std::map<std::string, std::string> kv, const ChapterPalette* pal, gen::Rng* rng, std::string where,
              std::filesystem::path srcDir = {}, const ScriptNames* names = nullptr, Xform xform = {});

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
    // Where the layer draws: shapes go through it; other layers are drawn flat and moved.
    const Xform& xform() const { return xform_; }
    const ChapterPalette* palette() const { return pal_; }
    // Option names that no layer read: a typo in a script is an error, not a silent default.
    std::vector<std::string> unread() const;

    // One value as the script writes it (a number, a colour, a ramp), outside any option.
    double numberOf(const std::string& text) const;
    Rgba colorOf(const std::string& text) const;
    Ramp rampOf(const std::string& text) const;

private:
    // The text of option k for the current frame ("a|b|c" picks one).
    std::string raw(const std::string& k) const;
    std::map<std::string, std::string> kv_;
    const ChapterPalette* pal_;
    gen::Rng* rng_;
    std::string where_;
    std::filesystem::path src_;
    const ScriptNames* names_;
    Xform xform_;
    mutable std::map<std::string, bool> read_;
};

using LayerFn = std::function<void(Canvas&, const LayerArgs&)>;

struct LayerKind {
    LayerFn draw;
    std::string help;  // "options: x y w h ramp ..."
    // The layer draws through LayerArgs::xform itself (shapes); else, inside a moved, turned or
    // mirrored part, it is drawn flat and the result moved.
    bool transforms = false;
};

// Registers a layer kind; chapter teams add their own in tools/imagegen/capN/.
bool registerLayer(const std::string& name, LayerFn fn, const std::string& help, bool transforms = false);
const std::map<std::string, LayerKind>& layerKinds();

class Backdrop {
public:
    Backdrop(Canvas& target, const ChapterPalette& palette, gen::Rng& rng, int frame = 1, std::filesystem::path srcDir = {});
    ~Backdrop();
    // The frame count of the sheet being drawn (the script's `frames`).
    void setFrames(int frames);
    // One layer, options as a script line writes them.
    void layer(const std::string& kind, const std::string& options, const std::string& where = "code");
    // A whole script (its own "palette" line is ignored here: the palette is given).
    void run(const std::string& script, const std::string& where);

private:
    class Runner;
    Runner* runner_;
};

// The palette named by a script's "palette NAME" line ("" when it has none).
std::string scriptPalette(const std::string& script);

// Splits "a=1 text=\"two words\" b=2" into key=value words (a double-quoted value may hold
// spaces); throws naming `where` on an unclosed quote.
std::vector<std::string> splitOptions(const std::string& text, const std::string& where);

}  // namespace imagegen

// A layer kind registered from any .cpp of tools/imagegen/ (see layers.cpp).
#define IMAGEGEN_LAYER(ident, name, help)                                                              \
    static void ident(::imagegen::Canvas& c, const ::imagegen::LayerArgs& a);                           \
    [[maybe_unused]] static const bool ident##_registered = ::imagegen::registerLayer(name, ident, help); \
    static void ident([[maybe_unused]] ::imagegen::Canvas& c, [[maybe_unused]] const ::imagegen::LayerArgs& a)

// A shape kind: it draws through a.xform() itself, so it turns and mirrors exactly in parts.
#define IMAGEGEN_SHAPE(ident, name, help)                                                                    \
    static void ident(::imagegen::Canvas& c, const ::imagegen::LayerArgs& a);                                 \
    [[maybe_unused]] static const bool ident##_registered = ::imagegen::registerLayer(name, ident, help, true); \
    static void ident([[maybe_unused]] ::imagegen::Canvas& c, [[maybe_unused]] const ::imagegen::LayerArgs& a)
