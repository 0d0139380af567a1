/*
 * Interprets a small line-based drawing script and paints it onto a canvas, once for each frame of
 * an entry. The text is parsed into a tree of statements, which Runner walks in order: it keeps
 * variables, ramps and parts, and hands each other statement to the layer function registered
 * under that name. LayerArgs turns the text of options into numbers, colours and ramps, asking
 * Runner back for script names, so a value depends on the scopes open when it is read. Parts are
 * drawn on a canvas of their own and then laid over the one around them, with transforms composed
 * from the inside out. A part must be defined before it is used, and option checks run after
 * drawing because reading a key is what marks it as known.
 */
#include "tools/imagegen/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "tools/imagegen/expr.h"
#include "tools/imagegen/registry.h"
#include "tools/imagegen/text_util.h"

namespace imagegen {

// ---- transforms ------------------------------------------------------------------------------

Xform Xform::inverse() const {
    // The convention throughout is x' = a*x + c*y + tx and y' = b*x + d*y + ty. The determinant is
    // the signed area factor; near zero the mapping flattens the plane and has no inverse.
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) throw std::runtime_error("a part scaled to nothing cannot be drawn");
    Xform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The offset is undone in the inverse's own axes: for scale 2 with tx=10, r.a is 0.5 and r.tx
    // is -5, so 10 maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Applies this transform first and o second, so order matters: a move by 3 followed by a scale of
// 2 gives tx = 2*3 + 0 = 6, while the reverse order gives 3.
Xform Xform::then(const Xform& o) const {
    Xform r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

// Square root of the area factor, which is the length factor for an even scale. The absolute value
// is needed because a mirrored transform has a negative determinant.
double Xform::scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// ---- values ----------------------------------------------------------------------------------

std::vector<std::string> splitOptions(const std::string& text, const std::string& where) {
    // Splits on blanks, except inside double quotes. A quote may start in the middle of a word and
    // its marks are dropped, so key="a b" comes out as the single word key=a b.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        if (i >= text.size()) break;
        std::string word;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
            if (text[i] == '"') {
                size_t close = text.find('"', i + 1);
                if (close == std::string::npos) throw std::runtime_error(where + ": a quote is not closed");
                word += text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                word += text[i++];
            }
        }
        out.push_back(word);
    }
    return out;
}

namespace {
// The first `ch` of text outside parentheses.
size_t topLevel(const std::string& text, char ch) {
    // In "wood:(i*2)*1.2" a search for '*' skips the one at depth 1 and returns index 10. A ')'
    // with nothing open is passed over, so the depth cannot go below zero.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && depth) --depth;
        else if (text[i] == ch && depth == 0) return i;
    }
    return std::string::npos;
}
}  // namespace

// The palette, random source and names are held as plain pointers and must outlive this object.
// Names may be null, and then frame 1 is assumed and no script name resolves.
LayerArgs::LayerArgs(std::map<std::string, std::string> kv, const ChapterPalette* pal, gen::Rng* rng, std::string where,
                     std::filesystem::path srcDir, const ScriptNames* names, Xform xform)
    : kv_(std::move(kv)), pal_(pal), rng_(rng), where_(std::move(where)), src_(std::move(srcDir)), names_(names), xform_(xform) {}

// The key must exist, as the iterator is not tested; the readers below call has(k) first.
std::string LayerArgs::raw(const std::string& k) const {
    auto it = kv_.find(k);
    // Marks the key as known, which is what unread() later goes by.
    read_[k] = true;
    const std::string& v = it->second;
    // A value with "||" anywhere is taken as one logical expression and is not split into frames.
    if (v.find('|') == std::string::npos || v.find("||") != std::string::npos) return v;
    // One value per frame; the last one holds for the frames after it.
    std::vector<std::string> parts;
    std::stringstream ss(v);
    std::string p;
    while (std::getline(ss, p, '|')) parts.push_back(p);
    if (parts.empty()) return v;
    int f = names_ ? names_->frame() : 1;
    // With "3|5|9", frame 2 gives "5" and frame 5 is clamped to the last entry, "9".
    return parts[static_cast<size_t>(std::clamp(f - 1, 0, static_cast<int>(parts.size()) - 1))];
}

std::string LayerArgs::str(const std::string& k, const std::string& fallback) const {
    if (!has(k)) return fallback;
    return raw(k);
}

// Tries a plain number, then a random range "A..B", then an expression. A range is drawn anew on
// each call, so reading the same option twice can give two different numbers and moves the random
// source on.
double LayerArgs::numberOf(const std::string& v) const {
    if (auto d = toDouble(v)) return *d;
    auto dots = v.find("..");
    if (dots != std::string::npos) {
        // Both ends go through numberOf again, so they may be expressions such as "1..i*2". The
        // lower end is worked out first, which keeps the order of any random draws fixed.
        double a = numberOf(v.substr(0, dots)), b = numberOf(v.substr(dots + 2));
        return rng_->uniform(a, b);
    }
    NameLookup look = [this](const std::string& n) -> std::optional<double> {
        if (names_) return names_->number(n);
        return std::nullopt;
    };
    try {
        return evalExpr(v, look);
    } catch (const std::exception& e) {
        // Puts the script position in front, since the expression evaluator is not given it.
        throw std::runtime_error(where_ + ": " + e.what());
    }
}

double LayerArgs::num(const std::string& k, double fallback) const {
    if (!has(k)) return fallback;
    std::string v = raw(k);
    if (v.empty()) throw std::runtime_error(where_ + ": " + k + "= has no value");
    return numberOf(v);
}

// Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int LayerArgs::integer(const std::string& k, int fallback) const { return static_cast<int>(std::lround(num(k, fallback))); }

// Reads a choice, a literal, a script word or a palette ramp step, each with an optional shade and
// alpha. It calls itself for the sides of a choice and for words that stand for another colour.
Rgba LayerArgs::colorOf(const std::string& text) const {
    if (text.empty()) throw std::runtime_error(where_ + ": empty colour");
    if (size_t q = topLevel(text, '?'); q != std::string::npos) {
        // A choice "COND?A:B": the colon that leaves two colours on its sides (A and B may be
        // ramp steps with colons of their own).
        bool yes = numberOf(text.substr(0, q)) != 0;
        std::string rest = text.substr(q + 1);
        // Tries colons from the left until both sides parse. For "f?wood:2:stone:1" the first
        // split leaves "2:stone:1", which fails if no ramp is called 2; the next gives "wood:2"
        // and "stone:1".
        for (size_t c = rest.find(':'); c != std::string::npos; c = rest.find(':', c + 1)) {
            std::string a = rest.substr(0, c), b = rest.substr(c + 1);
            try {
                // Both sides are worked out before one is picked, so the side not chosen must be a
                // valid colour too.
                Rgba ca = colorOf(a), cb = colorOf(b);
                return yes ? ca : cb;
            } catch (const std::exception&) {
            }
        }
        throw std::runtime_error(where_ + ": '" + text + "' is not COND?COLOUR:COLOUR");
    }
    std::string v = text;
    // "@A": an alpha, then "*K": a shade, both after the colour itself (outside parentheses:
    // a step worked out by arithmetic is written "wood:(i*2)").
    std::optional<double> alpha, shadeK;
    // Suffixes are peeled from the right. "wood:2*0.5@128" first gives alpha 128 and leaves
    // "wood:2*0.5", then shade 0.5 and "wood:2". Taking the shade first would leave "0.5@128" as
    // its number.
    if (auto at = topLevel(v, '@'); at != std::string::npos) {
        alpha = numberOf(v.substr(at + 1));
        v = v.substr(0, at);
    }
    if (auto star = topLevel(v, '*'); star != std::string::npos) {
        shadeK = numberOf(v.substr(star + 1));
        v = v.substr(0, star);
    }
    Rgba c;
    if (v[0] == '#' || v == "transparent" || v == "none") {
        c = Rgba::parse(v);
    } else {
        auto colon = v.find(':');
        std::string name = v.substr(0, colon);
        if (names_)
            if (auto w = names_->word(name)) {
                // A part's parameter: the colour or ramp it was given.
                std::string given = *w + (colon == std::string::npos ? "" : v.substr(colon));
                // A plain list of colours has no step to pick, so its first colour is used.
                // Otherwise the step is carried over: with c given as "wood", "c:3" is read as
                // "wood:3".
                if (given.find(':') == std::string::npos && given.find(',') != std::string::npos) {
                    c = rampOf(given)[0];
                } else {
                    c = colorOf(given);
                }
                // These act on top of any shade or alpha already in the given word, so two shades
                // of 0.5 are applied one after the other.
                if (shadeK) c = c.shade(*shadeK);
                if (alpha) c = c.withAlpha(static_cast<uint8_t>(std::clamp(*alpha, 0.0, 255.0)));
                return c;
            }
        // A ramp named without a step gives its first colour.
        int step = 0;
        if (colon != std::string::npos) step = static_cast<int>(std::lround(numberOf(v.substr(colon + 1))));
        c = rampOf(name)[step];
    }
    if (shadeK) c = c.shade(*shadeK);
    // Clamped before the cast, because a value outside 0 to 255 does not fit in the byte.
    if (alpha) c = c.withAlpha(static_cast<uint8_t>(std::clamp(*alpha, 0.0, 255.0)));
    return c;
}

Rgba LayerArgs::color(const std::string& k, Rgba fallback) const {
    if (!has(k)) return fallback;
    try {
        return colorOf(raw(k));
    } catch (const std::runtime_error& e) {
        std::string m = e.what();
        // Messages that already begin with the script position pass through unchanged; others,
        // such as those from parsing a literal, gain the position and the option's name.
        if (m.rfind(where_, 0) == 0) throw;
        throw std::runtime_error(where_ + ": " + k + ": " + m);
    }
}

// A text with a comma, or starting with '#', is a list of colours; anything else is one name with
// an optional shade for the whole ramp.
Ramp LayerArgs::rampOf(const std::string& text) const {
    std::string v = text;
    // The list is split before any suffix is looked at, so in "wood:1,wood:2*0.5" the shade
    // belongs to the second colour alone. A single "#" colour makes a ramp of one step.
    if (v.find(',') != std::string::npos || (!v.empty() && v[0] == '#')) {
        Ramp r;
        std::stringstream ss(v);
        std::string part;
        while (std::getline(ss, part, ',')) r.colors.push_back(colorOf(part));
        return r;
    }
    std::optional<double> shadeK;
    if (auto star = topLevel(v, '*'); star != std::string::npos) {
        shadeK = numberOf(v.substr(star + 1));
        v = v.substr(0, star);
    }
    Ramp r;
    // Script words win over palette ramps of the same name. The word is resolved again, so a
    // parameter can be a ramp name, a list or another parameter.
    if (names_ && names_->word(v)) {
        r = rampOf(*names_->word(v));
    } else {
        if (!pal_) throw std::runtime_error(where_ + ": no palette for ramp '" + v + "'");
        if (!pal_->has(v)) throw std::runtime_error(where_ + ": palette '" + pal_->name() + "' has no ramp '" + v + "'");
        r = pal_->ramp(v);
    }
    if (shadeK)
        for (auto& c : r.colors) c = c.shade(*shadeK);
    return r;
}

Ramp LayerArgs::ramp(const std::string& k, const Ramp& fallback) const {
    if (!has(k)) return fallback;
    return rampOf(raw(k));
}

Ramp LayerArgs::ramp(const std::string& k, const std::string& fallbackName) const {
    // The empty ramp is never used as a fallback here, since the key is known to exist.
    if (has(k)) return ramp(k, Ramp{});
    if (!pal_ || !pal_->has(fallbackName)) throw std::runtime_error(where_ + ": " + k + "= is needed (the palette has no '" + fallbackName + "')");
    return pal_->ramp(fallbackName);
}

std::vector<double> LayerArgs::list(const std::string& k) const {
    std::vector<double> out;
    if (!has(k)) return out;
    std::string v = raw(k);
    std::stringstream ss(v);
    std::string part;
    // An empty entry inside the list, as in "1,,2", is an error, while an empty value gives an
    // empty list. Entries may be expressions or random ranges.
    while (std::getline(ss, part, ',')) {
        if (part.empty()) throw std::runtime_error(where_ + ": " + k + "=" + v + " is not a list of numbers");
        out.push_back(numberOf(part));
    }
    return out;
}

// Meaningful only after the options have been read: a key that nobody asked for is taken as
// unknown to the layer.
std::vector<std::string> LayerArgs::unread() const {
    std::vector<std::string> out;
    for (auto& [k, v] : kv_)
        if (!read_.count(k)) out.push_back(k);
    return out;
}

// ---- registry ------------------------------------------------------------------------------------

namespace {
// Built on the first call, so the table exists even when a layer registers itself during static
// initialisation, before main runs.
std::map<std::string, LayerKind>& layerTable() {
    static std::map<std::string, LayerKind> t;
    return t;
}
}  // namespace

bool registerLayer(const std::string& name, LayerFn fn, const std::string& help, bool transforms) {
    // emplace leaves an existing entry alone and reports it through second. Two layers under one
    // name stop the program, as only one of them could ever be drawn.
    if (!layerTable().emplace(name, LayerKind{std::move(fn), help, transforms}).second) {
        std::fprintf(stderr, "imagegen: layer '%s' is registered twice\n", name.c_str());
        std::abort();
    }
    return true;
}

const std::map<std::string, LayerKind>& layerKinds() { return layerTable(); }

// ---- the script: statements and blocks ---------------------------------------------------------

namespace {

// One line of a script: its first word, the text after it and its position for messages. The body
// is filled for part, repeat and if; orElse only for if.
struct Stmt {
    std::string kind, rest, where;
    std::vector<Stmt> body, orElse;
};

// Statements with their blocks (part, repeat, if ... else ... end).
std::vector<Stmt> parseScript(const std::string& script, const std::string& where) {
    std::vector<Stmt> top;
    // The pointer into the statement tree stays good while the block is open: new statements then
    // go into that block's own lists, so the vector holding the block does not grow and move it.
    struct Open {
        Stmt* stmt;
        bool inElse;
    };
    std::vector<Open> open;
    auto current = [&]() -> std::vector<Stmt>& {
        if (open.empty()) return top;
        return open.back().inElse ? open.back().stmt->orElse : open.back().stmt->body;
    };
    int lineNo = 0;
    for (const std::string& rawLine : splitLines(script)) {
        // Counted before blank lines and comments are skipped, so positions match the lines of the
        // file.
        ++lineNo;
        std::string line = trim(rawLine);
        if (line.empty() || line[0] == '#') continue;
        auto sp = line.find_first_of(" \t");
        Stmt s;
        s.kind = line.substr(0, sp);
        s.rest = sp == std::string::npos ? "" : trim(line.substr(sp + 1));
        s.where = where + ":" + std::to_string(lineNo);
        if (s.kind == "end") {
            if (open.empty()) throw std::runtime_error(s.where + ": 'end' closes nothing");
            open.pop_back();
            continue;
        }
        if (s.kind == "else") {
            // The else must belong to the innermost open block, and a second one for the same if
            // is refused.
            if (open.empty() || open.back().stmt->kind != "if" || open.back().inElse)
                throw std::runtime_error(s.where + ": 'else' outside an 'if'");
            open.back().inElse = true;
            continue;
        }
        auto& list = current();
        list.push_back(std::move(s));
        // Taken after push_back, since s has been moved from and the block stack needs the address
        // of the stored statement.
        Stmt& added = list.back();
        if (added.kind == "part" || added.kind == "repeat" || added.kind == "if") {
            if (added.rest.empty()) throw std::runtime_error(added.where + ": '" + added.kind + "' needs " + (added.kind == "if" ? "a condition" : added.kind == "part" ? "a name" : "VAR=values"));
            open.push_back({&added, false});
        }
    }
    // Reports the innermost block still open at the end of the text.
    if (!open.empty()) throw std::runtime_error(open.back().stmt->where + ": '" + open.back().stmt->kind + "' is never closed by 'end'");
    return top;
}

std::map<std::string, std::string> keyValues(const std::string& options, const std::string& where) {
    std::map<std::string, std::string> kv;
    for (const std::string& w : splitOptions(options, where)) {
        // Splits at the first '=' only, so a value may hold more of them: "a=b==c" is key a with
        // value "b==c".
        auto eq = w.find('=');
        if (eq == std::string::npos || eq == 0) throw std::runtime_error(where + ": '" + w + "' is not key=value");
        std::string key = w.substr(0, eq);
        if (kv.count(key)) throw std::runtime_error(where + ": " + key + "= is given twice");
        kv[key] = w.substr(eq + 1);
    }
    return kv;
}

// Tells whether on= includes this frame. The key is removed here so that it is not later reported
// as unknown or passed on as a part's parameter.
bool onThisFrame(std::map<std::string, std::string>& kv, int frame, const std::string& where) {
    auto on = kv.find("on");
    if (on == kv.end()) return true;
    bool mine = false;
    std::stringstream ss(on->second);
    std::string part;
    while (std::getline(ss, part, ',')) {
        auto n = toInt(part);
        if (!n) throw std::runtime_error(where + ": on=" + on->second + " is not a list of frame numbers");
        if (*n == frame) mine = true;
    }
    kv.erase(on);
    return mine;
}

}  // namespace

// The interpreter's state for one canvas and one frame. It is also the ScriptNames that its
// LayerArgs ask for variables, parameters and the current frame.
class Backdrop::Runner : public ScriptNames {
public:
    Runner(Canvas& target, const ChapterPalette& palette, gen::Rng& rng, int frame, std::filesystem::path srcDir)
        : pal_(palette), rng_(rng), frame_(frame), src_(std::move(srcDir)), target_(&target), picture_(&target) {
        // The outermost scope stays for the whole life of the runner, so scopes_.back() has
        // something to return for a let outside any block.
        scopes_.push_back({});
    }

    int frames = 1;

    // Searches from the innermost scope outwards and only then the built-in names, so a variable
    // or parameter called w hides the part's width.
    std::optional<double> number(const std::string& n) const override {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            if (auto v = it->nums.find(n); v != it->nums.end()) return v->second;
            if (it->words.count(n)) return std::nullopt;  // a word, not a number
        }
        // Lower case is the size of the part being drawn, upper case that of the whole picture;
        // outside parts they are equal.
        if (n == "w") return partW_;
        if (n == "h") return partH_;
        if (n == "W") return picture_->width();
        if (n == "H") return picture_->height();
        if (n == "frame") return frame_;
        if (n == "frames") return frames;
        return std::nullopt;
    }
    std::optional<std::string> word(const std::string& n) const override {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            if (auto v = it->words.find(n); v != it->words.end()) return v->second;
            // A number in an inner scope hides a word of the same name further out, the mirror of
            // the rule in number().
            if (it->nums.count(n)) return std::nullopt;
        }
        return std::nullopt;
    }
    int frame() const override { return frame_; }

    void run(const std::string& script, const std::string& where) {
        auto stmts = std::make_shared<std::vector<Stmt>>(parseScript(script, where));
        // Kept before running, because parts_ will point into these statements and a later run on
        // the same object can still use them.
        scripts_.push_back(stmts);
        exec(*stmts);
    }

    void layer(const std::string& kind, const std::string& options, const std::string& where) {
        auto kv = keyValues(options, where);
        drawLayer(kind, kv, where);
    }

private:
    struct Scope {
        std::map<std::string, double> nums;
        std::map<std::string, std::string> words;
    };

    // The transform is passed by value, as it stands now. The caller picks the random source: the
    // shared one for statements, a fork or a seeded one for layers.
    LayerArgs argsFor(std::map<std::string, std::string> kv, const std::string& where, gen::Rng* rng) const {
        return LayerArgs(std::move(kv), &pal_, rng, where, src_, this, xform_);
    }

    void exec(const std::vector<Stmt>& stmts) {
        for (const Stmt& s : stmts) execOne(s);
    }

    void execOne(const Stmt& s) {
        // Counts nested statements of any kind, repeat and if included. It ends a part that uses
        // itself or a file that includes itself before the real stack runs out.
        if (++depth_ > 64) throw std::runtime_error(s.where + ": parts and includes nest too deep");
        // Steps the count back on each way out, by return or by exception.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        const std::string& k = s.kind;
        // The palette was chosen before the run, by scriptPalette; here the line has no effect.
        if (k == "palette") return;
        if (k == "let") return let(s);
        if (k == "ramp") return defineRamp(s);
        if (k == "part") return definePart(s);
        if (k == "use") return use(s);
        if (k == "repeat") return repeat(s);
        if (k == "if") return branch(s);
        if (k == "include") return include(s);
        auto kv = keyValues(s.rest, s.where);
        drawLayer(k, kv, s.where);
    }

    // Sets numbers only; colours and ramps go through ramp or a part's parameters.
    void let(const Stmt& s) {
        // In the order written: a later name may use an earlier one.
        for (const std::string& w : splitOptions(s.rest, s.where)) {
            auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0) throw std::runtime_error(s.where + ": '" + w + "' is not NAME=VALUE");
            std::string name = w.substr(0, eq), value = w.substr(eq + 1);
            if (!isName(name)) throw std::runtime_error(s.where + ": '" + name + "' is not a name");
            LayerArgs a = argsFor({}, s.where, &rng_);
            double v = a.numberOf(perFrame(value));
            // A name already given (outside a loop, say) takes the new value where it lives; a
            // new name lives in the innermost block.
            Scope* home = &scopes_.back();
            // With "let n=0" before "repeat i=1..3", a "let n=n+1" in the body leaves n at 3. The
            // search runs through all open scopes, so a let inside a part can also change a number
            // of its caller.
            for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
                if (it->nums.count(name)) {
                    home = &*it;
                    break;
                }
            home->nums[name] = v;
            home->words.erase(name);
        }
    }

    void defineRamp(const Stmt& s) {
        for (const std::string& w : splitOptions(s.rest, s.where)) {
            auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0) throw std::runtime_error(s.where + ": '" + w + "' is not NAME=RAMP");
            std::string name = w.substr(0, eq), value = w.substr(eq + 1);
            LayerArgs a = argsFor({}, s.where, &rng_);
            // Goes into the runner's own copy of the palette and not into a scope, so it lasts
            // beyond the block it stands in. The value is worked out first, so a ramp may be
            // redefined from itself.
            pal_.set(name, a.rampOf(perFrame(value)));
        }
    }

    void definePart(const Stmt& s) {
        auto words = splitWords(s.rest);
        // There is a first word, as parseScript refuses a part with nothing after it.
        const std::string& name = words[0];
        if (!isName(name)) throw std::runtime_error(s.where + ": '" + name + "' is not a name for a part");
        // Only remembers the statement; the body runs at each use. A second definition of the name
        // serves the uses that follow it.
        parts_[name] = &s;
    }

    // The same frame rule as LayerArgs::raw, for values that are not looked up by key.
    std::string perFrame(const std::string& v) const {
        if (v.find('|') == std::string::npos || v.find("||") != std::string::npos) return v;
        std::vector<std::string> parts;
        std::stringstream ss(v);
        std::string p;
        while (std::getline(ss, p, '|')) parts.push_back(p);
        return parts[static_cast<size_t>(std::clamp(frame_ - 1, 0, static_cast<int>(parts.size()) - 1))];
    }

    // Draws a part: splits placement from parameters, builds the transform, opens a scope, runs
    // the body on a fresh canvas and lays the result over the current one.
    void use(const Stmt& s) {
        auto words = splitOptions(s.rest, s.where);
        if (words.empty()) throw std::runtime_error(s.where + ": use needs a part's name");
        auto it = parts_.find(words[0]);
        if (it == parts_.end()) throw std::runtime_error(s.where + ": no part named '" + words[0] + "' (define it above with part ... end)");
        const Stmt& part = *it->second;
        auto kv = keyValues(s.rest.substr(words[0].size()), s.where);
        if (!onThisFrame(kv, frame_, s.where)) return;
        // The placement; every other option is a parameter of the part.
        static const char* placement[] = {"x", "y", "mirror", "flip", "rotate", "scale", "pivot", "ink"};
        std::map<std::string, std::string> place, params;
        for (auto& [key, value] : kv) {
            bool isPlace = false;
            for (const char* p : placement) isPlace = isPlace || key == p;
            (isPlace ? place : params)[key] = value;
        }
        LayerArgs a = argsFor(place, s.where, &rng_);
        // The part's own size (for mirror, flip and its w and h), from its header.
        auto header = keyValues(part.rest.substr(splitWords(part.rest)[0].size()), part.where);
        LayerArgs ha = argsFor(header, part.where, &rng_);
        // Without w= or h= the part takes the size of the part around it. The header is read
        // before the parameters are in scope, so it sees the caller's names. A w= given on the use
        // line is a parameter and does not change this box.
        double pw = ha.num("w", partW_), ph = ha.num("h", partH_);
        for (auto& u : ha.unread()) throw std::runtime_error(part.where + ": a part takes w= and h=, not " + u + "=");
        // Local point p goes: mirrored/flipped in the part's box, less the pivot, scaled, turned,
        // then to (x, y).
        Xform m;
        // Mirroring maps x to pw - x, so in a part 20 wide a point at 3 lands at 17 and the box
        // keeps its place.
        if (a.integer("mirror", 0)) m.a = -1, m.tx = pw;
        if (a.integer("flip", 0)) m.d = -1, m.ty = ph;
        auto pivot = a.list("pivot");
        if (!pivot.empty() && pivot.size() != 2) throw std::runtime_error(s.where + ": pivot=X,Y");
        Xform t;
        if (pivot.size() == 2) t.tx = -pivot[0], t.ty = -pivot[1];
        double k = a.num("scale", 1), deg = a.num("rotate", 0) * M_PI / 180.0;
        // Scale and turn in one matrix: with scale=2 and rotate=90, the point (1, 0) goes to (0,
        // 2). The offset is added last, so x and y are neither scaled nor turned.
        Xform sr;
        sr.a = k * std::cos(deg);
        sr.b = k * std::sin(deg);
        sr.c = -k * std::sin(deg);
        sr.d = k * std::cos(deg);
        sr.tx = a.num("x", 0);
        sr.ty = a.num("y", 0);
        // The pivot is therefore counted in the box after mirroring. With pw=20, mirror=1,
        // pivot=10,0 and x=50, a point at 3 goes to 17, then 7, then 57.
        Xform local = m.then(t).then(sr);
        Rgba inkColor = kClear;
        if (a.has("ink")) {
            std::string iv = a.str("ink");
            // "1" means the palette's ink, "0" no outline, and anything else is read as a colour.
            inkColor = iv == "1" ? inkOf() : iv == "0" ? kClear : a.color("ink", kClear);
        }
        for (auto& u : a.unread()) throw std::runtime_error(s.where + ": use does not know " + u + "=");
        // Parameters: numbers where they are numbers, words (colours, ramps) otherwise; worked
        // out where the part is used.
        Scope sc;
        // The new scope is not open yet, so values see the caller's names and not each other:
        // "size=size/2" halves the caller's size. They are worked out in order of name, not as
        // written.
        for (auto& [key, value] : params) {
            if (!isName(key)) throw std::runtime_error(s.where + ": '" + key + "' is not a name for a parameter");
            std::string v = perFrame(value);
            try {
                // The right side is evaluated first, so when it throws no number entry is left
                // behind to hide the word.
                sc.nums[key] = a.numberOf(v);
            } catch (const std::exception&) {
                sc.words[key] = v;
            }
        }
        // The part is drawn on a layer of its own, then laid over the picture.
        Canvas layer(target_->width(), target_->height());
        // Everything changed for the body is saved here and put back on both ways out, so the
        // caller continues on its own canvas, transform and size.
        Canvas* savedTarget = target_;
        Xform savedX = xform_;
        double savedW = partW_, savedH = partH_;
        target_ = &layer;
        // The part's points go through its own placement first and then through that of the parts
        // around it. Each layer is as large as the picture, which is why the blit below is at 0,
        // 0.
        xform_ = local.then(savedX);
        partW_ = pw;
        partH_ = ph;
        scopes_.push_back(std::move(sc));
        try {
            exec(part.body);
        } catch (...) {
            scopes_.pop_back();
            target_ = savedTarget, xform_ = savedX, partW_ = savedW, partH_ = savedH;
            throw;
        }
        scopes_.pop_back();
        target_ = savedTarget, xform_ = savedX, partW_ = savedW, partH_ = savedH;
        // Done once the whole body is drawn, so the outline follows the joined shape and not each
        // piece.
        if (!inkColor.clear()) layer.outline(inkColor);
        target_->blit(layer, 0, 0);
    }

    Rgba inkOf() const { return pal_.has("ink") ? pal_.ramp("ink")[0] : Rgba(10, 6, 8); }

    void repeat(const Stmt& s) {
        auto kv = keyValues(s.rest, s.where);
        // Taken out first so that exactly one key, the variable, is left; a loop variable
        // therefore cannot be called step.
        std::string step = kv.count("step") ? kv["step"] : "";
        kv.erase("step");
        if (kv.size() != 1) throw std::runtime_error(s.where + ": repeat VAR=A..B [step=S] or repeat VAR=V1,V2,...");
        auto [var, spec] = *kv.begin();
        if (!isName(var)) throw std::runtime_error(s.where + ": '" + var + "' is not a name");
        LayerArgs a = argsFor({}, s.where, &rng_);
        std::vector<double> values;
        auto dots = spec.find("..");
        // A comma makes it a list even if ".." appears: in "1..3,7" the first value is one random
        // number between 1 and 3.
        if (dots != std::string::npos && spec.find(',') == std::string::npos) {
            double from = a.numberOf(spec.substr(0, dots)), to = a.numberOf(spec.substr(dots + 2));
            double st = step.empty() ? (to >= from ? 1 : -1) : a.numberOf(step);
            // A step of the wrong sign gives a negative quotient. Equal ends give 0 and the body
            // runs once.
            if (st == 0 || (to - from) / st < 0) throw std::runtime_error(s.where + ": step=" + step + " never reaches " + spec.substr(dots + 2));
            if ((to - from) / st > 100000) throw std::runtime_error(s.where + ": repeat runs more than 100000 times");
            // The small slack absorbs rounding: in 0..0.3 with step 0.1 the third sum is slightly
            // above 0.3 and still counts, giving four values.
            for (double v = from; st > 0 ? v <= to + 1e-9 : v >= to - 1e-9; v += st) values.push_back(v);
        } else {
            std::stringstream ss(spec);
            std::string part;
            while (std::getline(ss, part, ',')) values.push_back(a.numberOf(part));
        }
        // The values are fixed before the body runs, so changing the variable inside affects that
        // pass alone. Each pass has a fresh scope, and names first set in it are gone at its end.
        for (double v : values) {
            Scope sc;
            sc.nums[var] = v;
            scopes_.push_back(std::move(sc));
            try {
                exec(s.body);
            } catch (...) {
                scopes_.pop_back();
                throw;
            }
            scopes_.pop_back();
        }
    }

    void branch(const Stmt& s) {
        LayerArgs a = argsFor({}, s.where, &rng_);
        // Opens no scope, so a new name set inside an if lives on in the block around it. Any
        // value but 0 counts as true.
        exec(a.numberOf(s.rest) != 0 ? s.body : s.orElse);
    }

    void include(const Stmt& s) {
        auto words = splitWords(s.rest);
        if (words.size() != 1) throw std::runtime_error(s.where + ": include takes one file");
        if (src_.empty()) throw std::runtime_error(s.where + ": include needs the source folder");
        // Names are taken from the source folder, also when the including file lies elsewhere.
        auto file = src_ / words[0];
        if (!std::filesystem::exists(file)) throw std::runtime_error(s.where + ": " + words[0] + " does not exist");
        auto stmts = std::make_shared<std::vector<Stmt>>(parseScript(readTextFile(file, "script"), file.string()));
        scripts_.push_back(stmts);
        // Runs in the current scopes, so the included file sees the variables here and can add
        // parts, ramps and names for the lines that follow.
        exec(*stmts);
    }

    void drawLayer(const std::string& kind, std::map<std::string, std::string>& kv, const std::string& where) {
        auto it = layerTable().find(kind);
        if (it == layerTable().end()) throw std::runtime_error(where + ": unknown layer '" + kind + "'");
        // Fork before the frame test, so a layer skipped on one frame leaves the others' numbers alone.
        gen::Rng local = rng_.fork(gen::hashName(kind));
        if (!onThisFrame(kv, frame_, where)) return;
        // A seed makes the layer's numbers depend on the seed and the kind alone, whatever stands
        // before it in the script. The fork above has still been made, so adding a seed leaves the
        // other layers as they were.
        if (auto s = kv.find("seed"); s != kv.end()) {
            auto v = toInt(s->second);
            if (!v) throw std::runtime_error(where + ": seed=" + s->second + " is not a whole number");
            // The kind is mixed in so that two different layers with the same seed do not share a
            // sequence.
            local = gen::Rng(static_cast<uint64_t>(*v) * 0x9E3779B97F4A7C15ull + gen::hashName(kind));
            kv.erase(s);
        }
        const LayerKind& lk = it->second;
        LayerArgs args = argsFor(kv, where, &local);
        // Such layers apply the transform from their arguments themselves; under the identity
        // there is nothing to apply.
        if (lk.transforms || xform_.isIdentity()) {
            lk.draw(*target_, args);
        } else {
            // Drawn flat in the part's own coordinates, then moved onto the layer.
            Canvas flat(std::max(1, static_cast<int>(std::ceil(partW_))), std::max(1, static_cast<int>(std::ceil(partH_))));
            lk.draw(flat, args);
            drawThrough(flat, xform_, *target_);
        }
        // Can only be asked after drawing, since the layer's own reads decide which keys are
        // known.
        auto unread = args.unread();
        if (!unread.empty()) {
            std::string names;
            for (auto& u : unread) names += " " + u;
            throw std::runtime_error(where + ": layer '" + kind + "' does not know:" + names + " (" + lk.help + ")");
        }
    }

    // src's pixels through x onto dst, nearest neighbour (each pixel of dst takes the source
    // pixel under its centre).
    static void drawThrough(const Canvas& src, const Xform& x, Canvas& dst) {
        // The four corners bound the mapped picture even when it is turned; clipping that box to
        // dst leaves the loops empty when it lies wholly outside.
        double xs[4], ys[4];
        x.apply(0, 0, xs[0], ys[0]);
        x.apply(src.width(), 0, xs[1], ys[1]);
        x.apply(0, src.height(), xs[2], ys[2]);
        x.apply(src.width(), src.height(), xs[3], ys[3]);
        int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
        int x1 = std::min(dst.width() - 1, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
        int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
        int y1 = std::min(dst.height() - 1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
        Xform inv = x.inverse();
        for (int y = y0; y <= y1; ++y)
            for (int xx = x0; xx <= x1; ++xx) {
                double lx, ly;
                // Working backwards from dst leaves no holes when enlarging: at scale 2, pixel 5
                // has its centre at 5.5, which maps to 2.75 and so to source column 2.
                inv.apply(xx + 0.5, y + 0.5, lx, ly);
                // floor takes -0.3 to -1, outside the source, where a bare cast would take it to
                // column 0 and smear the edge.
                Rgba p = src.get(static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly)));
                if (p.a) dst.blend(xx, y, p);
            }
    }

    ChapterPalette pal_;  // the script's ramps added to a copy
    // Borrowed from the caller and must outlive the runner.
    gen::Rng& rng_;
    int frame_;
    std::filesystem::path src_;
    // Where layers draw now: the picture itself, or the canvas of the part being used.
    Canvas* target_;
    Canvas* picture_;
    Xform xform_;
    // Reads picture_, so it must stay declared after it: members are initialised in order of
    // declaration.
    double partW_ = picture_->width(), partH_ = picture_->height();
    std::vector<Scope> scopes_;
    // Points into the trees held by scripts_, so those must not be dropped or changed while a part
    // can still be used.
    std::map<std::string, const Stmt*> parts_;
    std::vector<std::shared_ptr<std::vector<Stmt>>> scripts_;  // keeps the parts' statements alive
    int depth_ = 0;
};

// ---- Backdrop ------------------------------------------------------------------------------------

Backdrop::Backdrop(Canvas& target, const ChapterPalette& palette, gen::Rng& rng, int frame, std::filesystem::path srcDir)
    : runner_(new Runner(target, palette, rng, frame, std::move(srcDir))) {}

// The runner is owned here through a plain pointer made in the constructor.
Backdrop::~Backdrop() { delete runner_; }

// Has to come before run, or the script sees frames as 1.
void Backdrop::setFrames(int frames) { runner_->frames = frames; }

void Backdrop::layer(const std::string& kind, const std::string& options, const std::string& where) { runner_->layer(kind, options, where); }

void Backdrop::run(const std::string& script, const std::string& where) { runner_->run(script, where); }

// Takes the first line of exactly two words starting with "palette". It looks at the raw text, so
// blocks do not matter and included files are not searched; an empty result means there is no such
// line.
std::string scriptPalette(const std::string& script) {
    for (const std::string& raw : splitLines(script)) {
        auto words = splitWords(raw);
        if (words.size() == 2 && words[0] == "palette") return words[1];
    }
    return "";
}

// ---- the generators ------------------------------------------------------------------------------

// backdrop FILE (or prop FILE): the script drawn into every frame of the entry (layers pick
// frames with on=, values with a|b|c, blocks with `if frame==2`).
static Canvas drawScript(GenContext& ctx) {
    auto file = ctx.source(ctx.arg(0));
    std::string script = readTextFile(file);
    std::string palName = scriptPalette(script);
    if (palName.empty()) throw std::runtime_error(file.string() + ": needs a 'palette NAME' line");
    const ChapterPalette& pal = ctx.palette(palName);
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        gen::Rng rng = ctx.rng;  // every frame starts from the same numbers: frames differ only where asked
        // A new one for each frame, so variables, ramps and parts set on one frame do not carry
        // over to the next.
        Backdrop b(f, pal, rng, n, ctx.srcDir);
        b.setFrames(s.count());
        b.run(script, file.string());
    });
    return s.image();
}

IMAGEGEN_GENERATOR(backdropGenerator, "backdrop") { return drawScript(ctx); }
IMAGEGEN_GENERATOR(propGenerator, "prop") { return drawScript(ctx); }

}  // namespace imagegen
