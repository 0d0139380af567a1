// The font table and the cache of open fonts.
#include "engine/text_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <unordered_map>

#include "engine/engine.h"

namespace engine::text {
namespace {

constexpr const char* kUnifont = "/usr/share/fonts/opentype/unifont/unifont.otf";
constexpr const char* kUnifontUpper = "/usr/share/fonts/opentype/unifont/unifont_upper.otf";
// Unifont draws Devanagari letters but does not form conjuncts and vowel signs; Noto does.
constexpr const char* kDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
// Unifont has the Arabic letters but no joining forms, so words fall apart into isolated letters;
// Noto joins them.
constexpr const char* kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
// The Latin of the Arabic font's design: digits and Latin words inside an Arabic line match it.
constexpr const char* kArabicLatin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

// The one table: game font name -> our own files (relative to the resource folder), before the
// shared fallbacks every stack ends with.
struct FontEntry {
    const char* name;
    std::vector<const char*> own;
};

const std::vector<FontEntry>& table() {
    static const std::vector<FontEntry> t = {
        {"Minecraft", {"fonts/brindle-pixel.ttf"}},
        {"MinecraftTimer", {"fonts/brindle-timer.ttf", "fonts/brindle-pixel.ttf"}},
        {"MinecraftCimitero", {"fonts/brindle-gothic.ttf", "fonts/brindle-pixel.ttf"}},
        {"system", {}},
    };
    return t;
}

const std::vector<const char*>& fallbacks() {
    static const std::vector<const char*> f = {kUnifont, kUnifontUpper, kDevanagari, kArabic};
    return f;
}

std::string resolve(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    if (Engine::exists()) return Engine::get().resourcePath(relative);
    return relative;
}

std::unordered_map<std::string, bool>& existence() {
    static std::unordered_map<std::string, bool> m;
    return m;
}

bool fileExists(const std::string& path) {
    auto& m = existence();
    if (auto it = m.find(path); it != m.end()) return it->second;
    struct stat st {};
    bool ok = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    m[path] = ok;
    return ok;
}

// A text shaped with a font: its file, pixel size, direction, script and the text itself.
std::string shapedKey(const std::string& file, int pixelSize, bool rtl, const std::string& script, const std::string& utf8) {
    std::string k;
    k.reserve(file.size() + script.size() + utf8.size() + 16);
    k.append(file).append(1, '\0').append(std::to_string(pixelSize)).append(rtl ? "<" : ">").append(script);
    k.append(1, '\0').append(utf8);
    return k;
}

constexpr size_t kMaxInkRooms = 512;
constexpr size_t kMaxWidths = 8192;

std::unordered_map<std::string, InkRoom>& rooms() {
    static std::unordered_map<std::string, InkRoom> m;
    return m;
}

std::unordered_map<std::string, int>& widths() {
    static std::unordered_map<std::string, int> m;
    return m;
}

struct OpenFonts {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::map<std::string, bool> unopenable;  // files that exist but are no font
    ~OpenFonts() { closeAll(); }
    void closeAll() {
        for (auto& [key, f] : fonts)
            if (f && TTF_WasInit()) TTF_CloseFont(f);
        fonts.clear();
    }
};

OpenFonts& open() {
    static OpenFonts o;
    return o;
}

// SDL_ttf counts its starts: our own start keeps it (and our open fonts) alive whatever other
// code starts and stops it.
bool ensureTtf() {
    static bool started = false;
    if (started) return true;
    if (TTF_Init() != 0) {
        SDL_Log("Text: cannot start SDL_ttf: %s", TTF_GetError());
        return false;
    }
    started = true;
    return true;
}

constexpr size_t kMaxOpenFonts = 64;
constexpr int kProbeSize = 16;

}  // namespace

std::vector<std::string> fontCandidates(const std::string& fontName) {
    const FontEntry* entry = &table()[0];
    for (const auto& e : table())
        if (fontName == e.name) entry = &e;
    std::vector<std::string> out;
    for (const char* f : entry->own) out.emplace_back(f);
    for (const char* f : fallbacks()) out.emplace_back(f);
    return out;
}

std::vector<std::string> existingFonts(const std::string& fontName) {
    std::vector<std::string> out;
    for (const auto& c : fontCandidates(fontName)) {
        std::string path = resolve(c);
        if (fileExists(path)) {
            out.push_back(path);
        } else if (c[0] != '/' && Engine::exists()) {
            // One of our own fonts is not there: the texts fall back on the shared fonts, and the
            // console says so once.
            Engine::get().reportMissing(c);
        }
    }
    return out;
}

TTF_Font* fontAt(const std::string& file, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    if (!ensureTtf()) return nullptr;
    auto& o = open();
    auto key = std::make_pair(file, pixelSize);
    if (auto it = o.fonts.find(key); it != o.fonts.end()) return it->second;
    if (o.unopenable.count(file)) return nullptr;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        consoleLine("Text: cannot open the font " + file + ": " + TTF_GetError());
        o.unopenable[file] = true;
        return nullptr;
    }
    o.fonts[key] = f;
    return f;
}

std::string fontScript(const std::string& file) {
    static const std::string deva = kDevanagari, arab = kArabic;
    if (file == deva) return "Deva";
    if (file == arab) return "Arab";
    return "";
}

int pixelGrid(const std::string& file) {
    auto slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (base.rfind("brindle-", 0) == 0) return 10;  // an em of 10 design pixels
    if (base.rfind("unifont", 0) == 0) return 16;
    return 0;
}

bool isOwnFont(const std::string& file) {
    auto slash = file.find_last_of('/');
    return file.compare(slash == std::string::npos ? 0 : slash + 1, 8, "brindle-") == 0;
}

std::string latinPartner(const std::string& file) {
    static const std::string arab = kArabic;
    return file == arab && fileExists(kArabicLatin) ? kArabicLatin : "";
}

int shapedWidth(const std::string& file, int pixelSize, bool rtl, const std::string& script, const std::string& utf8) {
    auto& m = widths();
    std::string key = shapedKey(file, pixelSize, rtl, script, utf8);
    if (auto it = m.find(key); it != m.end()) return it->second;
    TTF_Font* f = fontAt(file, pixelSize);
    if (!f) return 0;
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script.c_str());
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) w = 0;
    if (m.size() >= kMaxWidths) m.clear();
    m.emplace(std::move(key), w);
    return w;
}

InkRoom inkOf(const std::string& file, int pixelSize, const std::string& utf8, bool rtl, const std::string& script) {
    auto& m = rooms();
    std::string key = shapedKey(file, pixelSize, rtl, script, utf8);
    if (auto it = m.find(key); it != m.end()) return it->second;
    InkRoom room;
    TTF_Font* f = fontAt(file, pixelSize);
    if (!f || utf8.empty()) return room;
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script.c_str());
    if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0)) {
            int top = -1, bottom = -1;
            const auto* px = static_cast<const uint8_t*>(s->pixels);
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (px[y * s->pitch + x * 4 + 3] > 0) {
                        if (top < 0) top = y;
                        bottom = y;
                        break;
                    }
            if (top >= 0) {
                const int ascent = TTF_FontAscent(f);
                room.above = std::max(0, ascent - top);
                room.below = std::max(0, bottom + 1 - ascent);
            }
            SDL_FreeSurface(s);
        }
        SDL_FreeSurface(glyphs);
    }
    if (m.size() >= kMaxInkRooms) m.clear();
    m.emplace(std::move(key), room);
    return room;
}

InkRoom inkRoom(const std::string& file, int pixelSize) {
    // Alef with hamza above and below, lam-alef with tanween, and the letters that reach lowest
    // (yeh, ain, jeem, meem), each on its own; a general font: accented capitals and descenders.
    const std::string script = fontScript(file);
    if (script == "Arab")
        return inkOf(file, pixelSize, "\u0623 \u0625 \u0644\u064B\u0627 \u064A \u0639 \u062C \u0645", true, script);
    return inkOf(file, pixelSize, "\u00C5\u00C9gjpqy", false, script.empty() ? "Latn" : script);
}

bool fontProvides(const std::string& file, char32_t cp) {
    TTF_Font* f = fontAt(file, kProbeSize);
    return f && TTF_GlyphIsProvided32(f, cp);
}

void trimFontCache() {
    auto& o = open();
    if (o.fonts.size() <= kMaxOpenFonts) return;
    // Keep the probes (coverage checks); close the sizes, which are reopened when asked again.
    for (auto it = o.fonts.begin(); it != o.fonts.end();) {
        if (it->first.second != kProbeSize) {
            TTF_CloseFont(it->second);
            it = o.fonts.erase(it);
        } else {
            ++it;
        }
    }
}

void resetFonts() {
    open().closeAll();
    rooms().clear();
    widths().clear();
    open().unopenable.clear();
    existence().clear();
}

bool isIgnorable(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || cp == 0x34F || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           cp == 0xFEFF || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

}  // namespace engine::text
