// What chapter 1 looks like on screen, read back from the drawn frame: the things a player must
// see to play (the beams of light in Timmy's room), the statue hand that clutches its keys until it
// opens, props that stand on the furniture the room puts them on, and the bar's tap areas that
// must not show on the black band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_manoStatua.h"
#include "chapters/cap1/cap1_timmyRun.h"
#include "chapters/cap1/cap1_tommy.h"
#include "chapters/cap1/fineCap1.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "play/storyboard.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

using cap1steps::Chapter1Test;

class Cap1Looks : public Chapter1Test {
protected:
    // Draws the frame as it stands.
    void draw() { g.eng().renderer().draw(*g.eng().stage(), g.eng().backgroundColor()); }
    // The brightness (0 to 255, the mean of the channels) of the drawn frame, averaged over a box.
    double brightness(double x0, double y0, double x1, double y1) {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x, ++n) {
                const engine::Color c = g.eng().renderer().pixel(x, y);
                sum += (c.r + c.g + c.b) / 3 * 255;
            }
        return n ? sum / n : 0;
    }
    // How much brighter obj makes the box: drawn with it, then without it.
    double lightAdded(const engine::DisplayObjectPtr& obj, double x0, double y0, double x1, double y1) {
        draw();
        const double with = brightness(x0, y0, x1, y1);
        obj->isVisible = false;
        draw();
        const double without = brightness(x0, y0, x1, y1);
        obj->isVisible = true;
        return with - without;
    }
    // The pixels of the box [x0, x1) x [y0, y1) drawn with these objects, then without them.
    struct Frames {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::vector<engine::Color> with, without;
        template <class Fn>  // fn(x, y, with, without) for every pixel of the box
        void each(Fn fn) const {
            size_t i = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++i) fn(x, y, with[i], without[i]);
        }
    };
    Frames withAndWithout(const std::vector<engine::DisplayObjectPtr>& objs, int x0, int y0, int x1, int y1) {
        Frames f{x0, y0, x1, y1, {}, {}};
        auto grab = [&](std::vector<engine::Color>& into) {
            draw();
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) into.push_back(g.eng().renderer().pixel(x, y));
        };
        grab(f.with);
        for (const auto& o : objs) o->isVisible = false;
        grab(f.without);
        for (const auto& o : objs) o->isVisible = true;
        return f;
    }
    Frames withAndWithout(const std::vector<engine::DisplayObjectPtr>& objs, const engine::Bounds& box) {
        return withAndWithout(objs, static_cast<int>(box.xMin), static_cast<int>(box.yMin), static_cast<int>(box.xMax),
                              static_cast<int>(box.yMax));
    }
    // The share of the box in which the frame drawn with these objects equals the frame drawn
    // without them: how much of what lies beneath they leave in view.
    double shareLeftInView(const std::vector<engine::DisplayObjectPtr>& objs, const engine::Bounds& box) {
        const Frames f = withAndWithout(objs, box);
        size_t same = 0;
        f.each([&](int, int, const engine::Color& a, const engine::Color& b) { same += a == b; });
        return f.with.empty() ? 0 : double(same) / f.with.size();
    }
    // The box of the canvas pixels that obj changes: where it is drawn (nothing drawn: an empty box).
    engine::Bounds drawnBox(const engine::DisplayObjectPtr& obj) {
        const engine::Bounds b = obj->contentBounds();
        const int x0 = std::max(0, static_cast<int>(b.xMin) - 1), x1 = static_cast<int>(b.xMax) + 1;
        const int y0 = std::max(0, static_cast<int>(b.yMin) - 1), y1 = static_cast<int>(b.yMax) + 1;
        engine::Bounds out{1e9, 1e9, -1e9, -1e9};
        withAndWithout({obj}, x0, y0, x1, y1).each([&](int x, int y, const engine::Color& a, const engine::Color& c) {
            if (a == c) return;
            out.xMin = std::min(out.xMin, double(x));
            out.xMax = std::max(out.xMax, double(x + 1));
            out.yMin = std::min(out.yMin, double(y));
            out.yMax = std::max(out.yMax, double(y + 1));
        });
        return out;
    }
    // How far objs stand out from what lies behind them, over the pixels of the box that they
    // change: the mean change of brightness (0 to 255), and the mean of the largest change of a
    // colour channel (hue as well as light).
    struct Contrast {
        double light = 0, colour = 0;
    };
    Contrast contrast(const std::vector<engine::DisplayObjectPtr>& objs, const engine::Bounds& box) {
        size_t changed = 0;
        Contrast sum;
        withAndWithout(objs, box).each([&](int, int, const engine::Color& a, const engine::Color& b) {
            const double d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) * 255;
            if (d < 1) return;
            ++changed;
            sum.colour += d;
            sum.light += std::abs((a.r + a.g + a.b) - (b.r + b.g + b.b)) / 3 * 255;
        });
        return changed ? Contrast{sum.light / changed, sum.colour / changed} : Contrast{};
    }
    engine::DisplayObjectPtr hotspotObject(const std::string& name) {
        auto h = p.hotspot(name);
        return h ? h->obj : nullptr;
    }
};

// The way on from the top room at night is a beam of light by the door, faded to a tenth and
// squashed to half height: it too must show on the wall.
TEST_F(Cap1Looks, TheBeamToTommysRoomShowsInTheNight) {
    util::setVar("backFromTony", true);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, "cap1_tony"));
    auto beam = g.find("topRoom_beam");
    ASSERT_TRUE(beam);
    const engine::Bounds b = beam->contentBounds();
    const double x = std::min(beam->x, engine::contentWidth() - 6.0);
    EXPECT_GE(lightAdded(beam, x - 5, b.yMin + 10, x + 5, b.yMax - 10), 10) << "the beam hardly shows";
}

// "Something's glowing over on the shelf...": after the night's first lines a firefly sits at the
// skull, faded to a quarter and at half size; between its flashes it must still glow there.
TEST_F(Cap1Looks, TheFireflyGlowsOnTheShelfBetweenItsFlashes) {
    util::setVar("backFromTony", true);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, "cap1_tony"));
    for (int id = 200; id <= 203; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    auto firefly = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("topRoom_firefly"));
    ASSERT_TRUE(firefly) << "no firefly after line 203";
    firefly->pause();
    firefly->setFrame(1);  // the dim frame it holds between flashes
    const double x = firefly->x, y = firefly->y;
    EXPECT_GE(lightAdded(firefly, x - 4, y - 2, x + 4, y + 6), 20) << "the firefly hardly glows";
}

// The laser puzzle and the climb ask the player to find a beam of light on the wall of Timmy's
// room: faded to a tenth as the room fades it, it must still light the wallpaper it falls on.
TEST_F(Cap1Looks, TheBeamsOfLightInTimmysRoomShowOnTheWall) {
    cap1steps::standInForTopRoom(g);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTimmyRoom, cap1::kBasement));
    auto beam = g.find("lightBeam");
    ASSERT_TRUE(beam);
    // The upper half of the shaft, where it falls on bare wallpaper.
    const double x = beam->x, top = engine::centerY() - 90;
    EXPECT_GE(lightAdded(beam, x - 15, top, x + 15, top + 80), 12) << "the first beam hardly shows";

    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyOpening(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyFirstPhase(p));
    auto second = hotspotObject("secondBeam");
    ASSERT_TRUE(second);
    EXPECT_GE(lightAdded(second, second->x - 15, top, second->x + 15, top + 80), 12) << "the second beam hardly shows";
}

}  // namespace

// "A stone hand, clutching a bunch of keys": closed, the fingers curl over the palm and hide most of
// the keys; the hand that opens lets them be seen.
TEST_F(Cap1Looks, TheStatueHandClutchesItsKeysUntilItOpens) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kLivingRoom, cap1::kBasement));
    bool solved = false;
    manoStatua::show([&] { solved = true; });
    g.advance();
    auto palm = g.find("keysZoom");
    ASSERT_TRUE(palm);
    std::vector<engine::DisplayObjectPtr> fingers;
    for (const char* name : {"finger1", "finger2", "finger3", "finger4", "thumb"}) {
        fingers.push_back(g.find(name));
        ASSERT_TRUE(fingers.back()) << name;
    }
    const engine::Bounds box = palm->contentBounds();
    const double clutching = shareLeftInView(fingers, box);
    for (const char* finger : {"finger1", "finger3", "finger4", "thumb"}) ASSERT_TRUE(g.tap(finger)) << finger;
    ASSERT_TRUE(solved);
    const double open = shareLeftInView(fingers, box);  // the hand shows open until it goes
    EXPECT_LT(clutching, 0.75) << "the closed fingers leave the keys in view";
    EXPECT_GT(open, clutching + 0.15) << "the open hand shows no more of its palm than the closed one";
}

// The lamp of Timmy's room stands on the bedside table: its foot on the table's top, neither sunk
// in front of the table nor floating above it.
TEST_F(Cap1Looks, TheLampInTimmysRoomStandsOnTheBedsideTable) {
    cap1steps::standInForTopRoom(g);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTimmyRoom, cap1::kBasement));
    auto lamp = g.find("lamp"), table = g.find("bedsideTable");
    ASSERT_TRUE(lamp && table);
    const engine::Bounds lampBox = drawnBox(lamp);
    lamp->isVisible = false;
    const engine::Bounds tableBox = drawnBox(table);
    lamp->isVisible = true;
    ASSERT_LT(lampBox.yMin, lampBox.yMax) << "the lamp is not drawn";
    ASSERT_LT(tableBox.yMin, tableBox.yMax) << "the table is not drawn";
    EXPECT_GE(lampBox.xMin, tableBox.xMin) << "the lamp overhangs the table";
    EXPECT_LE(lampBox.xMax, tableBox.xMax) << "the lamp overhangs the table";
    // The table's top is a slab seen a little from above: the foot rests within its first rows.
    EXPECT_GE(lampBox.yMax, tableBox.yMin) << "the lamp floats above the table";
    EXPECT_LE(lampBox.yMax, tableBox.yMin + 3) << "the lamp's foot is sunk " << lampBox.yMax - tableBox.yMin
                                                << " below the table's top";
}

// The chase asks the player to jump or slide in time, so every kind of obstacle must stand out from
// the boards and the wainscot it scrolls over: the pothole most of all, of which only the top rows
// show above the floor line.
TEST_F(Cap1Looks, TheChaseObstaclesStandOutFromTheFloor) {
    util::settingsTable["easyMode"] = false;  // easy mode brightens them: look at the hard ones
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kChase, "cap1_balcone"));
    auto* chase = play::currentRoomAs<cap1::Chase>();
    ASSERT_TRUE(chase);
    std::set<std::string> seen;
    for (const auto& o : chase->obstacleList()) {
        if (o->innoquo || !seen.insert(o->name).second) continue;
        // Brought on screen ahead of Timmy, the table's body with its top; everything else hidden.
        for (const auto& other : chase->obstacleList()) other->image->isVisible = false;
        std::vector<engine::DisplayObjectPtr> parts{o->image};
        if (o->innerk) parts.push_back(o->innerk->image);
        for (const auto& part : parts) {
            part->x = engine::centerX() + 130;
            part->isVisible = true;
        }
        engine::Bounds box{1e9, 1e9, -1e9, -1e9};
        for (const auto& part : parts) {
            const engine::Bounds b = drawnBox(part);
            box = {std::min(box.xMin, b.xMin), std::min(box.yMin, b.yMin), std::max(box.xMax, b.xMax),
                   std::max(box.yMax, b.yMax)};
        }
        ASSERT_LT(box.yMin, box.yMax) << o->name << " is not drawn";
        EXPECT_GE(box.yMax - box.yMin, 6) << o->name << " shows only " << box.yMax - box.yMin << " rows";
        const Contrast k = contrast(parts, box);
        EXPECT_GE(k.colour, 40) << o->name << " hardly stands out from the floor and the wall";
        // The pothole is a dark pit in dark boards: only its lit, broken lip shows it.
        if (o->name == "bucaStradale") {
            EXPECT_GE(k.light, 45) << "the pothole hardly shows in the boards";
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"tavolinoLayer2", "bucaStradale", "secchio", "puff"}));
}

// "A hole in the floor, black as ink. And it's spinning.": the hole lies flat in the floor strip
// at the floor line, seen from the side, and stays flat while it spins.
TEST_F(Cap1Looks, TheSpiderRoomsHoleLiesInTheFloorWhileItSpins) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kSpiderRoom, cap1::kLivingRoom));
    auto hole = g.find("blackHole");
    ASSERT_TRUE(hole);
    for (int turn = 0; turn < 3; ++turn) {
        g.advance(3);
        const engine::Bounds box = drawnBox(hole);
        ASSERT_LT(box.yMin, box.yMax) << "the hole is not drawn";
        EXPECT_GE(box.yMax, util::bottom() - 4) << "the hole floats above the floor";
        EXPECT_LE(box.yMax, util::bottom() + 1) << "the hole sinks below the floor line";
        EXPECT_LE(box.yMax - box.yMin, (box.xMax - box.xMin) / 3) << "a round portal, not a hole lying in the floor";
    }
}

// "I'm being MARINATED!": Tommy's head shows above the stew in the witch's cauldron, not beside
// it: he stands at the cauldron, and the cauldron hides the rest of him.
TEST_F(Cap1Looks, TommyIsInTheWitchsPot) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTommyRoom, "cap1_topRoom", {{"backFromTony", true}}));
    auto* room = play::currentRoomAs<cap1::TommyRoom>();
    ASSERT_TRUE(room);
    ASSERT_TRUE(g.runUntil([&] { return room->zoomDone(); }, 30 * 3));
    auto tommy = room->tommy();
    auto pot = g.find("tommy_cauldron");
    ASSERT_TRUE(tommy && pot);
    const engine::Bounds potBox = drawnBox(pot), inPot = drawnBox(tommy);
    ASSERT_LT(inPot.yMin, inPot.yMax) << "Tommy is not drawn";
    const double mid = (inPot.xMin + inPot.xMax) / 2;
    EXPECT_GT(mid, potBox.xMin) << "Tommy's head is beside the cauldron";
    EXPECT_LT(mid, potBox.xMax) << "Tommy's head is beside the cauldron";
    EXPECT_LE(inPot.xMax - inPot.xMin, potBox.xMax - potBox.xMin + 4) << "a head wider than the pot";
    pot->isVisible = false;
    const engine::Bounds bare = drawnBox(tommy);
    pot->isVisible = true;
    EXPECT_GT(bare.yMax, inPot.yMax + 4) << "the cauldron does not hide any of him: he is not in it";
}

// At the train the detective is a near-black silhouette against the doors: the door windows
// behind his head are light enough for the head to read.
TEST_F(Cap1Looks, TheDetectivesHeadShowsAgainstTheTrainsDoors) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kEnd, "cap1_tommy"));
    for (int id = 244; id <= 249; ++id) ASSERT_TRUE(p.dismiss(id)) << id;
    auto* scene = play::currentRoomAs<cap1::EndScene>();
    ASSERT_TRUE(scene && scene->detective() && scene->train());
    g.advanceMs(500);
    const engine::Bounds body = drawnBox(scene->detective());
    ASSERT_LT(body.yMin, body.yMax) << "the detective is not drawn";
    // His head: the top sixth of the figure.
    const engine::Bounds head{body.xMin, body.yMin, body.xMax, body.yMin + (body.yMax - body.yMin) / 6};
    const std::vector<engine::DisplayObjectPtr> figure{scene->detective()};
    EXPECT_GE(contrast(figure, head).light, 40) << "his head vanishes against what is behind it";
}

