/*
 * Works out the finished pixel glyphs for one font. resolveFont gathers the candidate code points,
 * asks a Resolver for them one at a time, then checks the results against the font's vertical
 * limits and tabular list. The Resolver's lookup and compose call each other, so a base may itself
 * be composed or inherited, and answers are remembered for the length of one resolveFont call.
 * composeGlyph does only the geometry of placing marks and needs no library.
 */
#include "tools/fontgen/glyph_set.h"

#include <optional>

namespace fontgen {
namespace {

// Rounds towards minus infinity for positive b, so an odd leftover leans left whether the mark is
// narrower or wider than the base: 3/2 gives 1, and -3/2 gives -2 where plain division gives -1.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct Entry {
    PixelGlyph glyph;
    std::string where;
};

class Resolver {
public:
    explicit Resolver(const FontLibrary& lib) : lib_(lib) {}

    const FontSource& font(const std::string& folder) const { return lib_.fonts.at(folder); }

    // The order of the tests is the precedence: a borrowed range hides even the font's own
    // drawing, and the inherited font is asked last.
    std::optional<Entry> lookup(const std::string& folder, char32_t cp) {
        auto key = std::make_pair(folder, cp);
        if (auto it = memo_.find(key); it != memo_.end()) return it->second;
        const FontSource& f = font(folder);
        std::optional<Entry> result;
        bool borrowed = false;
        for (const auto& r : f.settings.borrow) borrowed = borrowed || r.contains(cp);
        if (borrowed) {
            result = lookup(f.settings.inherit, cp);
        } else if (auto g = f.glyphs.find(cp); g != f.glyphs.end()) {
            result = Entry{g->second.glyph, g->second.where};
        } else if (const ComposeRule* rule = findRule(folder, cp)) {
            // Composed in the asking font's folder even when the rule comes from an ancestor, so a
            // redrawn base also changes its accented letters. This wins over a glyph the ancestor
            // drew by hand.
            result = compose(folder, *rule);
        } else if (!f.settings.inherit.empty()) {
            result = lookup(f.settings.inherit, cp);
        }
        memo_[key] = result;
        return result;
    }

    // Every code point the font can show.
    std::set<char32_t> candidates(const std::string& folder) const {
        std::set<char32_t> out;
        // Shared rules count for each font, so a font that cannot supply the base of one of them
        // makes resolveFont throw.
        for (const auto& [cp, r] : lib_.compose) out.insert(cp);
        for (std::string f = folder; !f.empty(); f = font(f).settings.inherit) {
            for (const auto& [cp, g] : font(f).glyphs) out.insert(cp);
            for (const auto& [cp, r] : font(f).compose) out.insert(cp);
        }
        return out;
    }

    // The nearest font wins and the shared rules come last. The walk ends only at an empty
    // inherit, so the chain must not loop.
    const ComposeRule* findRule(const std::string& folder, char32_t cp) const {
        for (std::string f = folder; !f.empty(); f = font(f).settings.inherit)
            if (auto it = font(f).compose.find(cp); it != font(f).compose.end()) return &it->second;
        auto it = lib_.compose.find(cp);
        return it == lib_.compose.end() ? nullptr : &it->second;
    }

    const Mark* findMark(const std::string& folder, const std::string& name) const {
        for (std::string f = folder; !f.empty(); f = font(f).settings.inherit)
            if (auto it = font(f).marks.find(name); it != font(f).marks.end()) return &it->second;
        auto it = lib_.marks.find(name);
        return it == lib_.marks.end() ? nullptr : &it->second;
    }

private:
    Entry compose(const std::string& folder, const ComposeRule& rule) {
        auto key = std::make_pair(folder, rule.result);
        // The key stays in busy_ while the base is looked up; meeting it again means the rule
        // depends on itself, as when A is built from B and B from A.
        if (!busy_.insert(key).second)
            throw SourceError(rule.where, "the composition of " + codeName(rule.result) + " goes round in a circle");
        std::optional<Entry> base = lookup(folder, rule.base);
        busy_.erase(key);
        if (!base)
            throw SourceError(rule.where, "the base " + encodeUtf8(rule.base) + " (" + codeName(rule.base) +
                                              ") has no glyph in " + folder);
        if (rule.marks.empty()) return Entry{base->glyph, rule.where};
        if (base->glyph.ink.empty())
            throw SourceError(rule.where, "marks need a base with ink; " + codeName(rule.base) + " has none");
        const FontSettings& s = font(folder).settings;
        // Rows count from 0, so with an xHeight of 5 a plain small letter tops out at row 4 and is
        // not tall, while ink in row 5 makes it so.
        const bool tall = boxOf(base->glyph.ink).y1 >= s.xHeight;
        std::vector<const Mark*> marks;
        for (const auto& name : rule.marks) {
            // The .cap form is sought along the whole chain and in the shared marks before the
            // plain name, so a shared acute.cap beats the font's own acute on a tall base.
            const Mark* m = tall ? findMark(folder, name + ".cap") : nullptr;
            if (!m) m = findMark(folder, name);
            if (!m) throw SourceError(rule.where, "there is no mark @" + name);
            marks.push_back(m);
        }
        return Entry{composeGlyph(base->glyph, marks, rule.dx, rule.dy, s.tracking), rule.where};
    }

    const FontLibrary& lib_;
    // Misses are stored too, as empty optionals.
    std::map<std::pair<std::string, char32_t>, std::optional<Entry>> memo_;
    std::set<std::pair<std::string, char32_t>> busy_;
};

PixelGlyph defaultNotdef(const FontSettings& s) {
    PixelGlyph g;
    const int w = 5, h = s.capHeight;
    for (int x = 0; x < w; ++x) {
        g.ink.insert({x, 0});
        g.ink.insert({x, h - 1});
    }
    for (int y = 0; y < h; ++y) {
        g.ink.insert({0, y});
        g.ink.insert({w - 1, y});
    }
    g.advance = w + s.tracking;
    return g;
}

}  // namespace

PixelGlyph composeGlyph(const PixelGlyph& base, const std::vector<const Mark*>& marks, int dx, int dy, int tracking) {
    PixelGlyph g = base;
    Ink markInk;
    for (const Mark* m : marks) {
        // Measured again for each mark, so a second mark above stacks on the first and the order
        // of the marks matters.
        const Box b = boxOf(g.ink);
        int mx = 0, my = 0;
        switch (m->align) {
            case MarkAlign::Center: mx = b.x0 + floorDiv(b.width() - m->width, 2); break;
            case MarkAlign::Left: mx = b.x0; break;
            case MarkAlign::Right: mx = b.x1 - m->width + 1; break;
        }
        switch (m->place) {
            // With the top at row 4 and a gap of 1 the mark starts at row 6, leaving row 5 empty.
            case MarkPlace::Above: my = b.y1 + 1 + m->gap; break;
            case MarkPlace::Below: my = b.y0 - m->gap - m->height; break;
            case MarkPlace::After:
                // Marks beside the base ignore align and line up with the top of the ink.
                mx = b.x1 + 1 + m->gap;
                my = b.y1 - m->height + 1;
                break;
            case MarkPlace::Before:
                mx = b.x0 - m->gap - m->width;
                my = b.y1 - m->height + 1;
                break;
            case MarkPlace::Over:
                mx = b.x0;
                my = 0;
                break;
        }
        mx += m->dx + dx;
        my += m->dy + dy;
        for (const auto& p : shifted(m->ink, mx, my)) {
            g.ink.insert(p);
            markInk.insert(p);
        }
    }
    // Keep the marks inside the glyph's own box: a mark that overhangs on the left pushes the glyph
    // right, one that overhangs on the right widens it.
    const Box baseBox = boxOf(base.ink);
    const Box markBox = boxOf(markInk);
    if (markBox.empty()) return g;
    // A base that already hangs left of the origin may keep doing so; only ink beyond it causes a
    // push.
    const int leftLimit = std::min(0, baseBox.x0);
    int push = 0;
    if (markBox.x0 < leftLimit) {
        push = leftLimit - markBox.x0;
        g.ink = shifted(g.ink, push, 0);
        g.advance += push;
    }
    // A 5-wide mark centred on a base in columns 0..2 with advance 4 and tracking 1 covers -1..3.
    // The push of 1 makes the advance 5 and the limit 3; the mark now ends at 4, so the advance
    // becomes 6.
    const int rightLimit = std::max(baseBox.x1 + push, g.advance - tracking - 1);
    if (markBox.x1 + push > rightLimit) g.advance += markBox.x1 + push - rightLimit;
    return g;
}

ResolvedFont resolveFont(const FontLibrary& lib, const std::string& folder) {
    Resolver r(lib);
    ResolvedFont out;
    const FontSource& f = r.font(folder);
    out.settings = f.settings;
    for (char32_t cp : r.candidates(folder)) {
        std::optional<Entry> e = r.lookup(folder, cp);
        if (!e) {
            // There may be no rule, for instance when a drawn code point lies in a borrowed range
            // the inherited font cannot fill; the settings file is named then.
            const ComposeRule* rule = r.findRule(folder, cp);
            throw SourceError(rule ? rule->where : f.settings.where, codeName(cp) + " cannot be made in " + folder);
        }
        const Box b = boxOf(e->glyph.ink);
        // An ascent of 8 allows rows up to 7, and a descent of 2 allows rows down to -2.
        if (!b.empty() && (b.y1 >= out.settings.ascent || b.y0 < -out.settings.descent))
            throw SourceError(e->where, codeName(cp) + " in " + folder + " reaches rows " + std::to_string(b.y0) + ".." +
                                            std::to_string(b.y1) + ", outside the ascent " +
                                            std::to_string(out.settings.ascent) + " and descent " +
                                            std::to_string(out.settings.descent));
        out.glyphs[cp] = e->glyph;
    }
    // .notdef: the font's own, else the nearest ancestor's, else a plain box.
    out.notdef = defaultNotdef(out.settings);
    for (std::string fo = folder; !fo.empty(); fo = r.font(fo).settings.inherit)
        if (r.font(fo).hasNotdef) {
            out.notdef = r.font(fo).notdef.glyph;
            break;
        }
    if (!out.settings.tabular.empty()) {
        // -1 means no character seen yet; the first one sets the width the rest must match.
        int adv = -1;
        for (char32_t c : out.settings.tabular) {
            auto it = out.glyphs.find(c);
            if (it == out.glyphs.end())
                throw SourceError(out.settings.where, "tabular character " + codeName(c) + " has no glyph");
            if (adv >= 0 && it->second.advance != adv)
                throw SourceError(out.settings.where, "tabular character " + encodeUtf8(c) + " advances " +
                                                          std::to_string(it->second.advance) + ", the others " +
                                                          std::to_string(adv));
            adv = it->second.advance;
        }
    }
    return out;
}

}  // namespace fontgen
