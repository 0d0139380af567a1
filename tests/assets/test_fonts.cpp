// Our three pixel fonts as the game sees them: opened with SDL2_ttf, every letter of the Latin,
// Greek and Cyrillic languages present, pixel-exact at multiples of the design size, sane metrics.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string resourceDir() {
    // A variable that is set but empty counts as unset, so the build directory is used then.
    if (const char* env = std::getenv("BRINDLEMOOR_RESOURCES"); env && *env) return env;
    return BRINDLEMOOR_BUILD_DIR;
}

struct FontCase {
    // It becomes part of a gtest test name, so keep it unique and to letters, digits and
    // underscores.
    const char* name;  // for test names
    const char* file;
    const char* family;
};
// The order matters: kRelations picks fonts by their index here, and FontRelation takes entry 0 as
// the one to compare with.
const FontCase kFonts[] = {
    {"Pixel", "brindle-pixel.ttf", "Brindle Pixel"},
    {"Timer", "brindle-timer.ttf", "Brindle Timer"},
    {"Gothic", "brindle-gothic.ttf", "Brindle Gothic"},
};

// The design: 10 pixels per em, ascent 10, descent 2, line gap 1.
constexpr int kEm = 10, kAscent = 10, kDescent = 2, kLineGap = 1;

std::string fontPath(const FontCase& f) { return resourceDir() + "/fonts/" + f.file; }

// Decodes UTF-8 by hand: the lead byte tells how many continuation bytes follow, and each of those
// adds six bits. For é, the bytes C3 A9 give n = 1 and (0x03 << 6) | 0x29 = 0xE9. The input must
// be well formed and complete, because malformed bytes are not detected.
std::u32string utf32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// Pads to at least four digits and grows beyond that, so A gives U+0041 and a ghost gives U+1F47B.
std::string hex(char32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(c));
    return b;
}

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontCloser>;
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Starts SDL_ttf before a test and shuts it down afterwards. The assertion in SetUp is fatal, so
// gtest skips the test body when the library cannot start.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    // By now the test body has returned and its Font locals are closed. A font kept beyond the
    // body would be closed after the library has quit, which SDL_ttf does not allow.
    void TearDown() override { TTF_Quit(); }

    static Font open(const FontCase& f, int size) {
        // A fatal assertion cannot be used in a function that returns a value, so a failed open is
        // recorded and the empty handle is returned; a test needs its own ASSERT_TRUE to stop
        // there.
        Font font(TTF_OpenFont(fontPath(f).c_str(), size));
        EXPECT_TRUE(font) << fontPath(f) << " at " << size << ": " << TTF_GetError();
        return font;
    }
};

// The alpha channel of a rendered text, row by row.
struct Alpha {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    // There is no range check, so x and y must lie inside w and h; tests that compare two pictures
    // assert their sizes first.
    uint8_t at(int x, int y) const { return a[static_cast<size_t>(y * w + x)]; }
};

// Draws in white with blending, so the alpha byte alone tells the coverage: 0 is background, 255
// is full ink and anything between is grey. When SDL_ttf cannot render the text, the result keeps
// w at 0, which callers can test for.
Alpha render(TTF_Font* font, const std::string& text) {
    Alpha out;
    Surface s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) return out;
    // ARGB8888 keeps alpha in the top byte of each 32-bit value, so the shift by 24 below works on
    // either byte order.
    Surface argb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    out.w = argb->w;
    out.h = argb->h;
    SDL_LockSurface(argb.get());
    for (int y = 0; y < out.h; ++y) {
        // Pitch counts bytes, so the row's address is worked out on a byte pointer before it is
        // read as 32-bit pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < out.w; ++x) out.a.push_back(static_cast<uint8_t>(row[x] >> 24));
    }
    SDL_UnlockSurface(argb.get());
    return out;
}

// ---- Coverage ------------------------------------------------------------------------------------

struct Language {
    const char* name;
    // Also feeds LettersHaveInkAndAdvanceAndStayInsideTheLine, where each code point above the
    // plain space must have ink; a blank such as U+00A0 would fail there.
    const char* letters;   // the alphabet (both cases) and the signs its texts use
    // Drawn as a single line, and its characters must have glyphs too, including punctuation that
    // the alphabet leaves out.
    const char* sentence;  // a sample line
};

// A new row adds one case per font to both coverage tests. Its name ends up in the test name, so
// it must be unique and hold no spaces or accents.
const Language kLanguages[] = {
    {"Azerbaijani", "AaBbCcÇçDdEeƏəFfGgĞğHhXxIıİiJjKkQqLlMmNnOoÖöPpRrSsŞşTtUuÜüVvYyZz",
     "Zəfər, jaketini də papağını da götür, bu axşam hava çox soyuq olacaq."},
    {"Czech", "AÁBCČDĎEÉĚFGHIÍJKLMNŇOÓPQRŘSŠTŤUÚŮVWXYÝZŽaábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzž„“",
     "„Příliš žluťoučký kůň úpěl ďábelské ódy,“ řekl Ťopka."},
    {"German", "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜabcdefghijklmnopqrstuvwxyzäöüß„“‚‘",
     "„Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.“"},
    {"English", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz“”‘’",
     "“The quick brown fox jumps over the lazy dog!” she said—twice… (it’s 50% true)."},
    {"Spanish", "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚÜabcdefghijklmnñopqrstuvwxyzáéíóúü¿¡«»",
     "¿Por qué no? ¡El veloz murciélago hindú comía feliz cardillo y kiwi! «Sí», dijo Ñoño."},
    {"French", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸabcdefghijklmnopqrstuvwxyzàâæçéèêëîïôœùûüÿ«»",
     "« Voix ambiguë d’un cœur qui, au zéphyr, préfère les jattes de kiwis. » — Ça, c’est l’Œuvre !"},
    {"Greek", "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώΆΈΉΊΌΎΏϊϋΪΫΐΰ;·«»",
     "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία; «Ναι!» — Ϊ, Ϋ, ΐ, ΰ."},
    {"Hungarian", "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÖŐÚÜŰabcdefghijklmnopqrstuvwxyzáéíóöőúüű„”»«",
     "„Árvíztűrő tükörfúrógép” – mondta Ödön és Ősz Űrsula."},
    {"Indonesian", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
     "Muharjo seorang xenofobia universal yang takut pada warga jazirah, contohnya Qatar."},
    {"Italian", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÉÌÍÎÒÓÙÚabcdefghijklmnopqrstuvwxyzàèéìíîòóùú«»",
     "Quel vituperabile xenofobo zelante assaggia il whisky ed esclama: «Alleluja! Perché è così?»"},
    {"Polish", "AĄBCĆDEĘFGHIJKLŁMNŃOÓPRSŚTUWYZŹŻaąbcćdeęfghijklłmnńoóprsśtuwyzźż„”",
     "„Pchnąć w tę łódź jeża lub ośm skrzyń fig” — Zażółć gęślą jaźń."},
    {"Portuguese", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÇÉÊÍÓÔÕÚÜabcdefghijklmnopqrstuvwxyzàáâãçéêíóôõúü«»",
     "À noite, vovô Kowalsky vê o ímã cair no pé do pinguim queixoso e vovó põe açúcar no chá."},
    {"Russian", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя«»„“№",
     "Съешь же ещё этих мягких французских булок, да выпей чаю. «Ёлка» №1 — тут!"},
    {"Tagalog", "ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz",
     "Ang bawat isa ay may karapatan sa edukasyon; sabi ni Señor Ñino: “Oo, ngayon na!”"},
    {"Turkish", "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZabcçdefgğhıijklmnoöprsştuüvyz",
     "Pijamalı hasta yağız şoföre çabucak güvendi. İstanbul’da ılık bir gün."},
    {"Ukrainian", "АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯабвгґдеєжзиіїйклмнопрстуфхцчшщьюя’«»",
     "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів! «Ґанок» і «Єва»."},
    {"Signs", " !\"#$%&'()*+,-./0123456789:;<=>?@[\\]^_`{|}~¡¢£¤¥¦§¨©ª«¬®¯°±²³´µ¶·¸¹º»¼½¾¿×÷–—‘’‚“”„…•†‡‰‹›€™←↑→↓−",
     "✟ Memento mori ✟ … ⛧ ✩ ★ ♥ ♪ — 12:45, 99% (x×y÷z) ±3°"},
};

// Points into kFonts and kLanguages, which live as long as the program, so copies of a case stay
// valid.
struct CoverageCase {
    const FontCase* font;
    const Language* language;
};

// Pairs each font with each row: 3 fonts and 17 rows give 51 cases, and each case runs both
// FontCoverage tests.
std::vector<CoverageCase> coverageCases() {
    std::vector<CoverageCase> out;
    for (const auto& f : kFonts)
        for (const auto& l : kLanguages) out.push_back({&f, &l});
    return out;
}

// gtest finds this function through the argument's type, so a failure names the font and language
// instead of dumping the struct's bytes.
void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.font->family << " / " << c.language->name; }

class FontCoverage : public FontTest, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(FontCoverage, EveryCharacterOfTheLanguageHasAGlyph) {
    const CoverageCase& c = GetParam();
    Font font = open(*c.font, 20);
    ASSERT_TRUE(font);
    std::string missing;
    // Collects the missing code points instead of stopping at the first, so one run shows the
    // whole gap, such as " U+018F U+0259". A character found in both the letters and the sentence
    // is listed again.
    for (char32_t cp : utf32(std::string(c.language->letters) + c.language->sentence))
        if (!TTF_GlyphIsProvided32(font.get(), cp)) missing += " " + hex(cp);
    EXPECT_EQ(missing, "") << c.font->family << " lacks these for " << c.language->name;
}

TEST_P(FontCoverage, SampleSentenceRendersInsideTheLine) {
    const CoverageCase& c = GetParam();
    Font font = open(*c.font, 2 * kEm);
    ASSERT_TRUE(font);
    Alpha a = render(font.get(), c.language->sentence);
    ASSERT_GT(a.w, 0) << TTF_GetError();
    // At size 20 a design pixel is 2 picture pixels, so the line must be 2 * (10 + 2) = 24 high.
    EXPECT_EQ(a.h, 2 * (kAscent + kDescent)) << "a glyph reaches outside the ascent or descent";
    // A surface of the right size could still be blank, so some ink is required as well.
    int ink = 0;
    for (uint8_t v : a.a) ink += v != 0;
    EXPECT_GT(ink, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, FontCoverage, ::testing::ValuesIn(coverageCases()),
                         [](const ::testing::TestParamInfo<CoverageCase>& i) {
                             // Gives names such as Pixel_Azerbaijani, which can be used to filter
                             // a run down to one font or language.
                             return std::string(i.param.font->name) + "_" + i.param.language->name;
                         });

// ---- Opening, metrics, pixel exactness -----------------------------------------------------------

void PrintTo(const FontCase& f, std::ostream* os) { *os << f.family; }

// The parameter is one entry of kFonts, so each TEST_P on this fixture runs once per font.
class EachFont : public FontTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(EachFont, OpensAtTheSizesTheGameUsesWithItsOwnName) {
    for (int size : {8, 10, 12, 16, 20, 30, 50, 60}) {
        Font f = open(GetParam(), size);
        ASSERT_TRUE(f);
        EXPECT_STREQ(TTF_FontFaceFamilyName(f.get()), GetParam().family);
        EXPECT_STREQ(TTF_FontFaceStyleName(f.get()), "Regular");
        EXPECT_GT(TTF_FontAscent(f.get()), 0) << size;
        // SDL_ttf gives the descent as an offset from the baseline, so a depth below it is
        // negative.
        EXPECT_LT(TTF_FontDescent(f.get()), 0) << size;
        EXPECT_GE(TTF_FontLineSkip(f.get()), TTF_FontHeight(f.get())) << size;
        EXPECT_FALSE(TTF_FontFaceIsFixedWidth(f.get()));
    }
}

// With k = 3 the size is 30, and the expected values are ascent 30, descent -6, height 36 and line
// skip 39. The line gap counts in the skip but not in the height.
TEST_P(EachFont, LineMetricsAreWholeDesignPixelsAtMultiplesOfTheEm) {
    for (int k = 1; k <= 6; ++k) {
        Font f = open(GetParam(), k * kEm);
        ASSERT_TRUE(f);
        EXPECT_EQ(TTF_FontAscent(f.get()), k * kAscent) << "size " << k * kEm;
        EXPECT_EQ(TTF_FontDescent(f.get()), -k * kDescent) << "size " << k * kEm;
        EXPECT_EQ(TTF_FontHeight(f.get()), k * (kAscent + kDescent)) << "size " << k * kEm;
        EXPECT_EQ(TTF_FontLineSkip(f.get()), k * (kAscent + kDescent + kLineGap)) << "size " << k * kEm;
    }
}

// At size 10·k every design pixel is a k × k block of full ink, and the text drawn at 1x scaled
// up by k is exactly the text drawn at size 10·k.
TEST_P(EachFont, RenderingIsPixelExactAtWholeMultiples) {
    // Mixes accented Latin, Cyrillic, Greek, symbols and descenders, so that the scaling is
    // checked on many kinds of shape.
    const std::string text = "Hamburg 0123: Memento mori! ÁŽőя Ωß ✟⛧✩ gjy";
    Font base = open(GetParam(), kEm);
    ASSERT_TRUE(base);
    const Alpha one = render(base.get(), text);
    ASSERT_GT(one.w, 0) << TTF_GetError();
    // The 1x picture is the reference for the sizes below, so it must itself be pure ink or
    // background first.
    for (uint8_t v : one.a) ASSERT_TRUE(v == 0 || v == 255) << "grey pixel at the design size";
    for (int k : {2, 3, 5}) {
        Font f = open(GetParam(), k * kEm);
        ASSERT_TRUE(f);
        const Alpha big = render(f.get(), text);
        // Both size checks are fatal because the loop below divides big's coordinates by k to
        // index the 1x picture; a larger picture would lead outside it.
        ASSERT_EQ(big.w, one.w * k) << "size " << k * kEm;
        ASSERT_EQ(big.h, one.h * k) << "size " << k * kEm;
        int wrong = 0;
        // Integer division maps each block to its design pixel: with k = 3, columns 6 to 8 are all
        // compared with column 2.
        for (int y = 0; y < big.h; ++y)
            for (int x = 0; x < big.w; ++x) wrong += big.at(x, y) != one.at(x / k, y / k);
        EXPECT_EQ(wrong, 0) << "pixels that are not the 1x design scaled by " << k;
    }
}

// Runs of inked columns (or rows) along the text: what grid fitting must keep at any size.
int inkRuns(const Alpha& a, bool columns) {
    // With columns set, i walks across the width and j looks down each column; otherwise the two
    // swap. A run starts where an inked line follows a blank one, so blank, ink, ink, blank, ink
    // counts 2. Ink in the very first line counts too, since before starts out false.
    int runs = 0;
    bool before = false;
    for (int i = 0; i < (columns ? a.w : a.h); ++i) {
        bool ink = false;
        for (int j = 0; j < (columns ? a.h : a.w) && !ink; ++j) ink = (columns ? a.at(i, j) : a.at(j, i)) != 0;
        runs += ink && !before;
        before = ink;
    }
    return runs;
}

// Between the exact sizes the glyph programs round every point to the pixel grid: no grey, and
// no stroke or gap of one design pixel vanishes or merges, from the design size up.
TEST_P(EachFont, CrispAtAnySizeFromTheDesignSizeUp) {
    // Narrow letters, punctuation and repeated m and w make many separate columns, so a lost
    // stroke or a closed gap changes the count.
    const std::string text = "Hi! il.:|,;' mm ww Memento 1:07";
    Font base = open(GetParam(), kEm);
    ASSERT_TRUE(base);
    const Alpha one = render(base.get(), text);
    ASSERT_GT(one.w, 0);
    for (int size : {11, 12, 13, 14, 16, 18, 27, 36}) {
        Font f = open(GetParam(), size);
        ASSERT_TRUE(f);
        const Alpha a = render(f.get(), text);
        ASSERT_GT(a.w, 0) << size;
        int grey = 0;
        for (uint8_t v : a.a) grey += v != 0 && v != 255;
        EXPECT_EQ(grey, 0) << "grey pixels at size " << size;
        // These sizes are not whole multiples of the design size, so pixels cannot be matched one
        // to one as in the exact test. Counting runs allows a stroke to be one pixel wide in one
        // place and two in another, as long as it stays a single stroke.
        EXPECT_EQ(inkRuns(a, true), inkRuns(one, true)) << "columns at size " << size;
        EXPECT_EQ(inkRuns(a, false), inkRuns(one, false)) << "rows at size " << size;
    }
}

TEST_P(EachFont, LettersHaveInkAndAdvanceAndStayInsideTheLine) {
    Font f = open(GetParam(), 2 * kEm);
    ASSERT_TRUE(f);
    // A set, because the alphabets share many letters and each needs measuring only once. The
    // plain space is left out below as it has no ink.
    std::set<char32_t> letters;
    for (const auto& l : kLanguages)
        for (char32_t cp : utf32(l.letters))
            if (cp > ' ') letters.insert(cp);
    const int ascent = TTF_FontAscent(f.get()), descent = TTF_FontDescent(f.get());
    for (char32_t cp : letters) {
        int minx, maxx, miny, maxy, advance;
        // SDL_ttf measures miny and maxy upwards from the baseline and minx and maxx from the pen
        // position, so they can be compared directly with the ascent, the negative descent and the
        // advance.
        ASSERT_EQ(TTF_GlyphMetrics32(f.get(), cp, &minx, &maxx, &miny, &maxy, &advance), 0) << hex(cp);
        EXPECT_GT(advance, 0) << hex(cp);
        // A design pixel is 2 picture pixels at this size, so an odd advance would mean half a
        // design pixel.
        EXPECT_EQ(advance % 2, 0) << hex(cp) << ": advance is not whole design pixels";
        EXPECT_LT(minx, maxx) << hex(cp) << " has no ink";
        EXPECT_LE(maxy, ascent) << hex(cp) << " rises above the ascent";
        EXPECT_GE(miny, descent) << hex(cp) << " drops below the descent";
        EXPECT_LE(maxx, advance) << hex(cp) << " spills into the next letter";
        // Ink may start up to two design pixels, 4 picture pixels here, left of the pen. On the
        // right no overhang is allowed.
        EXPECT_GE(minx, -2 * 2) << hex(cp) << " hangs too far left";
    }
}

TEST_P(EachFont, SpacesAdvanceWithoutInk) {
    Font f = open(GetParam(), 2 * kEm);
    ASSERT_TRUE(f);
    struct Space {
        char32_t cp;
        int designAdvance;
    };
    // Widths in design pixels for the plain, no-break, figure and thin space. At size 20 they
    // double, to 8, 8, 12 and 4. The figure space is as wide as a digit by definition, so a change
    // to the digits' advance concerns it too.
    for (Space s : {Space{U' ', 4}, Space{U'\u00A0', 4}, Space{U'\u2007', 6}, Space{U'\u2009', 2}}) {
        int minx, maxx, miny, maxy, advance;
        ASSERT_EQ(TTF_GlyphMetrics32(f.get(), s.cp, &minx, &maxx, &miny, &maxy, &advance), 0) << hex(s.cp);
        EXPECT_EQ(advance, 2 * s.designAdvance) << hex(s.cp);
    }
    const Alpha a = render(f.get(), "   ");
    int ink = 0;
    for (uint8_t v : a.a) ink += v != 0;
    EXPECT_EQ(ink, 0);
}

TEST_P(EachFont, DigitsShareOneAdvanceAndLettersAreProportional) {
    Font f = open(GetParam(), 2 * kEm);
    ASSERT_TRUE(f);
    auto advance = [&](char32_t cp) {
        int minx, maxx, miny, maxy, adv = -1;
        TTF_GlyphMetrics32(f.get(), cp, &minx, &maxx, &miny, &maxy, &adv);
        return adv;
    };
    // With one advance for all ten digits, a changing number such as a countdown keeps its width.
    for (char32_t d = U'1'; d <= U'9'; ++d) EXPECT_EQ(advance(d), advance(U'0')) << hex(d);
    EXPECT_LT(advance(U'i'), advance(U'm'));
    EXPECT_LT(advance(U'l'), advance(U'W'));
}

TEST_P(EachFont, CombiningMarksTakeNoRoom) {
    Font f = open(GetParam(), 2 * kEm);
    ASSERT_TRUE(f);
    // A combining mark is drawn over the letter before it, so it must have ink and yet leave the
    // pen where it was.
    for (char32_t cp : {U'\u0300', U'\u0301', U'\u0308', U'\u030C'}) {
        int minx, maxx, miny, maxy, advance = -1;
        ASSERT_TRUE(TTF_GlyphIsProvided32(f.get(), cp)) << hex(cp);
        ASSERT_EQ(TTF_GlyphMetrics32(f.get(), cp, &minx, &maxx, &miny, &maxy, &advance), 0);
        EXPECT_EQ(advance, 0) << hex(cp);
        EXPECT_LT(minx, maxx) << hex(cp) << " has no ink";
    }
    // The language menu's Ukrainian name carries a combining acute.
    Font one = open(GetParam(), kEm);
    // The second string has one more code point, U+0301 after the ї. Equal widths show that the
    // mark adds nothing in a real line of text, beyond what its own metrics say.
    const Alpha plain = render(one.get(), "Україна"), marked = render(one.get(), "Украї\u0301на");
    EXPECT_EQ(marked.w, plain.w);
}

TEST_P(EachFont, PictographsBeyondTheBmpAreThere) {
    Font f = open(GetParam(), kEm);
    ASSERT_TRUE(f);
    // These code points lie above U+FFFF, so they need the SDL_ttf calls ending in 32; the ones
    // without it take 16-bit characters.
    for (char32_t cp : {U'\U0001F47B', U'\U0001F480', U'\U0001F987'}) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(f.get(), cp)) << hex(cp);
        int minx, maxx, miny, maxy, advance = 0;
        ASSERT_EQ(TTF_GlyphMetrics32(f.get(), cp, &minx, &maxx, &miny, &maxy, &advance), 0);
        // At the design size this is a full em, 10 pixels.
        EXPECT_EQ(advance, 10) << hex(cp);
    }
    // The counter-check: a code point without a glyph must be reported as absent, otherwise the
    // positive checks would prove nothing.
    EXPECT_FALSE(TTF_GlyphIsProvided32(f.get(), U'\U0001F600')) << "a pictograph we never drew";
}

INSTANTIATE_TEST_SUITE_P(Fonts, EachFont, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<FontCase>& i) { return std::string(i.param.name); });

// ---- How the three fonts relate ------------------------------------------------------------------

struct Relation {
    const char* name;
    // Must be a valid index, 0 to 2; with 0 the font would be compared with itself.
    int font;          // index into kFonts, compared with Brindle Pixel
    const char* text;
    bool same;         // drawn exactly as in Brindle Pixel?
};
// Rows with false cover glyphs a font draws for itself, rows with true those it shares with
// Brindle Pixel. Each text should stay within one of these groups, because a single own glyph
// makes the whole line differ.
const Relation kRelations[] = {
    {"TimerDigitsAreItsOwn", 1, "0123456789", false},
    {"TimerLettersComeFromPixel", 1, "High score! ÄŁőЖΩ", true},
    {"GothicLatinIsItsOwn", 2, "Memento mori", false},
    {"GothicAccentsAreComposedOnItsOwnLetters", 2, "ÁčěőŽ", false},
    {"GothicGreekComesFromPixel", 2, "Ελληνικά ΆΐΰΩ", true},
    {"GothicCyrillicComesFromPixel", 2, "Українська АаЖжЇї", true},
};

void PrintTo(const Relation& r, std::ostream* os) { *os << r.name; }

class FontRelation : public FontTest, public ::testing::WithParamInterface<Relation> {};

TEST_P(FontRelation, DrawnLikePixelOrNot) {
    // Both are opened at the design size, where one design pixel is one picture pixel and no
    // scaling can hide or add a difference.
    Font pixel = open(kFonts[0], kEm), other = open(kFonts[GetParam().font], kEm);
    ASSERT_TRUE(pixel && other);
    const Alpha a = render(pixel.get(), GetParam().text), b = render(other.get(), GetParam().text);
    ASSERT_GT(a.w, 0);
    // Width and height are compared as well as the alpha values, since the flat vector alone does
    // not tell the picture's shape. A row that expects false passes on any difference, so it does
    // not show that each of its letters differs.
    const bool same = a.w == b.w && a.h == b.h && a.a == b.a;
    EXPECT_EQ(same, GetParam().same) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontRelation, ::testing::ValuesIn(kRelations),
                         [](const ::testing::TestParamInfo<Relation>& i) { return std::string(i.param.name); });

}  // namespace
