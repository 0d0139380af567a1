// Generators: each manifest entry names the generator that draws it. A generator is a C++
// function registered under a name; it gets a GenContext (the entry, its arguments, a random
// source seeded by the image's name, the source folder) and returns the finished image at the
// entry's exact size. Register one in any .cpp of tools/imagegen/:
//
//   IMAGEGEN_GENERATOR(drawBat, "bat") {
//       Sheet s = ctx.sheet();                 // 32x32*2 from the manifest
//       s.each([&](Canvas& f, int n) { ... });
//       return s.image();
//   }
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/common/rng.h"
#include "tools/imagegen/canvas.h"
#include "tools/imagegen/manifest.h"
#include "tools/imagegen/palette.h"
#include "tools/imagegen/pixelgrid.h"
#include "tools/imagegen/sheet.h"

namespace imagegen {

class GenContext {
public:
    GenContext(const ManifestEntry& entry, std::filesystem::path srcDir);

    const ManifestEntry& entry;
    const std::filesystem::path srcDir;
    // Seeded by the image's name (and the option seed=N when given): the same image always
    // draws the same, whatever else the manifest holds.
    gen::Rng rng;

    // ---- arguments ----
    // Positional argument i (words without '='); throws when missing.
    const std::string& arg(size_t i) const;
    size_t argCount() const { return positional_.size(); }
    bool has(const std::string& key) const { return options_.count(key) != 0; }
    std::string opt(const std::string& key, const std::string& fallback = "") const;
    double num(const std::string& key, double fallback) const;  // throws on a malformed number
    int integer(const std::string& key, int fallback) const;
    Rgba color(const std::string& key, Rgba fallback) const;

    // ---- sources (paths relative to the source folder, assets/img) ----
    std::filesystem::path source(const std::string& relative) const;
    PixelGrid grid(const std::string& relative) const;
    // A chapter palette by name: assets/img/palettes/<name>.txt (cached for the run).
    const ChapterPalette& palette(const std::string& name) const;

    // ---- targets ----
    Sheet sheet() const { return Sheet::forEntry(entry); }
    Canvas canvas(Rgba fill = kClear) const { return Canvas(entry.width, entry.height, fill); }

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
};

using GeneratorFn = Canvas (*)(GenContext&);

// Registers fn under name; returns true (for static registration). A name given twice aborts
// the program at start-up with a message: two drawers must never race for one name.
bool registerGenerator(const std::string& name, GeneratorFn fn);
GeneratorFn findGenerator(const std::string& name);
std::vector<std::string> generatorNames();

// A palette of a source folder (palettes/<name>.txt), read once and kept for the run.
const ChapterPalette& loadPalette(const std::filesystem::path& srcDir, const std::string& name);
// A palette of the source folder the images are being drawn from: for the kits of drawing
// pieces that read their materials from a palette (cap1::ramps).
const ChapterPalette& sourcePalette(const std::string& name);

// Runs the entry's generator and checks the result's size against the manifest; throws
// std::runtime_error naming the entry on any fault.
Canvas generate(const ManifestEntry& entry, const std::filesystem::path& srcDir);

}  // namespace imagegen

#define IMAGEGEN_GENERATOR(ident, name)                                                        \
    static ::imagegen::Canvas ident(::imagegen::GenContext& ctx);                              \
    [[maybe_unused]] static const bool ident##_registered = ::imagegen::registerGenerator(name, &ident); \
    static ::imagegen::Canvas ident([[maybe_unused]] ::imagegen::GenContext& ctx)
