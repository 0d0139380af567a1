// The close-ups (grown-up Timmy, Tony bound, Tommy in the pot, Anacleto peeking in the menu) are
// pixel art like the sprites: drawn on a coarse grid, in a few flat colours, with a dark outline;
// and Anacleto's close-up is the man of his character sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/assets/image_pixels.h"
#include "tools/imagegen/manifest.h"

namespace fs = std::filesystem;
using assetpixels::Pic;
using assetpixels::Px;
using assetpixels::manifest;

namespace {

fs::path sourceDir() { return BRINDLEMOOR_SOURCE_DIR; }
int luma(Px p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; }
uint32_t key(Px p) { return (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b; }

// "skin    d8c8b0": the colour after a key of a character description (0 when missing); for
// `wear NAME COLOUR`, key is "wear NAME".
uint32_t descriptionColour(const std::string& file, const std::string& what) {
    std::ifstream in(sourceDir() / "assets/img/characters" / file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string k, v;
        words >> k;
        if (k == "wear") {
            std::string item;
            words >> item;
            k += " " + item;
        }
        if (k != what) continue;
        words >> v;
        if (k == "hair" || k == "top") words >> v;  // after the style
        return static_cast<uint32_t>(std::stoul(v, nullptr, 16));
    }
    return 0;
}

}  // namespace

TEST(CloseUps, ArePixelArtOnTheirGridInFewFlatColoursOutlined) {
    struct Case {
        const char* name;
        int grid;  // the art pixel, in picture pixels
    } cases[] = {{"timmyFace", 2}, {"boundTony", 2}, {"anacletoStupid", 2}, {"tommystar", 1}};
    for (const Case& c : cases) {
        const imagegen::ManifestEntry* e = manifest().find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        for (int f = 1; f <= e->grid.count; ++f) {
            Pic p = assetpixels::loadFrame(c.name, f);
            ASSERT_GT(p.opaqueCount(), 0) << c.name << " frame " << f;
            int offGrid = 0, edges = 0, darkEdges = 0;
            std::set<uint32_t> colours;
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x) {
                    Px q = p.at(x, y);
                    if (q.a == 0) continue;
                    colours.insert(key(q));
                    if (x % c.grid || y % c.grid) offGrid += !(q == p.at(x - x % c.grid, y - y % c.grid));
                    bool edge = p.at(x - 1, y).a == 0 || p.at(x + 1, y).a == 0 || p.at(x, y - 1).a == 0 || p.at(x, y + 1).a == 0;
                    if (x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1) edge = false;  // cut by the frame
                    edges += edge;
                    darkEdges += edge && luma(q) < 100;
                }
            EXPECT_EQ(offGrid, 0) << c.name << " frame " << f << ": pixels off the " << c.grid << " x " << c.grid << " grid";
            EXPECT_LE(colours.size(), 64u) << c.name << " frame " << f << ": a smooth picture, not a few flat tones";
            EXPECT_GE(darkEdges * 10, edges * 8) << c.name << " frame " << f << ": no dark outline (" << darkEdges << " of " << edges << ")";
        }
    }
}

// Anacleto's close-up and his sheet show one man: the sheet's skin on a bald crown, its white
// beard and its robe, in the very colours of his description.
TEST(CloseUps, PeekingAnacletoIsTheManOfHisSheet) {
    const uint32_t skin = descriptionColour("anacleto.txt", "skin"), robe = descriptionColour("anacleto.txt", "top"),
                   beard = descriptionColour("anacleto.txt", "wear longbeard");
    ASSERT_TRUE(skin && robe && beard) << "anacleto.txt lost its skin, robe or beard";
    for (const char* sheet : {"anacleto", "anacletoStupid"}) {
        Pic p = assetpixels::loadFrame(sheet, 1);
        std::map<uint32_t, int> count;
        for (auto& q : p.px)
            if (q.a) ++count[key(q)];
        EXPECT_GT(count[skin], 0) << sheet << " lacks his skin";
        EXPECT_GT(count[robe], 0) << sheet << " lacks his robe";
        EXPECT_GT(count[beard], 0) << sheet << " lacks his white beard";
    }
    // Bald: just under the outline at the top of his head, the crown is skin, not hair or a hat.
    Pic p = assetpixels::loadFrame("anacletoStupid", 1);
    int top = -1;
    for (int y = 0; y < p.h && top < 0; ++y)
        if (p.at(p.w / 2, y).a) top = y;
    ASSERT_GE(top, 0);
    int skinRows = 0;
    for (int y = top + 2; y < top + 12; ++y) skinRows += key(p.at(p.w / 2, y)) == skin;
    EXPECT_GE(skinRows, 8) << "the crown of his head is not bare skin";
}
