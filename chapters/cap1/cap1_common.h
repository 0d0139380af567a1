// What the scenes of chapter 1 share: their names, sprites cut from the chapter's sheets, and a few
// small moves the rooms make again and again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/transition.h"
#include "shell/util_saved.h"

namespace cap1 {

// ---- Scene names -----------------------------------------------------------------------------------

inline constexpr const char* kTitleCard = "cap1";
inline constexpr const char* kIntro = "cap1_intro";
inline constexpr const char* kHole = "cap1_hole";
inline constexpr const char* kBasement = "cap1_basement";
inline constexpr const char* kLivingRoom = "cap1_soggiornoVilla";
inline constexpr const char* kSpiderRoom = "cap1_stanzaRagni";
inline constexpr const char* kTimmyRoom = "cap1_timmy";
// Where Timmy's room leads: the first room upstairs.
inline constexpr const char* kTopRoom = "cap1_topRoom";

// ---- Saved keys ----------------------------------------------------------------------------------------

// A saved flag: true, or a number other than 0 (older saves stored 1).
inline bool savedFlag(const std::string& key) {
    const nlohmann::json v = util::getVar(key);
    return v.is_boolean() ? v.get<bool>() : (v.is_number() && v.get<double>() != 0);
}

// A saved count; 0 when unset or not a number.
inline int savedCount(const std::string& key) {
    const nlohmann::json v = util::getVar(key);
    return v.is_number() ? v.get<int>() : 0;
}

// ---- Sprites ------------------------------------------------------------------------------------------

// A sequence over an explicit frame list; loops 0 is endless, 1 once.
inline engine::Sequence seq(std::string name, std::vector<int> frames, double time, int loops = 0,
                            bool bounce = false) {
    engine::Sequence s;
    s.name = std::move(name);
    s.frames = std::move(frames);
    s.count = static_cast<int>(s.frames.size());
    s.time = time;
    s.loopCount = loops;
    s.loopDirection = bounce ? engine::LoopDirection::Bounce : engine::LoopDirection::Forward;
    return s;
}

struct SheetCut {
    int frameWidth = 0, frameHeight = 0, frames = 0;
    int sheetWidth = 0, sheetHeight = 0;
    int border = 0;
};

// A sprite cut from the sheet at path, showing the first entry of its first sequence, not playing.
// group nullptr: the sprite belongs to no group yet.
inline std::shared_ptr<engine::SpriteObject> sheetSprite(const engine::GroupPtr& group, const std::string& path,
                                                         const SheetCut& cut, std::vector<engine::Sequence> sequences) {
    engine::SheetOptions o;
    o.frameWidth = cut.frameWidth;
    o.frameHeight = cut.frameHeight;
    o.numFrames = cut.frames;
    o.border = cut.border;
    o.sheetContentWidth = cut.sheetWidth;
    o.sheetContentHeight = cut.sheetHeight;
    auto sheet = engine::ImageSheet::load(path, o);
    return engine::newSprite(group.get(), sheet, std::move(sequences));
}

// The forest of the title card and of the ride: two 998 x 198 frames with a border of 1, the
// first held three beats, bouncing, centred on the canvas and playing.
inline std::shared_ptr<engine::SpriteObject> makeForest(const engine::GroupPtr& group) {
    auto f = sheetSprite(group, "img/forrest.png", {998, 198, 2, 1000, 400, 1}, {seq("seq1", {1, 1, 1, 2}, 1000, 0, true)});
    f->name = "forest";
    f->x = engine::centerX();
    f->y = engine::centerY();
    f->play();
    return f;
}

// A beam of light falling from the floor above: flickers (frames 1, 1, 1, 2 bouncing), faint.
inline std::shared_ptr<engine::SpriteObject> makeLightBeam(const engine::GroupPtr& group, double x, double y) {
    auto b = sheetSprite(group, "img/fascioLuce.png", {100, 200, 2, 200, 200}, {seq("walk", {1, 1, 1, 2}, 1000, 0, true)});
    b->name = "lightBeam";
    b->x = x;
    b->y = y;
    b->alpha = 0.1;
    b->play();
    return b;
}

// The gecko that crawls round a rectangle on the wall (the caller starts util::moveAnimal).
inline std::shared_ptr<engine::SpriteObject> makeGecko(const engine::GroupPtr& group, double x, double y) {
    auto g = sheetSprite(group, "img/geco.png", {32, 64, 2, 64, 64}, {seq("walk", {1, 1, 1, 2}, 300)});
    g->name = "gecko";
    g->x = x;
    g->y = y;
    g->rotation = 25;
    g->alpha = 0.6;
    g->xScale = g->yScale = 0.5;
    g->data["doRotate"] = true;
    g->play();
    return g;
}

// A flickering yellow glow (frames 2 and 1), as candles and torches cast.
inline std::shared_ptr<engine::SpriteObject> makeGlow(const engine::GroupPtr& group, double x, double y, double alpha) {
    auto l = sheetSprite(group, "img/light.png", {128, 128, 2, 128, 256}, {seq("stay", {2, 1}, 300)});
    l->name = "glow";
    l->x = x;
    l->y = y;
    l->setFillColor(1, 1, 0);
    l->alpha = alpha;
    l->data["noDark"] = true;
    l->play();
    return l;
}

// A curtain ("img/tende.png", two 100 x 100 frames) that the draught stirs now and then, half seen.
inline std::shared_ptr<engine::SpriteObject> makeCurtain(const engine::GroupPtr& group, double x, double y) {
    auto c = sheetSprite(group, "img/tende.png", {100, 100, 2}, {seq("wind", {1, 1, 1, 2}, 10000)});
    c->name = "tende";
    c->x = x;
    c->y = y;
    c->alpha = 0.5;
    c->play();
    return c;
}

// A faint yellow beam slanting in from the side ("img/fascioLuceSide.png"), flickering.
inline std::shared_ptr<engine::SpriteObject> makeSideBeam(const engine::GroupPtr& group, double x, double y) {
    auto b = sheetSprite(group, "img/fascioLuceSide.png", {40, 200, 2}, {seq("walk", {1, 1, 1, 2}, 1000, 0, true)});
    b->x = x;
    b->y = y;
    b->alpha = 0.1;
    b->setFillColor(1, 1, 0);
    b->play();
    return b;
}

// ---- Moves ---------------------------------------------------------------------------------------------

// A linear transition of obj's properties over ms, then onDone.
inline engine::TransitionHandle moveTo(const engine::DisplayObjectPtr& obj, engine::TweenProps props, double ms,
                                       std::function<void()> onDone = {}) {
    if (!obj) return nullptr;
    engine::TweenOptions o;
    o.time = ms;
    o.onComplete = std::move(onDone);
    return engine::transitions().to(obj, std::move(props), o);
}

// Plays a sequence of a sprite from its start (a name the sheet lacks keeps the current one).
inline void playSequence(const std::shared_ptr<engine::SpriteObject>& s, const std::string& name) {
    if (!s) return;
    s->setSequence(name);
    s->play();
}

// ---- The torch in the hole -----------------------------------------------------------------------------

namespace hole {

// What Junior's torch does to a figure: lit (alpha 1, else 0), its grey, and whether it is close
// enough to count as found.
struct Light {
    bool lit = false;
    double grey = 1;
    bool found = false;
};

// The torch reaches 100 units the way Junior faces (dir "l" or "r"); a figure at his very x, at 100
// units or more, behind him or gone is dark. Under 70 units it shows in full colour and is found;
// further off it greys: 0.5 up to 80, 0.25 up to 90, 0.1 up to 100.
inline Light torchLight(double figureX, double juniorX, const std::string& juniorDir, bool gone) {
    const double d = figureX > juniorX ? figureX - juniorX : juniorX - figureX;
    const bool faces = (juniorX > figureX && juniorDir == "l") || (juniorX < figureX && juniorDir == "r");
    if (gone || !faces || d >= 100) return {};
    if (d < 70) return {true, 1, true};
    if (d < 80) return {true, 0.5, false};
    if (d < 90) return {true, 0.25, false};
    return {true, 0.1, false};
}

}  // namespace hole

// ---- Timmy's room: what an item dropped on a thing does ---------------------------------------------

namespace timmy {

// The things items can be dropped on, first phase then second. Each hotspot of the room carries
// its thing's name in fields["name"] (see targetName).
enum class Target {
    Beam, HangingKey, Magnet, Candle, Anvil, HoleFigure, Cage, Lamp, Candelabrum, Photo, Chandelier, Sofa,
    BedsideTable, SmallTable,
    Door, Hole, Gecko, SecondBeam,
};
const char* targetName(Target t);
// Things too high or too far to reach: whatever has no use there gets 154 rather than 155.
bool isTooFar(Target t);

enum class Effect {
    Reply,          // just the reply (and the achievement, when there is one)
    GeckoJoke,      // the gecko joke, then the drum roll on the next tap
    NinjaRope,      // the anchor tied to the rope
    JellyBean,      // a jelly bean of a random flavour
    ChewGum,        // the gum chewed
    Boomerang,      // the boomerang thrown at the thing
    AnvilSwings,
    KeyFalls,
    Laser,          // the glasses stick in the beam
    Climb,          // up the ninja rope
};

struct Outcome {
    Effect effect = Effect::Reply;
    int reply = 0;        // the line said (0: none, or chosen by the effect)
    int achievement = 0;  // catalogue position unlocked (0: none)
    bool operator==(const Outcome&) const = default;
};

// The first rule that matches an item dropped on a thing (the item changes of the glasses stick
// and the sticky stick are made before it, whatever the thing).
Outcome decide(Target target, const std::string& item, bool secondPhase);

}  // namespace timmy

}  // namespace cap1

// The statue-hand puzzle of the living room (chapters/cap1/cap1_manoStatua.cpp): five stone
// fingers over a bunch of keys; each finger drags some of the others with it, and the hand lets go
// when all five stand open. The overlay's pieces are named "finger1" to "finger4" and "thumb".
namespace manoStatua {

bool isShowing();
// Opens the puzzle with every finger closed; onSolved runs when the hand opens (not when the
// player closes the overlay with its button).
void show(std::function<void()> onSolved);
void hide();
// Whether the finger (1 to 4, 5 the thumb) stands open now (false when the puzzle is not shown).
bool isOpen(int finger);

}  // namespace manoStatua
