// The achievement pictures: one medallion per achievement, each showing where it is earned.
// Drawn at 50 x 50 and magnified into the 200 x 200 frames of the sheet.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/imagegen/art.h"
#include "tools/imagegen/pixel_font.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

namespace {
// Shared by the medallion and the icons. Where a colour has a partner ending in 2, the partner is
// the darker one (kBlood #c01828, kBlood2 #6a0a14); kWhite2 stands alone.
const Rgba kInk = Rgba::parse("#12060a");
const Rgba kBone = Rgba::parse("#e8dcc0");
const Rgba kBone2 = Rgba::parse("#b0a484");
const Rgba kBlood = Rgba::parse("#c01828");
const Rgba kBlood2 = Rgba::parse("#6a0a14");
const Rgba kGold = Rgba::parse("#e8b440");
const Rgba kGold2 = Rgba::parse("#8a6420");
const Rgba kGreen = Rgba::parse("#6ad060");
const Rgba kGreen2 = Rgba::parse("#2a6a2a");
const Rgba kPurple = Rgba::parse("#9a50d8");
const Rgba kBlue = Rgba::parse("#4a8ad8");
const Rgba kBlue2 = Rgba::parse("#1a3a70");
const Rgba kWood = Rgba::parse("#7a4a24");
const Rgba kWood2 = Rgba::parse("#3e2210");
const Rgba kMetal = Rgba::parse("#a0a8b0");
const Rgba kMetal2 = Rgba::parse("#4a5058");
const Rgba kWhite2 = Rgba::parse("#f8f4ec");

// Paints the round backing on a 50 x 50 canvas, with 25, 25 as its centre. The order matters: the
// ink disc first, the tinted field over it, the gold rings last so that they cover the field's
// ragged edge.
void medallion(Canvas& c, Rgba tint) {
    c.circle(25, 25, 24, kInk);
    // Even the lightest step is well below the full tint, so an icon can use the tint's own colour
    // and still show against the field.
    Ramp bg = Ramp{tint.shade(0.25), tint.shade(0.4), tint.shade(0.55)};
    // Distances are taken from pixel centres (the + 0.5), which keeps the field symmetric about
    // 25, 25. The ramp position falls along the diagonal to put the light at the upper left: 1 at
    // pixel 0, 0, then 0.5 at 25, 25 and 0.2 at 40, 40.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (std::hypot(x + 0.5 - 25, y + 0.5 - 25) < 22) c.set(x, y, bg.dithered(1 - (y + x) / 100.0, x, y));
    c.ellipseOutline(25, 25, 22.5, 22.5, kGold2);
    c.ellipseOutline(25, 25, 23.5, 23.5, kGold);
}

// The bean is centred on x, y. Its darker inner ellipse sits one pixel down and right, so the
// plain colour survives as a lit rim at the upper left, where the glint goes too.
void jellybean(Canvas& c, int x, int y, Rgba col) {
    c.ellipse(x, y, 6, 4, col);
    c.ellipse(x + 1, y + 1, 4, 2, col.shade(0.7));
    c.rect(x - 3, y - 3, 2, 1, kWhite2);
}

using Icon = std::function<void(Canvas&)>;

// Position is meaning here: entry 0 belongs to frame 1, entry 1 to frame 2 and so on, so inserting
// or removing an entry shifts the pictures after it. Each pair holds the medallion's tint and a
// painter that gets an empty 50 x 50 canvas of its own.
std::vector<std::pair<Rgba, Icon>> icons() {
    return {
        // 1: Timmy's jellybeans, the first time.
        {kBlood2, [](Canvas& c) { jellybean(c, 25, 26, kGreen); }},
        // 2: the jellybeans again: a handful.
        {kBlood2, [](Canvas& c) {
             jellybean(c, 19, 22, kGreen);
             jellybean(c, 30, 20, kPurple);
             jellybean(c, 25, 31, kBlood);
         }},
        // 3: the anchor on the cage.
        {kBlue2, [](Canvas& c) {
             c.rect(24, 12, 3, 24, kMetal);
             c.ellipseOutline(25.5, 11, 3, 3, kMetal);
             c.rect(19, 16, 13, 2, kMetal);
             for (int i = 0; i < 12; ++i) {
                 c.set(14 + i, 33 + (i < 6 ? 6 - i : i - 5) / 2, kMetal);
                 c.set(25 + i, 33 + (i < 6 ? i : 11 - i) / 2, kMetal);
             }
             c.triangle({12, 30}, {17, 30}, {14, 36}, kMetal);
             c.triangle({33, 30}, {38, 30}, {36, 36}, kMetal);
             // The outline comes last, once the whole shape is there. It follows the anchor and
             // not the disc because the medallion is on another canvas.
             c.outline(kInk);
         }},
        // 4: the phone left alone while the old man rambles.
        {kGreen2, [](Canvas& c) {
             c.roundRect(17, 12, 16, 27, 2, kInk);
             c.rect(19, 15, 12, 19, kBlue);
             c.rect(23, 36, 4, 1, kMetal);
             drawText(c, "Z", 33, 6, kWhite2, 1);
             drawText(c, "Z", 38, 2, kBone2, 1);
         }},
        // 5: the labyrinth: lost thirty times.
        {kGreen2, [](Canvas& c) {
             // The middle wall runs down into the bottom frame, and the short bar at row 18 ties
             // it to the right-hand wall, which hangs from the top. Together they part the side
             // with the opening from the side with the red dot.
             c.frame(12, 12, 26, 26, kBone, 2);
             c.rect(12, 22, 2, 4, kGreen2);
             c.rect(18, 12, 2, 16, kBone);
             c.rect(24, 18, 2, 20, kBone);
             c.rect(30, 12, 2, 18, kBone);
             c.rect(24, 18, 8, 2, kBone);
             c.circle(35, 34, 1.5, kBlood);
         }},
        // 6: caught by the watch: an eye in a beam of torchlight.
        {kPurple.shade(0.5), [](Canvas& c) {
             c.triangle({25, 6}, {8, 42}, {42, 42}, Rgba(255, 240, 160, 70));
             c.ellipse(25, 26, 12, 7, kWhite2);
             c.circle(25, 26, 5, kBlue);
             c.circle(25, 26, 2.5, kInk);
             c.set(23, 24, kWhite2);
             c.ellipseOutline(25, 26, 12, 7, kInk);
         }},
        // 7: four books read.
        {kWood2, [](Canvas& c) {
             Rgba cols[] = {kBlood, kBlue, kGreen2, kPurple};
             // Books are 5 rows high at a step of 6, from y = 34 up to y = 16, which leaves one
             // row between neighbours. The x offset alternates between 14 and 17 for an untidy
             // pile.
             for (int i = 0; i < 4; ++i) {
                 int y = 34 - i * 6, x = 14 + (i % 2) * 3;
                 c.rect(x, y, 22, 5, cols[i]);
                 c.rect(x + 20, y + 1, 2, 3, kBone);
                 c.hline(x, x + 19, y, cols[i].shade(1.4));
             }
             c.outline(kInk);
         }},
        // 8: the floating nun: a veiled ghost hovering over her shadow.
        {kBlue2, [](Canvas& c) {
             c.ellipse(25, 40, 9, 2, Rgba(0, 0, 0, 120));
             c.ellipse(25, 20, 9, 10, kInk);
             c.rect(16, 20, 18, 12, kInk);
             // Six teeth, each 3 wide, run from x = 16 to 34 and give the robe a ragged hem. They
             // end at row 35, above the shadow's top at about 38, and that gap makes her float.
             for (int i = 0; i < 6; ++i) c.triangle({16 + i * 3, 32}, {19 + i * 3, 32}, {17 + i * 3, 35}, kInk);
             c.ellipse(25, 21, 5, 6, kBone);
             c.set(23, 20, kInk);
             c.set(27, 20, kInk);
             c.hline(24, 26, 24, kBlood2);
         }},
        // 9: the boat that sinks, again.
        {kBlue2, [](Canvas& c) {
             c.polygon({{12, 22}, {38, 30}, {34, 36}, {14, 30}}, kWood);
             c.line(22, 25, 20, 10, kWood2, 2);
             c.triangle({20, 11}, {20, 22}, {30, 20}, kBone);
             // The sea has to follow the hull and sail, since it covers the part of the boat below
             // row 32.
             c.rect(6, 32, 38, 8, Rgba(40, 90, 170, 200));
             for (int x = 6; x < 44; x += 4) c.hline(x, x + 1, 32, kWhite2);
         }},
        // 10: ten crashes of the speedboat: a bent hull and a star.
        {kBlue2, [](Canvas& c) {
             c.polygon({{8, 28}, {30, 28}, {38, 22}, {34, 34}, {10, 34}}, kWhite2);
             c.rect(14, 24, 8, 4, kBlue);
             c.hline(8, 34, 31, kBlood);
             // Eight rays at 45 degree steps. The casts cut toward zero, so opposite rays match: a
             // diagonal reaches 4 pixels each way (7 * 0.707 = 4.95), a straight one 7.
             for (int i = 0; i < 8; ++i) {
                 double a = i * M_PI / 4;
                 c.line(38, 20, 38 + static_cast<int>(std::cos(a) * 7), 20 + static_cast<int>(std::sin(a) * 7), kGold);
             }
             c.outline(kInk);
         }},
        // 11: the crowbar on the pump.
        {kBlood2, [](Canvas& c) {
             c.line(14, 38, 34, 12, kBlood, 3);
             c.line(34, 12, 38, 14, kBlood, 3);
             c.line(14, 38, 11, 36, kBlood, 3);
             c.line(15, 36, 33, 13, Rgba(240, 90, 90), 1);
             c.outline(kInk);
         }},
        // 12: the open lighter on the pump: a flame.
        {kBlood2, [](Canvas& c) {
             c.rect(18, 26, 14, 16, kMetal);
             c.rect(18, 22, 14, 4, kMetal2);
             c.rect(20, 29, 10, 1, kMetal2);
             c.ellipse(25, 15, 5, 8, Rgba(255, 120, 30));
             // The bright core is drawn over the orange and sits two rows lower, so the flame is
             // hottest near the lid.
             c.ellipse(25, 17, 3, 5, Rgba(255, 220, 90));
             c.outline(kInk);
         }},
        // 13: ten bike crashes: a bent wheel.
        {kGreen2, [](Canvas& c) {
             // The unequal radii, 13 across and 11 down, are what make the wheel look bent; the
             // spokes use 11 and 9 to stay inside the rim.
             c.ellipseOutline(25, 25, 13, 11, kMetal);
             c.ellipseOutline(25, 25, 12, 10, kInk);
             for (int i = 0; i < 6; ++i) {
                 double a = i * M_PI / 3 + 0.2;
                 c.line(25, 25, 25 + static_cast<int>(std::cos(a) * 11), 25 + static_cast<int>(std::sin(a) * 9), kMetal2);
             }
             c.circle(25, 25, 2, kMetal);
         }},
        // 14: the old lady dragged ten times: her glasses and hairpin.
        {kPurple.shade(0.5), [](Canvas& c) {
             c.ellipseOutline(17, 26, 6, 5, kGold);
             c.ellipseOutline(33, 26, 6, 5, kGold);
             // The bridge just spans the lenses: 17 + 6 = 23 and 33 - 6 = 27.
             c.hline(23, 27, 25, kGold);
             c.ellipse(17, 26, 5, 4, Rgba(180, 220, 255, 120));
             c.ellipse(33, 26, 5, 4, Rgba(180, 220, 255, 120));
             c.line(11, 25, 6, 22, kGold);
             c.line(39, 25, 44, 22, kGold);
         }},
        // 15: the piano, ten wrong notes.
        {kInk, [](Canvas& c) {
             c.rect(9, 16, 32, 20, kWhite2);
             // Seven lines at x = 13 to 37 divide the keyboard into eight white keys.
             for (int x = 13; x < 41; x += 4) c.vline(x, 16, 35, kInk);
             // The black keys skip x = 19 and x = 35, which gives the piano's grouping of two,
             // then three, then the start of the next group.
             for (int x : {11, 15, 23, 27, 31, 39}) c.rect(x, 16, 3, 11, kInk);
             c.rect(19, 28, 3, 7, kBlood);
             c.frame(8, 15, 34, 22, kInk);
         }},
        // 16: ten falls from the rope.
        {kWood2, [](Canvas& c) {
             // The sideways offset is cut to -1, 0 or 1 and repeats about every 21 rows. A light
             // and a dark column side by side give the rope its roundness; the comma keeps both
             // calls in the loop.
             for (int y = 6; y < 38; ++y) c.set(25 + static_cast<int>(std::sin(y * 0.3) * 2), y, kBone2), c.set(26 + static_cast<int>(std::sin(y * 0.3) * 2), y, kWood);
             c.ellipseOutline(26, 40, 5, 3, kWood);
             c.triangle({33, 18}, {39, 18}, {36, 26}, kBlood);
             c.triangle({33, 27}, {39, 27}, {36, 35}, kBlood);
         }},
        // 17: into the last room: a door dripping red.
        {kBlood2, [](Canvas& c) {
             art::door(c, 17, 10, 16, 30, Ramp{kWood2, kWood2, kWood, kWood.shade(1.3)}, art::DoorStyle::Panels, kGold);
             c.rect(17, 10, 16, 3, kBlood);
             // The remainder varies the drips without a random source: x = 19, 24 and 30 end at
             // rows 21, 19 and 18.
             for (int x : {19, 24, 30}) c.vline(x, 13, 13 + (x % 7) + 3, kBlood);
         }},
        // 18: twenty game overs: a skull.
        {kInk, [](Canvas& c) {
             c.ellipse(25, 22, 11, 11, kBone);
             c.rect(19, 28, 12, 8, kBone);
             c.ellipse(21, 23, 3, 3.5, kInk);
             c.ellipse(29, 23, 3, 3.5, kInk);
             c.triangle({24, 28}, {26, 28}, {25, 31}, kInk);
             for (int x = 20; x < 31; x += 3) c.vline(x, 33, 35, kInk);
             c.outline(kInk);
         }},
        // 19: the interrogation ends on a dead signal.
        {kMetal2, [](Canvas& c) {
             c.roundRect(10, 12, 30, 24, 3, kWood2);
             c.rect(13, 15, 20, 18, kInk);
             // The loops cover exactly the screen rectangle above. One noise value decides whether
             // a pixel lights up, a second with another seed picks its colour, so the two choices
             // don't follow each other; unlit pixels stay ink.
             for (int y = 15; y < 33; ++y)
                 for (int x = 13; x < 33; ++x)
                     if (gen::hashNoise(x, y, 19) < 0.5) c.set(x, y, gen::hashNoise(x, y, 20) < 0.5 ? kMetal : kWhite2);
             c.circle(36, 20, 1.5, kGold);
             c.circle(36, 26, 1.5, kGold);
             c.line(18, 12, 14, 6, kMetal);
             c.line(28, 12, 33, 6, kMetal);
         }},
        // 20: the prequel: an old photograph of the villa.
        {kWood2, [](Canvas& c) {
             c.rect(12, 12, 26, 26, kBone);
             c.rect(14, 14, 22, 18, Rgba::parse("#6a5a44"));
             c.polygon({{16, 26}, {25, 18}, {34, 26}}, Rgba::parse("#3a2e22"));
             c.rect(18, 26, 14, 6, Rgba::parse("#3a2e22"));
             c.rect(24, 28, 2, 4, Rgba::parse("#c8a870"));
             c.outline(kInk);
         }},
        // 21: the dodge game survived: a bullet that missed.
        {kGreen2, [](Canvas& c) {
             c.roundRect(10, 22, 16, 7, 3, kGold);
             c.rect(10, 22, 9, 7, kGold2);
             // Alpha falls 200, 155, 110, 65. A sixth dash would go below zero and wrap in the
             // uint8_t cast.
             for (int i = 0; i < 4; ++i) c.hline(28 + i * 3, 29 + i * 3, 25, kWhite2.withAlpha(static_cast<uint8_t>(200 - i * 45)));
             c.line(30, 12, 40, 38, kBlood, 2);
             c.outline(kInk);
         }},
        // 22: the zombie run: a green hand from the earth.
        {kGreen2.shade(0.7), [](Canvas& c) {
             c.rect(6, 36, 38, 6, kWood2);
             c.rect(20, 22, 10, 15, kGreen);
             // The two outer fingers start 4 rows lower than the inner ones. All are 11 long, so
             // even the inner ones (rows 12 to 22) meet the palm, which begins at row 22.
             for (int i = 0; i < 4; ++i) c.rect(20 + i * 3, 12 + (i == 0 || i == 3 ? 4 : 0), 2, 11, kGreen);
             c.rect(16, 24, 4, 3, kGreen);
             c.hline(20, 29, 30, kGreen2);
             c.outline(kInk);
         }},
        // 23: a thousand monsters in the snow: a crosshair over a snowflake.
        {kBlue2, [](Canvas& c) {
             for (int i = 0; i < 3; ++i) {
                 double a = i * M_PI / 3;
                 // Three full lines through the centre make six arms. The offset is cut to a whole
                 // number before it is added or subtracted, so both ends lie equally far from 25.
                 c.line(25 - static_cast<int>(std::cos(a) * 11), 25 - static_cast<int>(std::sin(a) * 11), 25 + static_cast<int>(std::cos(a) * 11),
                        25 + static_cast<int>(std::sin(a) * 11), kWhite2);
             }
             c.ellipseOutline(25, 25, 15, 15, kBlood);
             c.rect(24, 6, 2, 8, kBlood);
             c.rect(24, 36, 2, 8, kBlood);
             c.rect(6, 24, 8, 2, kBlood);
             c.rect(36, 24, 8, 2, kBlood);
         }},
        // 24: the maker's cameo: the plum of our emblem.
        {kPurple.shade(0.45), [](Canvas& c) {
             c.circle(25, 28, 11, kPurple);
             c.ellipse(22, 24, 3, 4, Rgba::parse("#d8a0ff"));
             c.line(25, 17, 28, 10, kWood, 2);
             c.ellipse(33, 12, 6, 3, kGreen);
             c.outline(kInk);
         }},
    };
}
}  // namespace

// Builds each frame small and magnifies it at the end: medallion, icon on top, then the enlarged
// copy into the frame.
IMAGEGEN_GENERATOR(drawAchievements, "achievements") {
    Sheet s = ctx.sheet();
    auto list = icons();
    // Whole pixels only: a 200 wide frame gives 4. A width that is no multiple of 50 would leave a
    // strip unfilled, and one below 50 gives 0.
    int k = s.frameWidth() / 50;
    s.each([&](Canvas& f, int n) {
        Canvas art(50, 50);
        // Frame numbers have to start at 1, because n - 1 indexes the list and only the upper end
        // is tested here.
        if (n <= static_cast<int>(list.size())) {
            medallion(art, list[static_cast<size_t>(n - 1)].first);
            Canvas icon(50, 50);
            list[static_cast<size_t>(n - 1)].second(icon);
            art.blit(icon, 0, 0);
        } else {
            // Not used by the game: a blank medallion with a question mark.
            medallion(art, Rgba(90, 80, 90));
            drawText(art, "?", 20, 15, kGold, 2);
        }
        // Scaling comes after all drawing, so outlines and dithering grow into even k x k blocks.
        f.paste(art.scaled(k), 0, 0);
    });
    return s.image();
}

}  // namespace imagegen
