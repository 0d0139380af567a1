/*
 * Pixel glyphs go in and a complete font file comes out as one byte vector. writeTrueType encodes
 * each distinct drawing once, gathers the extremes that the metric tables quote, builds each table
 * as its own byte buffer in a map keyed by tag, then lays the buffers out behind a directory.
 * Design pixels become font units by multiplying with unitsPerPixel, called upp here. Order
 * matters twice: the glyphs must be encoded before the tables that summarise them, and the
 * checksum adjustment in head can be written only when the rest of the file is final.
 */
#include "tools/fontgen/truetype.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "tools/fontgen/outline.h"

namespace fontgen {
namespace {

// A growing big-endian byte buffer, the byte order TrueType uses throughout. The writers append
// and keep just the low bits of what they are given, so a value too large for its field wraps
// silently; ranges have to be checked by the caller.
class Bytes {
public:
    void u8(unsigned v) { b_.push_back(static_cast<uint8_t>(v)); }
    void u16(unsigned v) {
        u8((v >> 8) & 0xFF);
        u8(v & 0xFF);
    }
    // Narrows to 16 bits in two's complement before the unsigned writer splits it: -200 becomes
    // 0xFF38 and is stored as FF 38.
    void i16(int v) { u16(static_cast<unsigned>(static_cast<uint16_t>(static_cast<int16_t>(v)))); }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void i64(int64_t v) {
        u32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
        u32(static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xFFFFFFFFu));
    }
    // Reads exactly four characters without looking for a terminator, so the string must hold at
    // least four.
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) u8(static_cast<unsigned char>(t[i]));
    }
    void bytes(const std::vector<uint8_t>& v) { b_.insert(b_.end(), v.begin(), v.end()); }
    void pad4() {
        while (b_.size() % 4) u8(0);
    }
    // Overwrites four bytes already in the buffer instead of appending; at + 4 must not exceed
    // size(). It exists for the one field whose value depends on the finished file.
    void put32At(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b_[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    }
    size_t size() const { return b_.size(); }
    std::vector<uint8_t>& data() { return b_; }

private:
    std::vector<uint8_t> b_;
};

// Sums the data as big-endian 32-bit words, modulo 2^32. A last word that is cut short is filled
// with zeros, so an unpadded table gives the same sum as its zero-padded copy in the file.
uint32_t checksum(const std::vector<uint8_t>& d) {
    uint32_t sum = 0;
    for (size_t i = 0; i < d.size(); i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4; ++k) w = (w << 8) | (i + k < d.size() ? d[i + k] : 0);
        sum += w;
    }
    return sum;
}

// Position of the highest set bit, for the binary search fields in the file directory and in cmap:
// 11 gives 3, because 8 fits and 16 does not. Both 0 and 1 give 0.
int log2floor(unsigned n) {
    int r = 0;
    while ((2u << r) <= n) ++r;
    return r;
}

// 2024-01-01 00:00 UTC in seconds since 1904-01-01: a fixed stamp keeps the output repeatable.
constexpr int64_t kTimestamp = 3786912000LL;

// Hinting. Every glyph program rounds every outline point to the pixel grid, on both axes: at
// 10, 20, 30 ... px the points are on the grid already and nothing moves; at any other size the
// design pixels become whole screen pixels (some one wider than others), so text stays crisp
// instead of going grey. The control program turns on dropout control (no stroke vanishes below
// the design size) and sets instruction control 3, which lets renderers with backward-compatible
// hinting move points horizontally too. A font with instructions is never auto-hinted.
const std::vector<uint8_t> kPrep = {
    0xB8, 0x01, 0xFF, 0x85,  // PUSHW 511, SCANCTRL: dropout control at every size
    0xB0, 0x04, 0x8D,        // PUSHB 4, SCANTYPE: smart dropout control
    0xB1, 0x04, 0x03, 0x8E,  // PUSHB 4 3, INSTCTRL: the glyph programs may move points on x
};
// The deepest the stack gets in the control program: its last push leaves two values for INSTCTRL.
// maxp has to declare at least this much, even for a font whose glyphs have no points.
constexpr int kPrepStack = 2;
// The count after NPUSHB or NPUSHW is a single byte, so one push holds at most 255 point numbers.
// Longer outlines are handled in chunks, which also bounds the stack depth declared in maxp.
constexpr int kPushChunk = 255;

// SVTCA x; MDAP[round] on every point; SVTCA y; MDAP[round] on every point.
std::vector<uint8_t> gridFitProgram(int points) {
    std::vector<uint8_t> p;
    for (uint8_t axis : {uint8_t(0x01), uint8_t(0x00)}) {
        p.push_back(axis);
        // Each chunk pushes n point numbers and then runs n MDAPs, each of which pops one, so the
        // stack is empty again before the next chunk. A glyph of 4 points takes 1 + 2 + 4 + 4 = 11
        // bytes per axis, 22 in all.
        for (int first = 0; first < points; first += kPushChunk) {
            const int n = std::min(kPushChunk, points - first);
            // Point numbers above 255 need two bytes each. With 300 points the first chunk is 0 to
            // 254 as bytes and the second is 255 to 299 as words.
            const bool words = first + n - 1 > 255;
            p.push_back(words ? 0x41 : 0x40);  // NPUSHW / NPUSHB
            p.push_back(static_cast<uint8_t>(n));
            for (int i = first; i < first + n; ++i) {
                if (words) p.push_back(static_cast<uint8_t>(i >> 8));
                p.push_back(static_cast<uint8_t>(i & 0xFF));
            }
            p.insert(p.end(), static_cast<size_t>(n), 0x2F);  // MDAP[round]
        }
    }
    return p;
}

// One encoded glyph with the figures that hmtx, hhea, head and maxp need later, so that those
// tables never have to parse the glyf bytes again. The box stays zero without ink and must be
// ignored unless hasInk is set.
struct GlyphData {
    std::vector<uint8_t> glyf;  // empty for a glyph without ink
    int advance = 0;            // font units
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int points = 0, contours = 0, instructions = 0;
    bool hasInk = false;
};

// Builds a simple glyph record: header and box, contour ends, hinting program, flags, x deltas, y
// deltas. A glyph without ink returns early with its advance set and no bytes, which is how a
// space keeps its width.
GlyphData encodeGlyph(const PixelGlyph& g, int upp) {
    GlyphData d;
    d.advance = g.advance * upp;
    std::vector<Contour> contours = traceOutline(g.ink);
    if (contours.empty()) return d;
    d.hasInk = true;
    const Box b = boxOf(g.ink);
    d.xMin = b.x0 * upp;
    d.yMin = b.y0 * upp;
    // The ink box names its last pixel inclusively, while the outline runs along that pixel's far
    // edge, hence the + 1. Ink in columns 1 to 3 at 100 units per pixel spans 100 to 400.
    d.xMax = (b.x1 + 1) * upp;
    d.yMax = (b.y1 + 1) * upp;
    Bytes o;
    o.i16(static_cast<int>(contours.size()));
    o.i16(d.xMin);
    o.i16(d.yMin);
    o.i16(d.xMax);
    o.i16(d.yMax);
    // The format stores the index of each contour's last point, counted across the whole glyph.
    // Starting at -1 makes two contours of 4 points give 3 and 7.
    int end = -1;
    for (const auto& c : contours) {
        end += static_cast<int>(c.size());
        o.u16(static_cast<unsigned>(end));
    }
    int pointCount = 0;
    for (const auto& c : contours) pointCount += static_cast<int>(c.size());
    const std::vector<uint8_t> program = gridFitProgram(pointCount);
    o.u16(static_cast<unsigned>(program.size()));
    o.bytes(program);
    d.instructions = static_cast<int>(program.size());
    std::vector<uint8_t> flags;
    // Coordinates are collected apart from the flags because the record holds every flag first,
    // then all x deltas, then all y deltas. The deltas run on from one contour to the next, so px
    // and py are not reset between contours.
    Bytes xs, ys;
    int px = 0, py = 0;
    for (const auto& c : contours)
        for (const Point& p : c) {
            const int dx = p.x * upp - px, dy = p.y * upp - py;
            px = p.x * upp;
            py = p.y * upp;
            uint8_t f = 0x01;  // on the curve
            // For x, bit 0x10 has two meanings: without 0x02 it says the coordinate is unchanged
            // and no byte follows; with 0x02 it is the sign of a one-byte distance. A step of +200
            // stores byte 200 with both bits, -200 the same byte with 0x02 alone, and 300 takes
            // two bytes with neither. For y the bits are 0x20 and 0x04.
            if (dx == 0) f |= 0x10;
            else if (std::abs(dx) < 256) {
                f |= 0x02;
                if (dx > 0) f |= 0x10;
                xs.u8(static_cast<unsigned>(std::abs(dx)));
            } else xs.i16(dx);
            if (dy == 0) f |= 0x20;
            else if (std::abs(dy) < 256) {
                f |= 0x04;
                if (dy > 0) f |= 0x20;
                ys.u8(static_cast<unsigned>(std::abs(dy)));
            } else ys.i16(dy);
            flags.push_back(f);
        }
    // Flags with repeat counts.
    for (size_t i = 0; i < flags.size();) {
        // Bit 0x08 says that a byte with the number of further repeats follows, so five equal
        // flags become two bytes, the second being 4. That count must fit in a byte, which limits
        // a run to 256.
        size_t run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
        if (run > 1) {
            o.u8(flags[i] | 0x08);
            o.u8(static_cast<unsigned>(run - 1));
        } else {
            o.u8(flags[i]);
        }
        i += run;
    }
    o.bytes(xs.data());
    o.bytes(ys.data());
    // Padding each glyph keeps every loca offset a multiple of four, as the glyphs are simply
    // joined end to end.
    o.pad4();
    d.glyf = std::move(o.data());
    d.points = static_cast<int>(flags.size());
    d.contours = static_cast<int>(contours.size());
    return d;
}

// Turns each input byte into one 16-bit unit with a zero high byte, which is right for ASCII only.
std::vector<uint8_t> utf16be(const std::string& ascii) {
    std::vector<uint8_t> v;
    for (unsigned char c : ascii) {
        v.push_back(0);
        v.push_back(c);
    }
    return v;
}

std::vector<uint8_t> nameTable(const FontSettings& s) {
    // The PostScript name may not contain spaces, so they are dropped and a hyphen joins family
    // and style: "Two Words" in "Bold" becomes "TwoWords-Bold".
    std::string ps;
    for (char c : s.family)
        if (c != ' ') ps += c;
    ps += "-";
    for (char c : s.style)
        if (c != ' ') ps += c;
    const std::string full = s.style == "Regular" ? s.family : s.family + " " + s.style;
    const std::vector<std::pair<int, std::string>> names = {
        {0, "Drawn pixel by pixel for Brindlemoor"},
        {1, s.family},
        {2, s.style},
        {3, s.family + " " + s.style + " " + s.version},
        {4, full},
        {5, "Version " + s.version},
        {6, ps},
    };
    struct Rec {
        int platform, encoding, language, id;
        std::vector<uint8_t> data;
    };
    std::vector<Rec> recs;
    // Each name is stored twice, first as single bytes for platform 1 and then as UTF-16 for
    // platform 3. The format wants records sorted by platform, encoding, language and id, so these
    // two loops and the ids in the list must stay in ascending order.
    for (const auto& [id, text] : names) recs.push_back({1, 0, 0, id, std::vector<uint8_t>(text.begin(), text.end())});
    for (const auto& [id, text] : names) recs.push_back({3, 1, 0x409, id, utf16be(text)});
    Bytes o;
    o.u16(0);
    o.u16(static_cast<unsigned>(recs.size()));
    // Start of the string storage, just after the records: 14 records give 6 + 12 * 14 = 174. The
    // offsets in the records count from there, not from the start of the table.
    o.u16(static_cast<unsigned>(6 + 12 * recs.size()));
    unsigned offset = 0;
    for (const auto& r : recs) {
        o.u16(r.platform);
        o.u16(r.encoding);
        o.u16(r.language);
        o.u16(r.id);
        o.u16(static_cast<unsigned>(r.data.size()));
        o.u16(offset);
        offset += static_cast<unsigned>(r.data.size());
    }
    for (const auto& r : recs) o.bytes(r.data);
    return o.data();
}

// Builds the segment table for code points below 0xFFFF. A segment covers unbroken code points; if
// its glyph numbers also rise by one, a delta is enough, otherwise the numbers are listed in a
// shared array. Shared drawings are what break the glyph order.
std::vector<uint8_t> cmapFormat4(const std::map<char32_t, int>& map) {
    struct Seg {
        unsigned start, end;
        int delta = 0;
        bool useArray = false;
        size_t arrayAt = 0;
    };
    std::vector<Seg> segs;
    std::vector<unsigned> glyphIds;
    for (auto it = map.begin(); it != map.end() && it->first < 0xFFFF;) {
        Seg s{static_cast<unsigned>(it->first), static_cast<unsigned>(it->first)};
        std::vector<int> ids = {it->second};
        auto next = std::next(it);
        while (next != map.end() && next->first < 0xFFFF && next->first == static_cast<char32_t>(s.end + 1)) {
            ids.push_back(next->second);
            ++s.end;
            ++next;
        }
        bool consecutive = true;
        for (size_t i = 1; i < ids.size(); ++i) consecutive = consecutive && ids[i] == ids[0] + static_cast<int>(i);
        if (consecutive) {
            s.delta = ids[0] - static_cast<int>(s.start);
        } else {
            s.useArray = true;
            s.arrayAt = glyphIds.size();
            for (int id : ids) glyphIds.push_back(static_cast<unsigned>(id));
        }
        segs.push_back(s);
        it = next;
    }
    // The format requires a last segment ending at 0xFFFF. Its delta of 1 wraps 0xFFFF round to
    // glyph 0, the missing glyph.
    segs.push_back({0xFFFF, 0xFFFF, 1});
    const unsigned n = static_cast<unsigned>(segs.size());
    const unsigned searchRange = 2u << log2floor(n);
    Bytes o;
    o.u16(4);
    o.u16(static_cast<unsigned>(16 + 8 * n + 2 * glyphIds.size()));
    o.u16(0);
    o.u16(2 * n);
    o.u16(searchRange);
    o.u16(static_cast<unsigned>(log2floor(searchRange / 2)));
    o.u16(2 * n - searchRange);
    for (const auto& s : segs) o.u16(s.end);
    o.u16(0);
    for (const auto& s : segs) o.u16(s.start);
    for (const auto& s : segs) o.u16(static_cast<unsigned>(s.delta) & 0xFFFF);
    // The offset is counted in bytes from the word that holds it, so it first skips the rest of
    // this array and then the ids of earlier segments. With three segments, segment 1 starting at
    // array index 0 stores 2 * (3 - 1 + 0) = 4.
    for (unsigned i = 0; i < n; ++i)
        o.u16(segs[i].useArray ? static_cast<unsigned>(2 * (n - i + segs[i].arrayAt)) : 0);
    for (unsigned id : glyphIds) o.u16(id);
    return o.data();
}

std::vector<uint8_t> cmapFormat12(const std::map<char32_t, int>& map) {
    struct Group {
        uint32_t start, end, glyph;
    };
    std::vector<Group> groups;
    for (const auto& [cp, id] : map) {
        // A group grows only while code point and glyph number both advance by one. Glyphs 5, 6, 5
        // for three neighbouring code points make two groups, because the third would have to be
        // 7.
        if (!groups.empty() && groups.back().end + 1 == cp &&
            groups.back().glyph + (cp - groups.back().start) == static_cast<uint32_t>(id))
            groups.back().end = cp;
        else
            groups.push_back({cp, cp, static_cast<uint32_t>(id)});
    }
    Bytes o;
    o.u16(12);
    o.u16(0);
    o.u32(static_cast<uint32_t>(16 + 12 * groups.size()));
    o.u32(0);
    o.u32(static_cast<uint32_t>(groups.size()));
    for (const auto& g : groups) {
        o.u32(g.start);
        o.u32(g.end);
        o.u32(g.glyph);
    }
    return o.data();
}

std::vector<uint8_t> cmapTable(const std::map<char32_t, int>& map) {
    // The map is sorted, so its last key tells whether anything lies beyond 16 bits. Only then is
    // format 12 written; format 4 is present either way for readers that know just the basic
    // plane.
    const bool beyondBmp = !map.empty() && map.rbegin()->first > 0xFFFF;
    std::vector<uint8_t> f4 = cmapFormat4(map);
    std::vector<uint8_t> f12 = beyondBmp ? cmapFormat12(map) : std::vector<uint8_t>();
    struct Enc {
        int platform, encoding;
        bool full;
    };
    std::vector<Enc> encs = {{0, 3, false}, {3, 1, false}};
    // Records must be sorted by platform and then encoding. Several of them point at the same
    // subtable, so the data is stored once: with four records format 4 starts at 4 + 8 * 4 = 36
    // and format 12 directly after it.
    if (beyondBmp) encs = {{0, 3, false}, {0, 4, true}, {3, 1, false}, {3, 10, true}};
    Bytes o;
    o.u16(0);
    o.u16(static_cast<unsigned>(encs.size()));
    const uint32_t at4 = static_cast<uint32_t>(4 + 8 * encs.size());
    const uint32_t at12 = at4 + static_cast<uint32_t>(f4.size());
    for (const auto& e : encs) {
        o.u16(e.platform);
        o.u16(e.encoding);
        o.u32(e.full ? at12 : at4);
    }
    o.bytes(f4);
    o.bytes(f12);
    return o.data();
}

// OS/2 Unicode range bits for the blocks our fonts draw from.
struct RangeBit {
    char32_t first, last;
    // A bit number across four 32-bit words: 43 is bit 11 of the second word.
    int bit;
};
constexpr RangeBit kRangeBits[] = {
    {0x0000, 0x007F, 0},  {0x0080, 0x00FF, 1},  {0x0100, 0x017F, 2},  {0x0180, 0x024F, 3},
    {0x0250, 0x02AF, 4},  {0x02B0, 0x02FF, 5},  {0x0300, 0x036F, 6},  {0x0370, 0x03FF, 7},
    {0x0400, 0x052F, 9},  {0x1E00, 0x1EFF, 29}, {0x2000, 0x206F, 31}, {0x2070, 0x209F, 32},
    {0x20A0, 0x20CF, 33}, {0x2100, 0x214F, 35}, {0x2150, 0x218F, 36}, {0x2190, 0x21FF, 37},
    {0x2200, 0x22FF, 38}, {0x2300, 0x23FF, 39}, {0x2500, 0x257F, 43}, {0x2580, 0x259F, 44},
    {0x25A0, 0x25FF, 45}, {0x2600, 0x26FF, 46}, {0x2700, 0x27BF, 47},
};

}  // namespace

std::vector<uint8_t> writeTrueType(const ResolvedFont& font) {
    const FontSettings& s = font.settings;
    const int upp = s.unitsPerPixel;
    const int upem = s.em * upp;
    // The format allows only this range of units per em. The check comes before any scaling so
    // that a bad setting is reported with its source position.
    if (upem < 16 || upem > 16384) throw SourceError(s.where, "units per em must be between 16 and 16384");

    // Glyph 0 is .notdef; then one glyph per distinct drawing, in code point order.
    std::vector<GlyphData> glyphs = {encodeGlyph(font.notdef, upp)};
    std::map<PixelGlyph, int> ids;
    std::map<char32_t, int> cmap;
    for (const auto& [cp, g] : font.glyphs) {
        // The new glyph's number is the list size before it is appended. The missing-glyph drawing
        // is not entered in ids, so a character drawn just like it still gets a glyph of its own
        // and never maps to 0.
        auto [it, fresh] = ids.emplace(g, static_cast<int>(glyphs.size()));
        if (fresh) glyphs.push_back(encodeGlyph(g, upp));
        cmap[cp] = it->second;
    }
    // Glyph counts are stored in 16 bits.
    if (glyphs.size() > 65535) throw SourceError(s.where, "too many glyphs");
    const unsigned numGlyphs = static_cast<unsigned>(glyphs.size());

    int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
    int advMax = 0, minLsb = INT_MAX, minRsb = INT_MAX, maxExtent = INT_MIN, maxPoints = 0, maxContours = 0;
    int maxInstructions = 0;
    long long advSum = 0, advCount = 0;
    for (const auto& g : glyphs) {
        advMax = std::max(advMax, g.advance);
        if (g.advance > 0) {
            advSum += g.advance;
            ++advCount;
        }
        if (!g.hasInk) continue;
        xMin = std::min(xMin, g.xMin);
        yMin = std::min(yMin, g.yMin);
        xMax = std::max(xMax, g.xMax);
        yMax = std::max(yMax, g.yMax);
        minLsb = std::min(minLsb, g.xMin);
        // The gap between the ink's right edge and the advance; it is negative where ink reaches
        // past the advance. The left bearing is simply xMin, which is also why the largest extent
        // equals the largest xMax.
        minRsb = std::min(minRsb, g.advance - g.xMax);
        maxExtent = std::max(maxExtent, g.xMax);
        maxPoints = std::max(maxPoints, g.points);
        maxContours = std::max(maxContours, g.contours);
        maxInstructions = std::max(maxInstructions, g.instructions);
    }
    // With no ink in the whole font the sentinels are still in place and would be written as
    // nonsense, so all the extremes become zero.
    if (xMin == INT_MAX) xMin = yMin = xMax = yMax = minLsb = minRsb = maxExtent = 0;

    std::map<std::string, std::vector<uint8_t>> tables;

    // glyf and loca (long offsets).
    {
        Bytes glyf, loca;
        for (const auto& g : glyphs) {
            loca.u32(static_cast<uint32_t>(glyf.size()));
            glyf.bytes(g.glyf);
        }
        // loca has one entry more than there are glyphs, since a glyph's length is the difference
        // to the next offset. Equal neighbours mean an empty glyph.
        loca.u32(static_cast<uint32_t>(glyf.size()));
        tables["glyf"] = glyf.data();
        tables["loca"] = loca.data();
    }
    {
        Bytes o;
        o.u32(0x00010000);
        o.u32(0x00010000);  // font revision 1.0
        o.u32(0);           // checksum adjustment, filled in last
        o.u32(0x5F0F3CF5);
        o.u16(0x000B);      // baseline at y 0, left side bearing at x 0, integer scaling
        o.u16(static_cast<unsigned>(upem));
        o.i64(kTimestamp);
        o.i64(kTimestamp);
        o.i16(xMin);
        o.i16(yMin);
        o.i16(xMax);
        o.i16(yMax);
        o.u16(0);                               // mac style
        o.u16(static_cast<unsigned>(s.em));     // smallest readable size: one pixel per design pixel
        o.i16(2);
        o.i16(1);                               // long loca offsets
        o.i16(0);
        tables["head"] = o.data();
    }
    const int ascender = s.ascent * upp, descender = -s.descent * upp, lineGap = s.lineGap * upp;
    {
        Bytes o;
        o.u32(0x00010000);
        o.i16(ascender);
        o.i16(descender);
        o.i16(lineGap);
        o.u16(static_cast<unsigned>(advMax));
        o.i16(minLsb);
        o.i16(minRsb);
        o.i16(maxExtent);
        o.i16(1);
        o.i16(0);
        o.i16(0);
        for (int i = 0; i < 4; ++i) o.i16(0);
        o.i16(0);
        // Number of full advance and bearing pairs in hmtx. It equals the glyph count, so hmtx
        // needs no trailing list of bearings and must hold one pair per glyph.
        o.u16(numGlyphs);
        tables["hhea"] = o.data();
    }
    {
        Bytes o;
        for (const auto& g : glyphs) {
            o.u16(static_cast<unsigned>(g.advance));
            o.i16(g.hasInk ? g.xMin : 0);
        }
        tables["hmtx"] = o.data();
    }
    {
        Bytes o;
        o.u32(0x00010000);
        o.u16(numGlyphs);
        o.u16(static_cast<unsigned>(maxPoints));
        o.u16(static_cast<unsigned>(maxContours));
        o.u16(0);
        o.u16(0);
        o.u16(2);  // zones
        o.u16(0);
        o.u16(0);
        o.u16(0);
        o.u16(0);
        // The stack limit covers both programs: a glyph of 40 points needs 40, one of 600 needs
        // 255 because of the chunks, and the control program needs its 2.
        o.u16(static_cast<unsigned>(std::max(kPrepStack, std::min(kPushChunk, maxPoints))));
        o.u16(static_cast<unsigned>(maxInstructions));
        o.u16(0);
        o.u16(0);
        tables["maxp"] = o.data();
    }
    {
        uint32_t ranges[4] = {0, 0, 0, 0};
        for (const auto& [cp, id] : cmap)
            for (const auto& r : kRangeBits)
                if (cp >= r.first && cp <= r.last) ranges[r.bit / 32] |= 1u << (r.bit % 32);
        if (!cmap.empty() && cmap.rbegin()->first > 0xFFFF) ranges[57 / 32] |= 1u << (57 % 32);  // beyond the BMP
        uint32_t codePages = 0;
        // One letter stands for each code page: a font with U+0436 is taken to cover Cyrillic. The
        // other letters of the page are not checked.
        const std::pair<char32_t, int> pageProbe[] = {{0x00E9, 0}, {0x0159, 1}, {0x0436, 2}, {0x03B1, 3}, {0x011F, 4}};
        for (const auto& [cp, bit] : pageProbe)
            if (cmap.count(cp)) codePages |= 1u << bit;
        Bytes o;
        o.u16(4);
        // Mean advance, rounded to nearest and leaving out zero-width glyphs: 600, 700 and 700
        // give (2000 + 1) / 3 = 667.
        o.i16(advCount ? static_cast<int>((advSum + advCount / 2) / advCount) : 0);
        o.u16(static_cast<unsigned>(s.weight));
        o.u16(5);  // normal width
        o.u16(0);  // installable
        const int sub = upem * 6 / 10;
        o.i16(sub);
        o.i16(sub);
        o.i16(0);
        o.i16(upem * 14 / 100);
        o.i16(sub);
        o.i16(sub);
        o.i16(0);
        o.i16(upem * 35 / 100);
        o.i16(upp);                         // strikeout one pixel thick
        // The position is the stroke's top edge. An x-height of 5 gives 5 / 2 + 1 = 3, so the
        // stroke fills the row from 2 to 3, the middle one of five.
        o.i16((s.xHeight / 2 + 1) * upp);   // ... across the middle of the lower case
        o.i16(0);
        for (int i = 0; i < 10; ++i) o.u8(0);
        for (uint32_t r : ranges) o.u32(r);
        o.tag("NONE");
        o.u16(0x00C0);  // regular, use the typographic metrics
        const char32_t first = cmap.empty() ? 0 : cmap.begin()->first;
        const char32_t last = cmap.empty() ? 0 : cmap.rbegin()->first;
        // These fields are 16 bits wide, so code points beyond them are reported as 0xFFFF.
        o.u16(std::min<unsigned>(first, 0xFFFF));
        o.u16(std::min<unsigned>(last, 0xFFFF));
        o.i16(ascender);
        o.i16(descender);
        o.i16(lineGap);
        // Some renderers clip at these two values, so they grow to include the tallest and lowest
        // ink even where it leaves the declared line. The descent is stored as a positive number
        // here.
        o.u16(static_cast<unsigned>(std::max(ascender, yMax)));
        o.u16(static_cast<unsigned>(std::max(-descender, -yMin)));
        o.u32(codePages);
        o.u32(0);
        o.i16(s.xHeight * upp);
        o.i16(s.capHeight * upp);
        o.u16(0);
        o.u16(' ');
        o.u16(0);
        tables["OS/2"] = o.data();
    }
    tables["cmap"] = cmapTable(cmap);
    tables["name"] = nameTable(s);
    {
        Bytes o;
        // Version 3 of this table carries no glyph names, so it ends after the fixed fields.
        o.u32(0x00030000);
        o.u32(0);
        o.i16(-upp);  // underline: the first row below the baseline
        o.i16(upp);
        o.u32(0);
        o.u32(0);
        o.u32(0);
        o.u32(0);
        o.u32(0);
        tables["post"] = o.data();
    }
    tables["prep"] = kPrep;

    // The file: offset table, table records sorted by tag, then the tables, each 4-byte aligned.
    Bytes out;
    const unsigned n = static_cast<unsigned>(tables.size());
    const unsigned searchRange = 16u << log2floor(n);
    out.u32(0x00010000);
    out.u16(n);
    out.u16(searchRange);
    out.u16(static_cast<unsigned>(log2floor(n)));
    out.u16(n * 16 - searchRange);
    // Tables start right after the directory. With 11 tables that is 12 + 16 * 11 = 188, already a
    // multiple of four.
    uint32_t offset = 12 + 16 * n;
    size_t headAt = 0;
    for (const auto& [tag, data] : tables) {  // std::map sorts by the tag's bytes
        out.tag(tag.c_str());
        out.u32(checksum(data));
        out.u32(offset);
        out.u32(static_cast<uint32_t>(data.size()));
        if (tag == "head") headAt = offset;
        // This rounding must match pad4 in the loop below, or the recorded offsets drift from the
        // real ones. The 54 bytes of head advance the offset by 56, while the record keeps the
        // true length of 54.
        offset += static_cast<uint32_t>((data.size() + 3) & ~size_t(3));
    }
    for (const auto& [tag, data] : tables) {
        out.bytes(data);
        out.pad4();
    }
    // The sum is taken while the adjustment field is still zero, and the argument is evaluated
    // before the write. The stored value brings the sum of the whole file to 0xB1B0AFBA; any byte
    // changed after this would break that.
    out.put32At(headAt + 8, 0xB1B0AFBAu - checksum(out.data()));
    return out.data();
}

}  // namespace fontgen
