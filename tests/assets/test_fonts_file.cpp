// The font files themselves, read byte by byte: tables and checksums, the design grid, our own
// names, outlines that are clean pixel polygons wound the TrueType way; and fontgen, which must
// rebuild them byte for byte and name the file and line of a fault in the sources.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A non-empty BRINDLEMOOR_RESOURCES wins over the compiled-in directory, and a variable that is
// set but empty counts as unset. Only the built fonts are looked up through here: fontgenPath()
// uses BRINDLEMOOR_BUILD_DIR directly, so the variable does not move the generator.
std::string buildDir() {
    if (const char* env = std::getenv("BRINDLEMOOR_RESOURCES"); env && *env) return env;
    return BRINDLEMOOR_BUILD_DIR;
}

struct FontFile {
    const char* name;
    const char* file;
    const char* family;
};
// Drives both the parameterised font tests and the rebuild comparison, so a font added here gets
// both. The name becomes the test's suffix and must be unique and made of letters, digits or
// underscores.
const FontFile kFiles[] = {
    {"Pixel", "brindle-pixel.ttf", "Brindle Pixel"},
    {"Timer", "brindle-timer.ttf", "Brindle Timer"},
    {"Gothic", "brindle-gothic.ttf", "Brindle Gothic"},
};
// 1000 units per em at 100 units per pixel make the em 10 pixels, which is why the ink test opens
// the fonts at size 10: one design pixel then covers one rendered pixel.
constexpr int kUnitsPerPixel = 100, kUnitsPerEm = 1000;

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they trust a comparison.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A minimal reader of the sfnt structure.
class Sfnt {
public:
    // Reads the table directory: a 12-byte header with the table count at offset 4, then 16-byte
    // records of tag, checksum, offset and length. The loop stops at the last record that fits in
    // the data. Repeated tags overwrite each other in the map, which is how the test on the table
    // count notices them.
    explicit Sfnt(std::vector<uint8_t> d) : d_(std::move(d)) {
        if (d_.size() < 12) return;
        const unsigned n = u16(4);
        for (unsigned i = 0; i < n && 12 + 16 * (i + 1) <= d_.size(); ++i) {
            const size_t r = 12 + 16 * i;
            std::string tag(d_.begin() + static_cast<long>(r), d_.begin() + static_cast<long>(r) + 4);
            tables_[tag] = {u32(r + 4), u32(r + 8), u32(r + 12)};
        }
    }
    struct Table {
        uint32_t checksum = 0, offset = 0, length = 0;
    };
    const std::vector<uint8_t>& bytes() const { return d_; }
    const std::map<std::string, Table>& tables() const { return tables_; }
    bool has(const std::string& t) const { return tables_.count(t) != 0; }
    // Throws std::out_of_range when the table is missing, which ends the running test as a
    // failure. Offsets count from the start of the file.
    size_t at(const std::string& t) const { return tables_.at(t).offset; }
    // Reads past the end give 0. The wider readers are all built on this one, so a truncated font
    // yields wrong values that fail an expectation instead of reading outside the buffer.
    unsigned u8(size_t o) const { return o < d_.size() ? d_[o] : 0; }
    // sfnt numbers are big-endian: the bytes 03 E8 read as 1000.
    unsigned u16(size_t o) const { return (u8(o) << 8) | u8(o + 1); }
    // The cast to int16_t brings back the sign: FF38 reads as -200, not 65336.
    int i16(size_t o) const { return static_cast<int16_t>(u16(o)); }
    uint32_t u32(size_t o) const { return (static_cast<uint32_t>(u16(o)) << 16) | u16(o + 2); }

    // Adds big-endian 32-bit words modulo 2^32, taking bytes beyond len as zero even if the file
    // has others there. With len 5 and the bytes 00 00 00 01 80, the words are 1 and 80000000
    // (hex), giving 80000001.
    static uint32_t sum(const std::vector<uint8_t>& d, size_t from, size_t len) {
        uint32_t s = 0;
        for (size_t i = 0; i < len; i += 4) {
            uint32_t w = 0;
            for (size_t k = 0; k < 4; ++k) w = (w << 8) | (i + k < len && from + i + k < d.size() ? d[from + i + k] : 0);
            s += w;
        }
        return s;
    }

    unsigned numGlyphs() const { return u16(at("maxp") + 4); }
    bool longLoca() const { return i16(at("head") + 50) == 1; }
    // Start and end of a glyph's data as file offsets. The end is the next glyph's start, so loca
    // holds one entry more than there are glyphs. The id is not checked here; callers pass ids
    // below numGlyphs() or ids from glyphOf().
    std::pair<size_t, size_t> glyphRange(unsigned gid) const {
        const size_t loca = at("loca"), glyf = at("glyf");
        size_t a, b;
        if (longLoca()) {
            a = u32(loca + 4 * gid);
            b = u32(loca + 4 * gid + 4);
        } else {
            // The short form stores offsets divided by two, so an entry of 50 means byte 100 of
            // glyf.
            a = 2u * u16(loca + 2 * gid);
            b = 2u * u16(loca + 2 * gid + 2);
        }
        return {glyf + a, glyf + b};
    }

    struct Point {
        int x, y;
        bool on;
    };
    struct Glyph {
        int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        std::vector<std::vector<Point>> contours;
    };
    // Decodes a simple glyph in the order it is stored: box, contour ends, instructions, flags,
    // all x deltas, all y deltas. The single cursor p runs through the variable-length parts, so
    // each part must be consumed exactly or all later ones are misread.
    Glyph glyph(unsigned gid) const {
        Glyph g;
        auto [from, to] = glyphRange(gid);
        // Equal offsets mean a glyph without an outline, such as a space; it has no header to
        // read, and its box stays at zero.
        if (from == to) return g;
        const int n = i16(from);
        g.xMin = i16(from + 2);
        g.yMin = i16(from + 4);
        g.xMax = i16(from + 6);
        g.yMax = i16(from + 8);
        if (n <= 0) return g;  // composite glyphs are not used by our fonts
        std::vector<int> ends;
        for (int i = 0; i < n; ++i) ends.push_back(static_cast<int>(u16(from + 10 + 2 * i)));
        // Contour ends are inclusive point indexes in rising order, so the last one plus one is
        // the number of points.
        const int points = ends.back() + 1;
        size_t p = from + 10 + 2 * n;
        // Steps over the two-byte instruction length and the instructions themselves, which the
        // outline does not need.
        p += 2 + u16(p);  // instructions
        std::vector<unsigned> flags;
        while (static_cast<int>(flags.size()) < points) {
            unsigned f = u8(p++);
            flags.push_back(f);
            // Bit 8 says that the next byte counts further copies of this flag: a flag with that
            // bit followed by 3 stands for four points.
            if (f & 8)
                for (unsigned r = u8(p++); r > 0; --r) flags.push_back(f);
        }
        std::vector<int> xs, ys;
        int v = 0;
        for (unsigned f : flags) {
            // Bit 2 means a one-byte distance whose sign is in bit 16 (set is plus). Without bit
            // 2, a set bit 16 means the same x as before and no bytes stored, and a clear one
            // means a signed two-byte delta. So flag 0x12 with byte 100 moves right by 100, and
            // 0x02 with the same byte moves left by 100.
            if (f & 2) v += (f & 16) ? static_cast<int>(u8(p++)) : -static_cast<int>(u8(p++));
            else if (!(f & 16)) {
                v += i16(p);
                p += 2;
            }
            xs.push_back(v);
        }
        // Deltas for y start from 0 again, but p carries on, since the y data follows directly
        // after the x data. The scheme is the same with bits 4 and 32 in place of 2 and 16.
        v = 0;
        for (unsigned f : flags) {
            if (f & 4) v += (f & 32) ? static_cast<int>(u8(p++)) : -static_cast<int>(u8(p++));
            else if (!(f & 32)) {
                v += i16(p);
                p += 2;
            }
            ys.push_back(v);
        }
        int start = 0;
        // Cuts the flat point list into contours: ends of 3 and 7 give points 0 to 3 and 4 to 7.
        for (int e : ends) {
            std::vector<Point> c;
            for (int i = start; i <= e; ++i) c.push_back({xs[i], ys[i], (flags[i] & 1) != 0});
            g.contours.push_back(c);
            start = e + 1;
        }
        return g;
    }

    // Glyph id of a BMP code point through the (3, 1) format 4 subtable; 0 when unmapped.
    unsigned glyphOf(char32_t cp) const {
        const size_t cmap = at("cmap");
        size_t sub = 0;
        // Encoding records are 8 bytes each: platform, encoding and an offset that counts from the
        // start of cmap, not of the file.
        for (unsigned i = 0, n = u16(cmap + 2); i < n; ++i)
            if (u16(cmap + 4 + 8 * i) == 3 && u16(cmap + 6 + 8 * i) == 1) sub = cmap + u32(cmap + 8 + 8 * i);
        if (!sub || u16(sub) != 4) return 0;
        const unsigned segs = u16(sub + 6) / 2;
        // Four parallel arrays follow the 14-byte subtable header. The extra 2 before the starts
        // skips the padding word that format 4 puts after the end codes.
        const size_t ends = sub + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
        for (unsigned i = 0; i < segs; ++i) {
            // Segments are sorted by end code, so the first one whose end reaches cp is the only
            // one that can hold it. If it starts after cp, the code point lies in a gap. Code
            // points above U+FFFF pass every segment and come out as 0.
            if (cp > u16(ends + 2 * i)) continue;
            if (cp < u16(starts + 2 * i)) return 0;
            const unsigned ro = u16(ranges + 2 * i);
            // Deltas are added modulo 65536, which lets them act as negative numbers: 0x41 plus
            // 0xFFC2 is 0x10003, which is glyph 3.
            if (ro == 0) return (cp + u16(deltas + 2 * i)) & 0xFFFF;
            // A range offset counts in bytes from the place where it is itself stored, hence the
            // address of the entry in the sum. An id of 0 found there means unmapped, and must not
            // have the delta added.
            const unsigned g = u16(ranges + 2 * i + ro + 2 * (cp - u16(starts + 2 * i)));
            return g ? (g + u16(deltas + 2 * i)) & 0xFFFF : 0;
        }
        return 0;
    }

    // Name strings of the Windows platform (UTF-16BE, ASCII in our fonts) by name ID.
    std::map<unsigned, std::string> names() const {
        std::map<unsigned, std::string> out;
        const size_t name = at("name");
        const unsigned count = u16(name + 2);
        const size_t strings = name + u16(name + 4);
        for (unsigned i = 0; i < count; ++i) {
            const size_t r = name + 6 + 12 * i;
            const unsigned platform = u16(r), id = u16(r + 6), len = u16(r + 8), off = u16(r + 10);
            std::string s;
            // Windows strings take two bytes per character, and k + 1 < len keeps half a character
            // at the end from being read. Other platforms are read as one byte per character.
            if (platform == 3)
                for (unsigned k = 0; k + 1 < len; k += 2) s += static_cast<char>(u16(strings + off + k));
            else
                for (unsigned k = 0; k < len; ++k) s += static_cast<char>(u8(strings + off + k));
            // The key is the name ID times ten plus 3 for Windows or 1 for any other platform, so
            // the family name is under 13 and 11. With a repeated key the later record wins.
            out[id * 10 + (platform == 3 ? 3 : 1)] = s;
        }
        return out;
    }

private:
    std::vector<uint8_t> d_;
    std::map<std::string, Table> tables_;
};

// GoogleTest finds this by argument lookup and prints the file name for a parameter; otherwise it
// would print the bytes of the struct.
void PrintTo(const FontFile& f, std::ostream* os) { *os << f.file; }

class FontFileTest : public ::testing::TestWithParam<FontFile> {
protected:
    void SetUp() override {
        path_ = fs::path(buildDir()) / "fonts" / GetParam().file;
        font_ = std::make_unique<Sfnt>(readBytes(path_));
        // A fatal failure in SetUp keeps the test body from running, so a missing font is reported
        // by its path and not as an exception from a table lookup.
        ASSERT_GT(font_->bytes().size(), 1000u) << path_;
    }
    fs::path path_;
    std::unique_ptr<Sfnt> font_;
};

TEST_P(FontFileTest, TablesArePresentAlignedAndCheckSummed) {
    const Sfnt& f = *font_;
    EXPECT_EQ(f.u32(0), 0x00010000u) << "not a TrueType outline font";
    for (const char* t : {"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"})
        EXPECT_TRUE(f.has(t)) << "missing table " << t;
    const unsigned n = f.u16(4);
    EXPECT_EQ(f.tables().size(), n) << "repeated table tags";
    // The header repeats the table count in forms meant for a binary search. With 10 tables the
    // largest power of two is 8 and its log 3, so the fields must be 128, 3 and 160 - 128 = 32.
    unsigned pow = 1, log = 0;
    while (pow * 2 <= n) {
        pow *= 2;
        ++log;
    }
    EXPECT_EQ(f.u16(6), 16 * pow);
    EXPECT_EQ(f.u16(8), log);
    EXPECT_EQ(f.u16(10), 16 * n - 16 * pow);
    std::string previous;
    for (unsigned i = 0; i < n; ++i) {
        std::string tag(f.bytes().begin() + 12 + 16 * i, f.bytes().begin() + 16 + 16 * i);
        // The strict comparison refuses equal neighbours too. Tags sort by byte value, so OS/2
        // comes before the lower-case ones.
        EXPECT_LT(previous, tag) << "table records not sorted";
        previous = tag;
    }
    for (const auto& [tag, t] : f.tables()) {
        EXPECT_EQ(t.offset % 4, 0u) << tag;
        EXPECT_LE(static_cast<size_t>(t.offset) + t.length, f.bytes().size()) << tag;
        // The checksum of head is defined with its adjustment field (bytes 8 to 11) taken as zero,
        // so that field is cleared in a copy. The whole-file sum below needs the real field and
        // uses the untouched bytes.
        std::vector<uint8_t> copy = f.bytes();
        if (tag == "head")
            for (int k = 8; k < 12; ++k) copy[t.offset + k] = 0;
        EXPECT_EQ(Sfnt::sum(copy, t.offset, t.length), t.checksum) << tag;
    }
    EXPECT_EQ(f.bytes().size() % 4, 0u);
    EXPECT_EQ(Sfnt::sum(f.bytes(), 0, f.bytes().size()), 0xB1B0AFBAu) << "head checksum adjustment is wrong";
    EXPECT_EQ(f.u32(f.at("head") + 12), 0x5F0F3CF5u);
}

TEST_P(FontFileTest, MetricsDescribeTheDesignGrid) {
    const Sfnt& f = *font_;
    const size_t head = f.at("head"), hhea = f.at("hhea"), os2 = f.at("OS/2");
    EXPECT_EQ(f.u16(head + 18), static_cast<unsigned>(kUnitsPerEm));
    EXPECT_EQ(f.i16(hhea + 4), 10 * kUnitsPerPixel);  // ascender
    EXPECT_EQ(f.i16(hhea + 6), -2 * kUnitsPerPixel);  // descender
    EXPECT_EQ(f.i16(hhea + 8), 1 * kUnitsPerPixel);   // line gap
    EXPECT_EQ(f.i16(os2 + 68), f.i16(hhea + 4));      // typographic ascender
    EXPECT_EQ(f.i16(os2 + 70), f.i16(hhea + 6));
    EXPECT_GE(static_cast<int>(f.u16(os2 + 74)), f.i16(head + 42)) << "usWinAscent below the tallest glyph";
    // usWinDescent is a positive distance below the baseline while the lowest y in head is
    // negative, hence the minus: a lowest y of -200 asks for at least 200.
    EXPECT_GE(static_cast<int>(f.u16(os2 + 76)), -f.i16(head + 38)) << "usWinDescent above the lowest glyph";
    EXPECT_LE(f.i16(head + 42), f.i16(hhea + 4)) << "a glyph rises above the ascender";
    EXPECT_GE(f.i16(head + 38), f.i16(hhea + 6)) << "a glyph drops below the descender";
    const unsigned glyphs = f.numGlyphs();
    // One full metric record for each glyph. The loop below steps through hmtx by 4 bytes per
    // glyph, which would misread a table that shortens the records of trailing glyphs, so this one
    // is fatal.
    ASSERT_EQ(f.u16(hhea + 34), glyphs);
    EXPECT_EQ(f.tables().at("hmtx").length, 4 * glyphs);
    EXPECT_EQ(f.tables().at("loca").length, (f.longLoca() ? 4 : 2) * (glyphs + 1));
    for (unsigned g = 0; g < glyphs; ++g) {
        const int advance = static_cast<int>(f.u16(f.at("hmtx") + 4 * g));
        EXPECT_EQ(advance % kUnitsPerPixel, 0) << "glyph " << g;
        const Sfnt::Glyph gl = f.glyph(g);
        // Glyphs without contours have no leftmost point to compare the side bearing with.
        if (!gl.contours.empty()) {
            EXPECT_EQ(f.i16(f.at("hmtx") + 4 * g + 2), gl.xMin) << "lsb of glyph " << g;
        }
    }
}

TEST_P(FontFileTest, NamesAreOurOwn) {
    const auto names = font_->names();
    EXPECT_EQ(names.at(1 * 10 + 3), GetParam().family);
    EXPECT_EQ(names.at(2 * 10 + 3), "Regular");
    EXPECT_EQ(names.at(1 * 10 + 1), GetParam().family) << "the Macintosh record differs";
    // The PostScript name may not contain spaces, so "Brindle Pixel" must appear as
    // "BrindlePixel-Regular".
    std::string ps = GetParam().family;
    ps.erase(std::remove(ps.begin(), ps.end(), ' '), ps.end());
    EXPECT_EQ(names.at(6 * 10 + 3), ps + "-Regular");
    for (const auto& [id, s] : names) {
        std::string low = s;
        // The comparison ignores case. The cast to unsigned char is needed because tolower is
        // undefined for negative values other than EOF.
        for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(low.find("minecraft"), std::string::npos) << "name " << id / 10 << ": " << s;
    }
}

// Every outline is a set of closed polygons on the pixel grid: on-curve points only, edges
// alternately horizontal and vertical (no point in the middle of a straight edge), outer
// contours clockwise, so the summed area is negative and each glyph's box is its points' box.
TEST_P(FontFileTest, OutlinesArePixelPolygons) {
    const Sfnt& f = *font_;
    int withInk = 0;
    for (unsigned g = 0; g < f.numGlyphs(); ++g) {
        const Sfnt::Glyph gl = f.glyph(g);
        if (gl.contours.empty()) continue;
        ++withInk;
        long long area = 0;
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
        for (const auto& c : gl.contours) {
            // A closed path of alternating horizontal and vertical edges has an even number of
            // corners, and at least four.
            ASSERT_GE(c.size(), 4u) << "glyph " << g;
            ASSERT_EQ(c.size() % 2, 0u) << "glyph " << g;
            long long a = 0;
            for (size_t i = 0; i < c.size(); ++i) {
                const auto& p = c[i];
                const auto& q = c[(i + 1) % c.size()];
                const auto& r = c[(i + 2) % c.size()];
                ASSERT_TRUE(p.on) << "glyph " << g;
                ASSERT_EQ(p.x % kUnitsPerPixel, 0) << "glyph " << g;
                ASSERT_EQ(p.y % kUnitsPerPixel, 0) << "glyph " << g;
                const bool horizontal = p.y == q.y, vertical = p.x == q.x;
                // Exactly one of the two must hold: both would be an edge of no length, neither a
                // slanted one. The next line asks that the following edge run the other way, which
                // rules out needless points on a straight line.
                ASSERT_NE(horizontal, vertical) << "glyph " << g << ": edge not on the grid or of no length";
                ASSERT_NE(horizontal, q.y == r.y) << "glyph " << g << ": a point in the middle of a straight edge";
                // The shoelace sum, twice the signed area with y upwards. One pixel drawn
                // clockwise as (0,0), (0,100), (100,100), (100,0) gives -20000.
                a += static_cast<long long>(p.x) * q.y - static_cast<long long>(q.x) * p.y;
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            EXPECT_NE(a, 0) << "glyph " << g;
            area += a;
        }
        // Holes add positive area, so the sign is tested on the glyph's sum; a single contour may
        // have either sign but not zero.
        EXPECT_LT(area, 0) << "glyph " << g << " is wound counter-clockwise";
        EXPECT_EQ(gl.xMin, x0) << "glyph " << g;
        EXPECT_EQ(gl.xMax, x1) << "glyph " << g;
        EXPECT_EQ(gl.yMin, y0) << "glyph " << g;
        EXPECT_EQ(gl.yMax, y1) << "glyph " << g;
    }
    // Glyphs without contours are skipped above, so without this a font of blank glyphs would
    // pass.
    EXPECT_GT(withInk, 300);
    // The BMP through format 4 (Unicode and Windows platforms), everything through format 12.
    std::map<std::pair<unsigned, unsigned>, unsigned> formats;
    const size_t cmap = f.at("cmap");
    for (unsigned i = 0, n = f.u16(cmap + 2); i < n; ++i)
        formats[{f.u16(cmap + 4 + 8 * i), f.u16(cmap + 6 + 8 * i)}] = f.u16(cmap + f.u32(cmap + 8 + 8 * i));
    const std::map<std::pair<unsigned, unsigned>, unsigned> expected = {
        {{0, 3}, 4}, {{0, 4}, 12}, {{3, 1}, 4}, {{3, 10}, 12}};
    // Maps are compared whole, so an additional subtable fails as well as a missing one.
    EXPECT_EQ(formats, expected);
    EXPECT_EQ(f.glyphOf(U'\uE000'), 0u) << "a private-use code point is mapped";
    EXPECT_NE(f.glyphOf(U'A'), 0u);
}

// Holes run the other way round: a glyph's area equals its ink exactly (no hole filled, no hole
// doubled), counting the ink that SDL2_ttf draws at the design size.
TEST_P(FontFileTest, AreaOfEachGlyphIsItsInk) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* ttf = TTF_OpenFont(path_.c_str(), 10);
    ASSERT_TRUE(ttf) << TTF_GetError();
    for (char32_t cp : {U'O', U'o', U'B', U'8', U'@', U'%', U'A', U'g', U'\u00C6', U'\u00F8', U'\u0398', U'\u0424',
                        U'\u271F', U'\u26E7', U'\u2729', U'\u00E5', U'\u0150'}) {
        const unsigned gid = font_->glyphOf(cp);
        ASSERT_NE(gid, 0u) << "U+" << std::hex << static_cast<unsigned>(cp);
        long long area = 0;
        // All contours are summed with their signs, so a hole wound the opposite way takes its
        // area off the outer contour.
        for (const auto& c : font_->glyph(gid).contours)
            for (size_t i = 0; i < c.size(); ++i) {
                const auto& p = c[i];
                const auto& q = c[(i + 1) % c.size()];
                area += static_cast<long long>(p.x) * q.y - static_cast<long long>(q.x) * p.y;
            }
        SDL_Surface* s = TTF_RenderGlyph32_Blended(ttf, cp, SDL_Color{255, 255, 255, 255});
        ASSERT_TRUE(s);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        long long ink = 0;
        // Rows are stepped by pitch, since they may be wider than w pixels. The top byte in
        // ARGB8888 is alpha, and only fully opaque pixels count, so an edge that falls off the
        // pixel grid lowers the ink and shows up as a difference.
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                ink += (reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x] >> 24) == 255;
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
        // The shoelace sum is twice the area and negative for ink, and a pixel is 100 by 100
        // units: 3 pixels of ink need an area sum of -60000.
        EXPECT_EQ(-area, 2 * ink * kUnitsPerPixel * kUnitsPerPixel) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    TTF_CloseFont(ttf);
    TTF_Quit();
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFileTest, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FontFile>& i) { return std::string(i.param.name); });

// ---- The generator -------------------------------------------------------------------------------

struct Outcome {
    // Stays -1 when the command cannot be started or does not exit normally, which matches none of
    // the exit codes the tests expect.
    int status = -1;
    std::string output;
};

// Single quotes keep spaces and shell characters in a path from being interpreted, since popen
// hands the command to a shell.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

fs::path fontgenPath() { return fs::path(BRINDLEMOOR_BUILD_DIR) / "fontgen"; }

Outcome runFontgen(const std::string& args) {
    Outcome r;
    // popen reads standard output only, so the error stream is merged into it for the tests that
    // search the messages. args goes in unquoted because it may hold several words; callers quote
    // the paths in it.
    const std::string cmd = quoted(fontgenPath().string()) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int st = pclose(p);
    // pclose gives a wait status, not an exit code, so it has to be unpacked first.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class FontgenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves dir_ empty, which TearDown checks before it removes anything.
        if (!fs::exists(fontgenPath())) GTEST_SKIP() << "no fontgen at " << fontgenPath();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run at the same time apart. A parameterised
        // test has a slash in its name, so its directory is nested and create_directories is
        // needed.
        dir_ = fs::temp_directory_path() /
               ("brindlemoor-fontgen-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a failed cleanup cannot fail a test.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    // Replaces the file if it exists, which the broken-source cases depend on. The temporary
    // stream closes at the end of the statement, so the text is on disk before fontgen starts.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    fs::path dir_;
};

TEST_F(FontgenTest, RebuildsTheFontsByteForByte) {
    const Outcome r = runFontgen("--src " + quoted(std::string(BRINDLEMOOR_SOURCE_DIR) + "/assets/fonts") + " --out " +
                             quoted((dir_ / "out").string()));
    ASSERT_EQ(r.status, 0) << r.output;
    for (const auto& f : kFiles) {
        const auto fresh = readBytes(dir_ / "out" / f.file);
        const auto built = readBytes(fs::path(buildDir()) / "fonts" / f.file);
        // Two unreadable files would both be empty and compare equal, so emptiness is ruled out
        // first.
        ASSERT_FALSE(fresh.empty()) << f.file;
        EXPECT_TRUE(fresh == built) << f.file << " differs from a second run (or the build is stale)";
    }
}

// A small valid source tree; each case below breaks one file of it.
const char* const kSettings =
    "family Test Pixel\nfile test.ttf\nem 10\nascent 10\ndescent 2\ncapheight 7\nxheight 5\n";
// The widths matter to TabularWidthsDiffer: A is 3 pixels wide and advances 4, a is 4 wide and
// advances 5. The space has no rows and so needs its width stated.
const char* const kGlyphs =
    "U+0041 A\n.#.\n#.#\n###\n#.#\n#.#\n#.#\n#.#\n\nU+0061 a\n.##.\n#..#\n.###\n\nU+0020 width=3\n";
const char* const kMarks = "@acute dx=1\n.#\n#.\n";
const char* const kCompose = "Á A acute\nА A\n";

// The text takes the place of the whole file in the small valid tree and is not added to it; the
// other three files stay as they are.
struct BrokenSource {
    const char* name;
    const char* file;  // relative to the source root
    const char* text;
    const char* message;  // expected in the output, with the file and line
};
const BrokenSource kBroken[] = {
    {"RaggedRows", "t/a.glyphs", "U+0041 A\n.#.\n#.#\n####\n", "t/a.glyphs:4: row is 4 pixels wide"},
    {"RowWithoutHeader", "t/a.glyphs", "// x\n.#.\n", "t/a.glyphs:2: pixel row without a header"},
    {"CharacterDoesNotMatchCodePoint", "t/a.glyphs", "U+0041 B\n#\n", "t/a.glyphs:1: the character \"B\" is U+0042"},
    {"UnknownGlyphOption", "t/a.glyphs", "U+0041 A lift=2\n#\n", "t/a.glyphs:1: a glyph has no option \"lift\""},
    {"DrawnTwice", "t/a.glyphs", "U+0041 A\n#\n\nU+0041 A\n##\n", "t/a.glyphs:4: U+0041 is drawn twice"},
    {"AboveTheAscent", "t/a.glyphs", "U+0041 A rise=9\n#\n#\n", "t/a.glyphs:1: U+0041 in t reaches rows 9..10"},
    {"BelowTheDescent", "t/a.glyphs", "U+0041 A rise=-3\n#\n", "outside the ascent 10 and descent 2"},
    {"EmptyWithoutWidth", "t/a.glyphs", "U+0020\n", "t/a.glyphs:1: an empty glyph needs width=N"},
    {"UnknownMark", "compose.txt", "Á A grave\n", "compose.txt:1: there is no mark @grave"},
    {"MissingBase", "compose.txt", "\n# ok\nЖ Q\n", "compose.txt:3: the base Q (U+0051) has no glyph in t"},
    {"CompositionLoop", "compose.txt", "Á É acute\nÉ Á acute\n", "goes round in a circle"},
    {"BadComposeOption", "compose.txt", "Á A acute dz=1\n", "compose.txt:1: a composition has no option \"dz\""},
    {"MarkWithoutInk", "marks.glyphs", "@acute\n..\n", "marks.glyphs:1: mark @acute has no ink"},
    {"BadMarkPlace", "marks.glyphs", "@acute place=atop\n#\n", "marks.glyphs:1: place=atop is not above"},
    {"GlyphInSharedFile", "marks.glyphs", "U+0042 B\n#\n", "shared files hold marks only"},
    {"UnknownSetting", "t/font.txt", "family T\nfile t.ttf\ncolour red\n", "t/font.txt:3: unknown setting \"colour\""},
    {"NotANumber", "t/font.txt", "family T\nfile t.ttf\nem ten\n", "t/font.txt:3: \"em\" wants a whole number"},
    {"NoFamily", "t/font.txt", "file t.ttf\n", "t/font.txt: no \"family\" line"},
    {"InheritsNothing", "t/font.txt", "family T\nfile t.ttf\ninherit nowhere\n", "which is no font folder"},
    {"TabularWidthsDiffer", "t/font.txt", "family T\nfile t.ttf\nascent 10\ntabular Aa\n", "tabular character a advances 5, the others 4"},
};

void PrintTo(const BrokenSource& b, std::ostream* os) { *os << b.name; }

class FontgenBroken : public FontgenTest, public ::testing::WithParamInterface<BrokenSource> {};

// The control for the broken cases: it shows that the unchanged tree builds, so that their
// failures come from the one file they replace.
TEST_F(FontgenTest, TheSmallSourceTreeBuilds) {
    write("t/font.txt", kSettings);
    write("t/a.glyphs", kGlyphs);
    write("marks.glyphs", kMarks);
    write("compose.txt", kCompose);
    const Outcome r = runFontgen("--src " + quoted(dir_.string()) + " --out " + quoted((dir_ / "out").string()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_GT(fs::file_size(dir_ / "out" / "test.ttf"), 500u);
}

TEST_P(FontgenBroken, NamesTheFileAndLine) {
    write("t/font.txt", kSettings);
    write("t/a.glyphs", kGlyphs);
    write("marks.glyphs", kMarks);
    write("compose.txt", kCompose);
    // Must come after the four valid files, or the valid version would overwrite the broken one.
    write(GetParam().file, GetParam().text);
    const Outcome r = runFontgen("--src " + quoted(dir_.string()) + " --out " + quoted((dir_ / "out").string()));
    // Exit code 1 stands for faulty sources; a faulty command line gives 2, as FontgenCommand
    // checks.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "test.ttf")) << "a font was written from broken sources";
}

INSTANTIATE_TEST_SUITE_P(Sources, FontgenBroken, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenSource>& i) { return std::string(i.param.name); });

struct BadCommand {
    const char* name;
    const char* args;
    const char* message;
};
// The paths x and y only fill the argument slots; what each case expects is a complaint about the
// command line, together with the usage text.
const BadCommand kBadCommands[] = {
    {"NoSource", "--out x", "--src is required"},
    {"NothingToDo", "--src x", "nothing to do"},
    {"UnknownOption", "--src x --out y --colour", "unknown option --colour"},
    {"ScaleOutOfRange", "--src x --specimen y.png --scale 0", "--scale wants a whole number"},
    {"BadRange", "--src x --specimen y.png --range A-B", "--range wants U+XXXX-U+YYYY"},
};

void PrintTo(const BadCommand& b, std::ostream* os) { *os << b.name; }

class FontgenCommand : public FontgenTest, public ::testing::WithParamInterface<BadCommand> {};

TEST_P(FontgenCommand, ExitsWithUsage) {
    const Outcome r = runFontgen(GetParam().args);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Commands, FontgenCommand, ::testing::ValuesIn(kBadCommands),
                         [](const ::testing::TestParamInfo<BadCommand>& i) { return std::string(i.param.name); });

TEST_F(FontgenTest, DrawsASpecimenSheet) {
    // No --out is given: a specimen alone is enough work for fontgen, where --src by itself is
    // refused with "nothing to do".
    const Outcome r = runFontgen("--src " + quoted(std::string(BRINDLEMOOR_SOURCE_DIR) + "/assets/fonts") +
                             " --specimen " + quoted((dir_ / "sheet.png").string()) + " --only gothic");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto png = readBytes(dir_ / "sheet.png");
    ASSERT_GT(png.size(), 8u);
    // A PNG starts with a byte that is not ASCII, followed by the letters PNG, so the comparison
    // begins at byte 1. The size check before it keeps the range inside the data.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

}  // namespace
