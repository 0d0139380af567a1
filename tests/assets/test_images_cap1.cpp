// Chapter 1's pictures checked against what its scenes do with them: the chase runner hits by
// the obstacle picture's width, the inventory lays items out a slot apart, the rooms stand props
// on the floor line, put things on the shelf's plank, hide a hole behind the bedside table,
// scroll the villa's wall side by side, and show the garden through the living room's window and
// the platform through the carriage's doors; the sheets that the scenes animate must move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/assets/image_pixels.h"
#include "tools/imagegen/manifest.h"

namespace fs = std::filesystem;

namespace {

using assetpixels::Pic;
using assetpixels::Px;

// Frame n (1-based) of img/<name>.png cut by the manifest's grid; frame 0 is the whole.
Pic load(const std::string& name, int frame = 0) { return assetpixels::loadFrame(name, frame); }

// Pixels that differ visibly between two frames of the same size.
int changedPixels(const Pic& a, const Pic& b) {
    int n = 0;
    for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) {
        const Px &p = a.px[i], &q = b.px[i];
        int d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
        n += d > 24;
    }
    return n;
}

}  // namespace

// The chase hits Timmy while his x is inside the obstacle's x +- half its picture's width: a clear
// margin at either side would be an invisible part of the obstacle.
TEST(Cap1Images, ChaseObstaclesAreDrawnAcrossTheirWholeHitBox) {
    for (const char* name : {"tavolinoLayer2", "bucaStradale", "secchio", "puff"}) {
        Pic p = load(name);
        int x0, y0, x1, y1;
        ASSERT_TRUE(p.bounds(x0, y0, x1, y1)) << name;
        EXPECT_LE(x0, 1) << name << ": clear columns on the left of the hit box";
        EXPECT_GE(x1, p.w - 2) << name << ": clear columns on the right of the hit box";
    }
}

// The table top is placed at the table's own point, over the runners: the two pictures must be the
// same size and the top must be the body's own top, not a shifted copy.
TEST(Cap1Images, TheTableTopLiesExactlyOnTheTable) {
    Pic body = load("tavolino"), top = load("tavolinoLayer2");
    ASSERT_EQ(body.w, top.w);
    ASSERT_EQ(body.h, top.h);
    int x0, y0, x1, y1;
    ASSERT_TRUE(top.bounds(x0, y0, x1, y1));
    EXPECT_LT(y1, top.h / 3) << "the top reaches down to row " << y1 << ": it would cover the legs and the runner";
    int mismatched = 0, covered = 0;
    for (int y = 0; y < top.h; ++y)
        for (int x = 0; x < top.w; ++x)
            if (top.opaque(x, y)) {
                ++covered;
                Px a = top.at(x, y), b = body.at(x, y);
                mismatched += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
            }
    EXPECT_GT(covered, top.w * 4);
    EXPECT_LE(mismatched, covered / 20) << "the top differs from the table's own top";
    // Open beneath: between the legs, just under the top, the table lets the room show through.
    EXPECT_FALSE(body.opaque(body.w / 2, body.h / 2)) << "nothing to slide under";
}

// Items are laid out W / 11 apart on the panel (43.6 units on the narrowest, 480-wide canvas),
// each at its own size times its scale, its caption 50 units below its centre.
TEST(Cap1Images, ItemsFitTheirInventorySlot) {
    struct Item {
        const char* name;
        double scale;
    } items[] = {
        {"occhiali", 1},   {"cassetta", 1},       {"ancora", 1},         {"boomerang", 1}, {"cicche", 1},
        {"jellybeans", 1}, {"puff", 0.75},        {"keys", 1},           {"bastone", 1.2}, {"corda", 1.5},
        {"cordaNinja", 1}, {"ciccaMasticata", 1}, {"bastoneColloso", 1.2}, {"bastoneOcchiali", 1.2},
    };
    const double slot = 480.0 / 11;
    for (const Item& it : items) {
        Pic p = load(it.name);
        int x0, y0, x1, y1;
        ASSERT_TRUE(p.bounds(x0, y0, x1, y1)) << it.name;
        EXPECT_LT((x1 - x0 + 1) * it.scale, slot) << it.name << " overlaps its neighbours on the panel";
        EXPECT_LE(p.h * it.scale, 50) << it.name << " reaches its caption";
        EXPECT_GE((x1 - x0 + 1) * it.scale, 16) << it.name << " is too small to read on the panel";
    }
}

// Sheets that a scene plays: each pair of frames must show a visible change.
TEST(Cap1Images, AnimatedSheetsMove) {
    struct Pair {
        const char* name;
        int a, b, minChanged;
    } pairs[] = {
        {"forrest", 1, 2, 200},      {"ghost", 1, 2, 40},          {"geco", 1, 2, 20},          {"torcia", 1, 2, 10},
        {"fascioTorcia", 1, 2, 100}, {"fascioTorcia", 2, 3, 100},  {"fascioTorcia", 2, 4, 100}, {"cage", 1, 2, 30},
        {"cage", 2, 3, 10},          {"cage", 3, 4, 30},           {"cage", 4, 5, 60},          {"cage", 5, 6, 60},
        {"laser", 1, 2, 60},         {"tende", 1, 2, 200},         {"lucciola", 1, 3, 300},     {"lucciola", 3, 5, 200},
        {"spider", 1, 2, 40},        {"fascioLuceSide", 1, 2, 100}, {"cordaTirata", 1, 2, 40},  {"cordaTirata", 4, 5, 40},
        {"cordaTirata", 6, 7, 20},   {"tommyIncastrato", 1, 2, 30}, {"tommyIncastrato", 2, 3, 30}, {"boundTony", 1, 2, 20},
        {"boundTony", 1, 3, 20},     {"boundTony", 4, 8, 200},     {"metro", 1, 2, 300},        {"metro", 2, 3, 300},
        {"dito", 1, 2, 300},         {"ditopollice", 1, 2, 300},   {"candela", 1, 2, 4},
    };
    for (const Pair& p : pairs) {
        Pic a = load(p.name, p.a), b = load(p.name, p.b);
        ASSERT_EQ(a.px.size(), b.px.size()) << p.name;
        EXPECT_GE(changedPixels(a, b), p.minChanged) << p.name << " frames " << p.a << " and " << p.b << " look the same";
    }
}

// The statue hand's fingers: sequence "true" shows frame 1 (open), "false" frame 2 (closed). The
// hand clutches its keys: a closed finger curls up over the palm, taller than an open one lying
// flat toward the viewer; the thumb opens out to the side, reaching higher than when folded across
// the palm. Every frame stands on the hand: its lowest rows reach the frame's bottom.
TEST(Cap1Images, ClosedFingersCurlOverThePalmAndTheThumbOpensOutward) {
    struct Case {
        const char* name;
        bool closedIsTaller;
    };
    for (const Case& c : {Case{"dito", true}, Case{"ditopollice", false}}) {
        Pic open = load(c.name, 1), closed = load(c.name, 2);
        int ox0, oy0, ox1, oy1, cx0, cy0, cx1, cy1;
        ASSERT_TRUE(open.bounds(ox0, oy0, ox1, oy1)) << c.name;
        ASSERT_TRUE(closed.bounds(cx0, cy0, cx1, cy1)) << c.name;
        if (c.closedIsTaller)
            EXPECT_LT(cy0 + 10, oy0) << c.name << ": the closed frame does not rise above the open one";
        else
            EXPECT_LT(oy0 + 10, cy0) << c.name << ": the open frame does not rise above the closed one";
        EXPECT_GE(oy1, open.h - 3) << c.name;
        EXPECT_GE(cy1, closed.h - 3) << c.name;
    }
}

// Props the rooms floor with their bottom on the floor line (or on a table's top) must reach
// their picture's bottom row, or they float.
TEST(Cap1Images, PropsThatStandReachTheirBottomRow) {
    for (const char* name : {"vasca", "bidet", "water", "lavelloRotto", "calorifero", "niceDoor", "bed", "armadio", "muro", "comodino",
                             "divano", "mobileBottiglie", "scaleOspizio", "sedia", "sedia2", "secchio", "puff", "mobilioOspizio",
                             "tavolino", "hole", "candelabro", "lampada"}) {
        Pic p = load(name);
        int x0, y0, x1, y1;
        ASSERT_TRUE(p.bounds(x0, y0, x1, y1)) << name;
        EXPECT_EQ(y1, p.h - 1) << name << " floats " << (p.h - 1 - y1) << " above its bottom";
    }
}

// Layout contracts with the rooms.
TEST(Cap1Images, ThingsSitWhereTheRoomsPutThem) {
    // The shelf's plank top is 6 below its centre: a candle at shelf y - 9 and the box at
    // shelf y - 10 (32 high pictures) stand on it.
    {
        Pic shelf = load("mensola");
        int plank = -1;
        for (int y = 0; y < shelf.h && plank < 0; ++y)
            if (shelf.opaque(shelf.w / 2, y)) plank = y;
        EXPECT_EQ(plank, shelf.h / 2 + 6) << "the plank's top";
    }
    // The skull sits on the shelf's plank at 1.2 times its size, centred on the shelf's y: it is
    // drawn in its top 17 rows.
    {
        Pic skull = load("skull");
        int x0, y0, x1, y1;
        ASSERT_TRUE(skull.bounds(x0, y0, x1, y1));
        EXPECT_LE(y1, 16);
        EXPECT_GE(y1, 14);
    }
    // The top room hides the half-size hole (its bottom 5 above the floor line) behind the
    // half-size bedside table (its bottom 5 below it).
    {
        Pic hole = load("holeInside"), table = load("comodino");
        int hx0, hy0, hx1, hy1, tx0, ty0, tx1, ty1;
        ASSERT_TRUE(hole.bounds(hx0, hy0, hx1, hy1));
        ASSERT_TRUE(table.bounds(tx0, ty0, tx1, ty1));
        EXPECT_LE((hx1 - hx0 + 1) / 2.0, (tx1 - tx0 + 1) / 2.0) << "the hole shows beside the table";
        EXPECT_LE(5 + hole.h / 2.0, -5 + table.h / 2.0) << "the hole shows above the table";
    }
    // The torch beam: the torch at (105, 24) of each frame, the light going left from it.
    for (int f = 1; f <= 4; ++f) {
        Pic beam = load("fascioTorcia", f);
        EXPECT_TRUE(beam.opaque(103, 24)) << "frame " << f;
        EXPECT_TRUE(beam.opaque(10, 24, 4) || beam.opaque(10, 18, 4) || beam.opaque(10, 30, 4)) << "frame " << f << ": the beam stops short";
        for (int y = 0; y < beam.h; ++y) EXPECT_FALSE(beam.opaque(140, y, 4)) << "frame " << f << ": light behind the torch";
    }
}

// Rooms fill their picture; the living room's front layer leaves its French window see-through
// at the centre (the garden layer behind it, and the leaves falling there, show through).
TEST(Cap1Images, RoomsAreOpaqueWhereNothingShowsThrough) {
    for (const char* name : {"holeBg", "backyard", "arredoRoom", "bagno", "esternoCasa", "boundTonyBg", "houseCrime", "metroBg",
                             "hospital", "soggiornoVillaLayer0"}) {
        Pic p = load(name);
        int holes = 0;
        for (auto& q : p.px) holes += q.a < 255;
        EXPECT_EQ(holes, 0) << name << " has see-through pixels";
    }
    Pic front = load("soggiornoVillaLayer2");
    int x = front.w / 2;
    EXPECT_LT(front.at(x - 20, 80).a, 160) << "the window's glass is not see-through";
    EXPECT_LT(front.at(x + 20, 120).a, 160) << "the window's glass is not see-through";
    EXPECT_EQ(front.at(x - 200, 80).a, 255) << "the wall is see-through";
    EXPECT_EQ(front.at(x + 200, 190).a, 255) << "the floor is see-through";
}

// The chase scrolls two copies of the villa's wall side by side: the seam between the last
// column and the first must be no harsher than the picture's own column-to-column changes.
TEST(Cap1Images, TheVillaWallTilesWithoutASeam) {
    Pic p = load("holeBg");
    auto colDiff = [&](int xa, int xb) {
        double sum = 0;
        for (int y = 0; y < p.h; ++y) {
            Px a = p.at(xa, y), b = p.at(xb, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
        return sum / p.h;
    };
    std::vector<double> inner;
    for (int x = 0; x + 1 < p.w; ++x) inner.push_back(colDiff(x, x + 1));
    std::sort(inner.begin(), inner.end());
    double p90 = inner[inner.size() * 9 / 10];
    EXPECT_LE(colDiff(p.w - 1, 0), p90) << "a visible seam where the two copies meet";
}

// The carriage: its doors open to nothing (the platform slides in behind), its windows are
// see-through in every frame, its walls are not.
TEST(Cap1Images, TheCarriageShowsWhatIsBehindItsDoorsAndWindows) {
    Pic closed = load("metro", 1), open = load("metro", 3);
    int cx = closed.w / 2, y = 120;  // below the leaves' own windows
    EXPECT_EQ(closed.at(cx - 10, y).a, 255) << "closed doors are see-through";
    EXPECT_LT(open.at(cx - 10, y).a, 40) << "the open doors show nothing behind";
    EXPECT_LT(open.at(cx + 10, y).a, 40) << "the open doors show nothing behind";
    for (const Pic* f : {&closed, &open}) {
        int seeThrough = 0;
        for (int x = 0; x < f->w; ++x) seeThrough += f->at(x, 60).a < 128;
        EXPECT_GT(seeThrough, f->w / 4) << "the windows are not see-through";
        EXPECT_EQ(f->at(5, 170).a, 255) << "the floor is see-through";
    }
}
