/*
 * Keeps the table of drawing functions and runs the one that a manifest entry names. The table
 * fills during static initialisation; generate then looks up the function, records the source
 * folder, builds a GenContext and checks the size of what comes back. Palettes go through one
 * cache shared by the whole process, and both that cache and the recorded folder are guarded by
 * mutexes.
 */
#include "tools/imagegen/registry.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace imagegen {

namespace {
// A function-local static is built on first use, so registrations from other source files work
// whatever order their static objects are initialised in.
std::map<std::string, GeneratorFn>& table() {
    static std::map<std::string, GeneratorFn> t;
    return t;
}
}  // namespace

bool registerGenerator(const std::string& name, GeneratorFn fn) {
    // emplace keeps an existing entry and reports fresh as false, which is how a duplicate name is
    // noticed.
    auto [it, fresh] = table().emplace(name, fn);
    if (!fresh) {
        std::fprintf(stderr, "imagegen: generator '%s' is registered twice\n", name.c_str());
        std::abort();
    }
    return true;
}

GeneratorFn findGenerator(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> generatorNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

// Keeps a reference to the entry, which must outlive the context.
GenContext::GenContext(const ManifestEntry& e, std::filesystem::path src)
    : entry(e), srcDir(std::move(src)), rng(gen::hashName(e.name)), positional_(e.positional()), options_(e.options()) {
    if (auto s = options_.find("seed"); s != options_.end()) {
        auto v = toInt(s->second);
        if (!v) throw std::runtime_error("seed=" + s->second + " is not a whole number");
        // Mixes the seed into the name's hash, so two images with the same seed still start from
        // their own names. seed=0 multiplies to 0 and leaves the hash unchanged, giving the same
        // stream as no seed at all.
        rng = gen::Rng(gen::hashName(e.name) ^ (static_cast<uint64_t>(*v) * 0x9E3779B97F4A7C15ull));
    }
}

// Indices count from 0 but the message counts from 1: a missing arg(0) is reported as argument 1.
const std::string& GenContext::arg(size_t i) const {
    if (i >= positional_.size()) throw std::runtime_error("generator '" + entry.generator + "' needs argument " + std::to_string(i + 1));
    return positional_[i];
}

std::string GenContext::opt(const std::string& key, const std::string& fallback) const {
    auto it = options_.find(key);
    return it == options_.end() ? fallback : it->second;
}

// The fallback serves only an absent option; one that is present but malformed throws, so a typing
// error can't pass for the default.
double GenContext::num(const std::string& key, double fallback) const {
    auto it = options_.find(key);
    if (it == options_.end()) return fallback;
    auto v = toDouble(it->second);
    if (!v) throw std::runtime_error(key + "=" + it->second + " is not a number");
    return *v;
}

int GenContext::integer(const std::string& key, int fallback) const {
    auto it = options_.find(key);
    if (it == options_.end()) return fallback;
    auto v = toInt(it->second);
    if (!v) throw std::runtime_error(key + "=" + it->second + " is not a whole number");
    return *v;
}

Rgba GenContext::color(const std::string& key, Rgba fallback) const {
    auto it = options_.find(key);
    return it == options_.end() ? fallback : Rgba::parse(it->second);
}

std::filesystem::path GenContext::source(const std::string& relative) const {
    auto p = srcDir / relative;
    if (!std::filesystem::exists(p)) throw std::runtime_error("source " + p.string() + " does not exist");
    return p;
}

PixelGrid GenContext::grid(const std::string& relative) const { return PixelGrid::load(source(relative)); }

const ChapterPalette& GenContext::palette(const std::string& name) const { return loadPalette(srcDir, name); }

namespace {
std::mutex& rootMutex() {
    static std::mutex mu;
    return mu;
}
// One folder for the whole process, written by generate and read by sourcePalette, both under
// rootMutex.
std::filesystem::path& root() {
    static std::filesystem::path r;
    return r;
}
}  // namespace

// The lock is held while the file loads, so threads asking for the same palette read it once; the
// loading code must therefore not call back in here. Entries are never removed, which keeps the
// returned reference valid for the run. A failed load throws before anything is stored, so a later
// call tries again.
const ChapterPalette& loadPalette(const std::filesystem::path& srcDir, const std::string& name) {
    static std::mutex mu;
    static std::map<std::string, std::unique_ptr<ChapterPalette>> cache;
    std::lock_guard<std::mutex> lock(mu);
    auto file = srcDir / "palettes" / (name + ".txt");
    auto key = file.string();
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (!std::filesystem::exists(file)) throw std::runtime_error("palette " + key + " does not exist");
        it = cache.emplace(key, std::make_unique<ChapterPalette>(ChapterPalette::load(file))).first;
    }
    return *it->second;
}

const ChapterPalette& sourcePalette(const std::string& name) {
    std::filesystem::path src;
    {
        std::lock_guard<std::mutex> lock(rootMutex());
        // Copied out so that this lock is released before loadPalette takes its own.
        src = root();
    }
    if (src.empty()) throw std::runtime_error("palette '" + name + "' asked for before any image was drawn");
    return loadPalette(src, name);
}

Canvas generate(const ManifestEntry& entry, const std::filesystem::path& srcDir) {
    GeneratorFn fn = findGenerator(entry.generator);
    if (!fn) throw std::runtime_error(entry.where + ": unknown generator '" + entry.generator + "' for " + entry.name);
    {
        std::lock_guard<std::mutex> lock(rootMutex());
        // Must be set before the generator runs, because drawing code without a context finds its
        // palettes through sourcePalette.
        root() = srcDir;
    }
    Canvas out;
    try {
        GenContext ctx(entry, srcDir);
        out = fn(ctx);
    } catch (const std::exception& e) {
        throw std::runtime_error(entry.where + ": " + entry.name + ": " + e.what());
    }
    // Outside the try block, since this message already names the entry and would otherwise be
    // prefixed twice.
    if (out.width() != entry.width || out.height() != entry.height)
        throw std::runtime_error(entry.where + ": " + entry.name + ": generator '" + entry.generator + "' drew " + std::to_string(out.width()) +
                                 "x" + std::to_string(out.height()) + ", the manifest says " + std::to_string(entry.width) + "x" +
                                 std::to_string(entry.height));
    return out;
}

}  // namespace imagegen
