/*
 * Builds the furniture, animals, pictures and backdrops that rooms are dressed with. For most
 * sprites a key picks an image and its sequences from one table built on first use; the sprite is
 * then positioned, put into a group and, for some props, started. Others are handed over ungrouped
 * or standing still, and the room must insert or play them. Still pictures skip the table and load
 * straight from a path. The fridge is the one prop with state here: a single open flag, which
 * createFrigo shuts and toggleFrigo flips.
 */
#include "shell/util_props.h"

#include "engine/sheets.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_widgets.h"
#include "shell/util_world_detail.h"

namespace util {

namespace {

using engine::LoopDirection;
using world::concat;
using world::hold;
using world::range;
using world::seq;

constexpr int kLoop = 0, kOnce = 1, kTwice = 2;

// One sheet: the image and its sequences (the first is shown until another is set); its frame grid
// is the image manifest's.
struct PropSheet {
    // Used unless the caller of make gives its own path; the sequences stay the same either way.
    std::string path;
    std::vector<engine::Sequence> sequences;
};

// A still frame (played, it ends at once).
engine::Sequence still(std::string name, int frame) { return seq(std::move(name), {frame}, 0, kOnce); }

// Built at the first call and kept for the rest of the run, so later calls only look it up.
const std::map<std::string, PropSheet>& sheets() {
    static const std::map<std::string, PropSheet> table = [] {
        std::map<std::string, PropSheet> t;
        // The key doubles as the file name: "owl" loads "img/owl.png". Adding a key twice would
        // replace the first entry.
        auto add = [&](const std::string& key, std::vector<engine::Sequence> s) {
            t[key] = PropSheet{"img/" + key + ".png", std::move(s)};
        };
        add("bidone", {seq("on", {1, 2}, 200)});
        add("lavatrice", {seq("on", range(1, 3), 200), still("off", 4)});
        // One frame held for 5000 ms and played twice, so a started sequence lasts 10 seconds
        // instead of ending at once as still does.
        add("botola2",
            {seq("locked", {1}, 5000, kTwice), seq("closed", {2}, 5000, kTwice), seq("opened", {3}, 5000, kTwice)});
        add("shiningItem", {seq("1", {1, 2}, 1000)});
        add("fontanaCupido", {still("clean", 1), seq("body", range(2, 4), 500)});
        add("armadietto", {still("closed", 1), still("opened", 2)});
        add("cesso", {still("closed", 1), still("opened", 2)});
        add("frigo", {still("closed", 1), still("opened", 2)});
        add("altalena", {seq("1", range(1, 4), 3000)});
        // The time covers the whole list, so each of the four steps lasts 487.5 ms. Frame 2 is
        // listed again after 3 so that the loop swings back instead of jumping from 3 to 1.
        add("pendolo", {seq("1", {1, 2, 3, 2}, 1950)});
        add("ventola", {seq("walk", range(1, 4), 250)});
        {
            // Sequence "4" holds frame 1, "3" frame 2, "2" frame 3, "1" frame 4: nine steps, then the
            // flash of frame 5 for one.
            std::vector<engine::Sequence> s;
            // The names count down as k counts up, so "4" is pushed first and is what shows when
            // no sequence is chosen. Ten steps over 3000 ms make 300 ms each: 2.7 seconds of the
            // held frame, then 0.3 of the flash.
            for (int k = 1; k <= 4; ++k) s.push_back(seq(std::to_string(5 - k), concat(hold(k, 9), {5}), 3000));
            s.push_back(seq("off", {5, 6}, 500, kOnce));
            add("quadroAgnese", std::move(s));
        }
        // 28 steps over 5000 ms, about 179 ms each: frames 1 to 4 pass in roughly 0.7 seconds,
        // then frame 5 rests for about 4.3. Changing the hold count also changes the speed of the
        // moving part.
        add("machineOspizio", {seq("on", concat(range(1, 4), hold(5, 24)), 5000), still("off", 5)});
        add("faces", {still("1", 1)});
        add("funeSospesa", {seq("on", {1, 2}, 1000)});
        add("pesceRosso", {seq("stay", range(1, 11), 2000)});
        add("lettoreBedge", {still("ko", 1), still("ok", 2)});
        add("owl",
            {seq("stay", concat(range(1, 5), hold(6, 11)), 3000, kLoop, LoopDirection::Bounce), seq("vola", {6, 7}, 300),
             still("dead", 7)});
        add("dog", {seq("walk", {2, 3, 4, 3}, 1000), seq("stay", {1, 4}, 500, kLoop, LoopDirection::Bounce)});
        add("corvo", {seq("on", {1, 2, 3, 2, 1}, 500, kTwice, LoopDirection::Bounce)});
        add("fango", {seq("fangheggia", range(1, 5), 1500)});
        add("bat", {seq("stay", {1, 2}, 200)});
        // 30 steps over 3500 ms: frame 2 is held for 2.8 seconds, then frames 3 to 8 run through
        // in 0.7.
        add("rubinetto", {seq("on", concat(hold(2, 24), range(3, 8)), 3500), still("off", 1)});
        add("calderone", {seq("on", {1, 2}, 300), still("off", 3)});
        add("tv", {seq("gray", range(1, 4), 300)});
        add("lampadario", {still("off", 1), seq("on", {2, 3}, 300)});
        add("bottone2", {seq("goup", range(1, 6), 2000, kOnce), seq("godown", range(6, 1), 2000, kOnce)});
        add("candela", {seq("on", {1, 2}, 300), still("off", 3)});
        // The two window sheets are cut from the path a room gives.
        add("finestra", {seq("stay", concat(hold(4, 14), range(1, 4)), 3000)});
        add("finestraOspizio", {seq("crash", range(1, 4), 500, kOnce)});
        return t;
    }();
    return table;
}

// A sprite of the named sheet (from path when given), at x, y, not yet in any group.
SpritePtr make(const std::string& key, double x = 0, double y = 0, const std::string& path = "") {
    // at throws for a key missing from the table, so a new prop needs its add line above before
    // anything can make it.
    const PropSheet& p = sheets().at(key);
    auto sp = engine::makeSprite(path.empty() ? p.path : path, p.sequences);
    // The name is the key even when another path is given, so such a sprite can't be told apart by
    // name.
    sp->name = key;
    sp->x = x;
    sp->y = y;
    return sp;
}

// Puts the sprite into the group but doesn't start it; it shows its first sequence until a room or
// playing changes that.
SpritePtr placed(const std::string& key, double x, double y, const engine::GroupPtr& group) {
    auto sp = make(key, x, y);
    world::insertInto(group.get(), sp);
    return sp;
}

// An empty sequence keeps the sheet's first one, so the order of the entries in the table decides
// what plays by default.
SpritePtr playing(SpritePtr sp, const std::string& sequence = "") {
    if (!sequence.empty()) sp->setSequence(sequence);
    sp->play();
    return sp;
}

ImagePtr image(const std::string& path, double x, double y, const engine::GroupPtr& group, const std::string& name) {
    auto img = engine::newImage(group.get(), path, x, y);
    img->name = name;
    return img;
}

// The fridge of the room now shown: open or shut.
struct Frigo {
    bool open = false;
};
// Returns a reference into the slot, so callers assign through it. The flag outlives a room and
// falls back to shut only when the slot is reset or createFrigo clears it.
bool& frigoOpen() { return game::untilReset<Frigo>().open; }

}  // namespace

SpritePtr createBidone(double x, double y, const engine::GroupPtr& group) { return playing(placed("bidone", x, y, group)); }
// An empty sequence plays "on", the first in the table; "off" has to be asked for.
SpritePtr createLavatrice(double x, double y, const std::string& sequence, const engine::GroupPtr& group) {
    return playing(placed("lavatrice", x, y, group), sequence);
}
// Left standing on "locked", the first sequence; the room picks another and plays it.
SpritePtr createbotola2(double x, double y, const engine::GroupPtr& group) { return placed("botola2", x, y, group); }
SpritePtr createshiningItem(double x, double y, const engine::GroupPtr& group) {
    return playing(placed("shiningItem", x, y, group));
}
SpritePtr createaltalena(double x, double y, const engine::GroupPtr& group) { return playing(placed("altalena", x, y, group)); }
SpritePtr creatependolo(double x, double y, const engine::GroupPtr& group) { return playing(placed("pendolo", x, y, group)); }
// Takes "1" to "4" or "off"; left empty it plays "4".
SpritePtr createQuadroAgnese(double x, double y, const std::string& sequence, const engine::GroupPtr& group) {
    return playing(placed("quadroAgnese", x, y, group), sequence);
}
SpritePtr createFune(double x, double y, const engine::GroupPtr& group) { return playing(placed("funeSospesa", x, y, group)); }
SpritePtr createPesceRosso(double x, double y, const engine::GroupPtr& group) {
    return playing(placed("pesceRosso", x, y, group));
}
SpritePtr createCorvo(double x, double y, const engine::GroupPtr& group) { return placed("corvo", x, y, group); }
SpritePtr createcalderone(double x, double y, const engine::GroupPtr& group) {
    return playing(placed("calderone", x, y, group), "on");
}
SpritePtr createbottone2(double x, double y, const engine::GroupPtr& group) { return placed("bottone2", x, y, group); }
SpritePtr createMachineOspizio(const engine::GroupPtr& group, double x, double y) {
    return playing(placed("machineOspizio", x, y, group), "on");
}
SpritePtr createLettoreBedge(const engine::GroupPtr& group, double x, double y) { return placed("lettoreBedge", x, y, group); }
SpritePtr createOwl(const engine::GroupPtr& group, double x, double y) { return playing(placed("owl", x, y, group), "stay"); }

// This sprite and the four below come back at 0, 0, in no group and not playing. The caller must
// insert and place them.
SpritePtr createFontanaCupido() { return make("fontanaCupido"); }
SpritePtr createArmadietto() { return make("armadietto"); }
SpritePtr createCesso() { return make("cesso"); }
SpritePtr createBat() { return make("bat"); }
SpritePtr createCandela() { return make("candela"); }
// Inserted at 0, 0 and already walking; the caller moves it to its place.
SpritePtr createDog(const engine::GroupPtr& group) {
    auto d = make("dog");
    world::insertInto(group.get(), d);
    return playing(d, "walk");
}

SpritePtr createFaces(int frame) {
    const PropSheet& p = sheets().at("faces");
    auto sheet = engine::loadSheet(p.path);
    // The inner max keeps the upper bound at 1 or more, since clamp is undefined when the bounds
    // cross. For a sheet of 8 frames, 0 becomes 1 and 12 becomes 8.
    frame = std::clamp(frame, 1, std::max(1, sheet->frameCount()));
    // The table supplies only the path here. The sprite gets a single sequence named after the
    // clamped frame, so asking for 12 of 8 gives one called "8".
    auto sp = std::make_shared<engine::SpriteObject>(sheet, std::vector<engine::Sequence>{still(std::to_string(frame), frame)});
    sp->name = "faces";
    return sp;
}

SpritePtr createVentola(double x, const engine::GroupPtr& group) {
    return playing(placed("ventola", x, engine::centerY() + 30, group));
}

SpritePtr createFango(double x, const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg) {
    auto sp = placed("fango", x, 0, group);
    // Replaces the y of 0 given above. It runs while the sprite is still at full scale; scaling
    // first could change the y that comes out.
    SetItemYToBottom(sp.get(), bg.get(), 0);
    sp->xScale = sp->yScale = 0.5;
    return playing(sp);
}

SpritePtr createRubinetto(double x, const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg) {
    auto sp = placed("rubinetto", x, 0, group);
    SetItemYToBottom(sp.get(), bg.get(), -15);
    sp->xScale = sp->yScale = 0.8;
    return playing(sp, "on");
}

SpritePtr createTv(const std::string& sequence, double x, const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg) {
    auto stand = image("img/comodinoTv.png", engine::centerX(), 0, group, "comodinoTv");
    SetItemYToBottom(stand.get(), bg.get(), -5);
    stand->setFillColor(0.2, 0.2, 0.2);
    // Needs the stand already on the floor, because the set's y is taken 45 units above the
    // stand's. Being inserted after the stand, the set is drawn in front of it.
    auto set = placed("tv", x, stand->y - 45, group);
    return playing(set, sequence);
}

SpritePtr createLampadario(const std::string& sequence, double x, const engine::GroupPtr& group,
                           const engine::DisplayObjectPtr& bg) {
    auto sp = placed("lampadario", x, 0, group);
    // Hangs the lamp 100 units above the y at which it would stand on the floor.
    sp->y = calcBottom(sp.get(), bg.get()) - 100;
    // Only chosen, not played: "on" shows its first frame without flickering until the room plays
    // it.
    sp->setSequence(sequence);
    return sp;
}

// A path swaps the image but keeps the sequence "stay", so the replacement sheet needs at least
// four frames.
SpritePtr createFinestra(double x, const engine::GroupPtr& group, const std::string& path) {
    auto sp = make("finestra", x, engine::centerY() - 40, path.empty() ? "img/finestra2.png" : path);
    world::insertInto(group.get(), sp);
    return playing(sp);
}

// Shown on the first frame of "crash" and not started; the room plays it when the window is to
// break, and it runs once.
SpritePtr createFinestraOspizio(double x, const engine::GroupPtr& group, const std::string& path) {
    auto sp = make("finestraOspizio", x, engine::centerY(), path.empty() ? "img/finestraOspizio.png" : path);
    world::insertInto(group.get(), sp);
    return sp;
}

ImagePtr createCartello(double x, double y, const engine::GroupPtr& group) {
    return image("img/cartello.png", x, y, group, "cartello");
}
ImagePtr createCartelloR(double x, double y, const engine::GroupPtr& group) {
    return image("img/cartelloFreccia.png", x, y, group, "cartelloFreccia");
}
// The right-hand sign mirrored by a negative x scale. It keeps the name "cartelloFreccia", so a
// search by name finds both directions.
ImagePtr createCartelloL(double x, double y, const engine::GroupPtr& group) {
    auto img = createCartelloR(x, y, group);
    img->xScale = -1;
    return img;
}

ImagePtr createTavolino(const engine::GroupPtr& group, double x, double dy, const engine::DisplayObjectPtr& bg) {
    auto img = image("img/tavolino.png", x, 0, group, "tavolino");
    SetItemYToBottom(img.get(), bg.get(), dy);
    img->yScale = 0.7;
    return img;
}

ImagePtr createTomba(int n, double x, double y, const engine::GroupPtr& group) {
    return image("img/tomba-" + std::to_string(n) + ".png.png", x, y, group, "tomba");
}

ImagePtr createQuadroOriz(int n, const engine::GroupPtr& group, double x) {
    // n is only part of the path: 2 loads "img/quadroOriz2.png", but the name stays "quadroOriz"
    // for each picture.
    auto img = image("img/quadroOriz" + std::to_string(n) + ".png", x, engine::centerY() - 25, group, "quadroOriz");
    img->setFillColor(0.5, 0.5, 0.5);
    img->xScale = img->yScale = 0.8;
    return img;
}

HotspotPtr createQuadro(int n, const engine::GroupPtr& group, double x, HotspotList* hotspots) {
    auto img = image("img/quadro" + std::to_string(n) + ".png", x, engine::centerY(), group, "quadro");
    img->setFillColor(0.5, 0.5, 0.5);
    img->xScale = img->yScale = 0.8;
    auto h = makeHotspot(img);
    // Equal to indexInPosition below, so the two numbers must be changed together.
    h->index = 329;
    h->fields["indexInPosition"] = 329;
    h->fields["indexCiulato"] = 331;
    if (hotspots) hotspots->push_back(h);
    return h;
}

// The sprite is not put into a group here; the caller inserts it through the returned hotspot's
// obj.
HotspotPtr createFrigo(HotspotList& hotspots, double x) {
    auto sp = make("frigo", x, 0);
    auto h = makeHotspot(sp);
    h->fields["openedIndex"] = 988;
    h->fields["closedIndex"] = 987;
    // The flag may still be true from an earlier room. Without this, a new fridge would show
    // "closed" while counting as open, and the first press would shut it instead of opening it.
    frigoOpen() = false;
    addDetectableItem(hotspots, h, 987, [](Hotspot& f) { toggleFrigo(f); });
    return h;
}

// Flips the flag first and derives the rest from it: from shut, a press gives "opened", comment
// 988 and full brightness; the next gives "closed", 987 and half grey. The two numbers repeat the
// fields set in createFrigo and must stay in step with them.
void toggleFrigo(Hotspot& fridge) {
    frigoOpen() = !frigoOpen();
    auto sp = fridge.as<engine::SpriteObject>();
    if (frigoOpen()) {
        if (sp) sp->setSequence("opened");
        fridge.index = 988;
        if (fridge.obj) fridge.obj->setFillColor(1, 1, 1);
    } else {
        if (sp) sp->setSequence("closed");
        fridge.index = 987;
        if (fridge.obj) fridge.obj->setFillColor(0.5, 0.5, 0.5);
    }
    playSoundEffect("doorFridge", 0);
}

bool isFrigoOpen() { return frigoOpen(); }

std::pair<SpritePtr, SpritePtr> createShiningCandela(double x, double y, const engine::GroupPtr& group) {
    // Made before the candle is inserted, so the candle is drawn in front of its glow.
    auto glow = createLightTonda(x, y, group);
    auto candle = createCandela();
    candle->x = x;
    candle->y = y;
    world::insertInto(group.get(), candle);
    playing(candle, "on");
    return {glow, candle};
}

// Only the town picture is returned; the other pieces are reachable through the group alone.
// Without parkSide the strip is just town, fence and villa.
ImagePtr createTownStrip(const engine::GroupPtr& group, bool parkSide) {
    const double cx = engine::centerX(), cy = engine::centerY();
    auto town = createNewImage("img/paeseBg.png", cx, cy, group);
    createNewImage("img/staccionatamini.png", cx, 50, group);
    if (!parkSide) {
        createNewImage("img/villetta.png", cx, 20, group);
        return town;
    }
    const double kerb = cy - 30;
    // Stands a picture on the kerb line. It is made at y 0 first because its height is known only
    // once loaded, then raised by half its scaled height: with the kerb at 130, height 100 and
    // scale 0.8, y becomes 90 and the lower edge 90 + 40 = 130.
    auto onKerb = [&](const std::string& path, double x, double scale = 1) {
        auto img = createNewImage(path, x, 0, group);
        img->xScale = img->yScale = scale;
        img->y = kerb - img->height() * scale / 2;
        return img;
    };
    // The tree goes behind the fence, then the town behind the tree. In the opposite order the
    // town would cover the tree. Both also end up behind anything the group held before.
    onKerb("img/alberoParco.png", 0)->toBack();
    town->toBack();
    onKerb("img/palla.png", 200);
    onKerb("img/cespuglio1.png", cx);
    onKerb("img/panchina.png", cx + 200, 0.8);
    onKerb("img/idrante.png", 100);
    onKerb("img/idrante.png", 900);
    onKerb("img/scivolo.png", 700);
    return town;
}

}  // namespace util
