// Scene effects of util: the black fader of scene changes, the colour blink of one object, faint
// flickering light beams and glows, the darkening of a room at night, small styling of controls
// and frames, and breath puffs in the cold.
//
// The fader and the blink each have one module-wide slot; every other effect is a plain display
// object that lives in the group it is given and goes with it.
//
// Flags and values the effects read from or leave on display objects (in obj->data):
//   "noDark"   true: endark leaves the object alone (lights, glows, the alert icon set it);
//   "r1" "g1" "b1", "r2" "g2" "b2", "time": the two blink colours and the step length (ms);
//   "yShift"   vertical offset of an object's breath puffs (0 is stored when unset);
//   "isBreath" on puffs that the snow driver moves (breath), "isSnowPrint" on snow prints.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/display.h"
#include "engine/types.h"

namespace util {

// Any box given by its centre and size: rooms pass their background, some a plain record.
// Made from an object, the size is the object's as drawn (scale included).
struct Area {
    double x = 0, y = 0, width = 0, height = 0;
    Area() = default;
    Area(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
    Area(const engine::DisplayObject& o);  // NOLINT: rooms pass their background as it is
    // nullptr: an empty box at 0, 0.
    template <class T>
        requires std::is_base_of_v<engine::DisplayObject, T>
    Area(const std::shared_ptr<T>& o) {  // NOLINT
        if (o) *this = Area(static_cast<const engine::DisplayObject&>(*o));
    }
};

// A colour {r, g, b, a} in 0..1, by position, as the lights take it.
struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

// ---- Fades -------------------------------------------------------------------------------------

// A new black rectangle over area (area width + 100 by area height) on top of group, fading from
// transparent to opaque over ms, then onDone. It becomes the fader; the previous one stays in its
// own group. Returns it (callers may recolour it: white for a fade to white).
std::shared_ptr<engine::RectObject> fadeOut(const engine::GroupPtr& group, double ms, const Area& area,
                                            std::function<void()> onDone = {});
// The fader (a new opaque one when there is none, or when the old one went with its group), made
// opaque black, moved on top of group and faded from its present alpha to 0 over ms, then onDone.
// It stays, transparent, until destroyFader.
std::shared_ptr<engine::RectObject> fadeIn(const engine::GroupPtr& group, double ms, const Area& area,
                                           std::function<void()> onDone = {});
// fadeOut over ms, then fadeIn over ms, then onDone. Returns the fader of the fade-out.
std::shared_ptr<engine::RectObject> fadeOutAndIn(const engine::GroupPtr& group, double ms, const Area& area,
                                                 std::function<void()> onDone = {});
void destroyFader();
// The fader now in the slot (nullptr when none).
std::shared_ptr<engine::RectObject> currentFader();

// ---- Blinking ----------------------------------------------------------------------------------

// obj becomes the one blinking object: its fill moves every "time" ms (500 when unset) with
// in-cubic easing, first to (r2, g2, b2), then to (r1, g1, b1), and so on. A blink that was
// running stops where it is.
void startBlinkingObj(const engine::DisplayObjectPtr& obj);
// Ends the blink and leaves the object in its second colour.
void stopBlinkingObj();
engine::DisplayObjectPtr blinkingObj();

// ---- Lights ------------------------------------------------------------------------------------
// Beams flicker (frames 1, 1, 1, 2 over 1000 ms, bouncing, looping) from the start. A missing
// group makes a new one on the stage, which the caller inserts where it wants.

// Two ceiling beams at (x, centre y) and (x + 20, centre y - 5), mirrored and twice as wide,
// alpha 0.05 (or the colour's alpha, tinted by it), noDark. Returns the group.
engine::GroupPtr createCealingLight(double x, engine::GroupPtr group = nullptr, std::optional<Rgba> rgba = {});
// One ceiling beam at (x, centre y), unscaled, alpha 0.3, noDark.
std::shared_ptr<engine::SpriteObject> createCealingLight2(double x, const engine::GroupPtr& group);
// A round yellow glow at x, y, doubled, alpha 0.1, noDark.
std::shared_ptr<engine::SpriteObject> createLightTonda(double x, double y, const engine::GroupPtr& group);
// One wall beam near the left edge (side "r": the right edge), alpha 0.2, noDark.
std::shared_ptr<engine::SpriteObject> fascioDiLuce(const engine::GroupPtr& group, const std::string& side);
// Two faint wall beams near the left edge (side "r": the right edge), alpha 0.05 (or the colour's),
// noDark only when asked. Returns the group.
engine::GroupPtr createLight(engine::GroupPtr group = nullptr, const std::string& side = "l", std::optional<Rgba> rgba = {},
                             bool noDark = false);
// Three paused white glows of growing size, left of the centre.
void tripleLight(const engine::GroupPtr& group);

// ---- Darkness ----------------------------------------------------------------------------------

// Every direct child of group without "noDark" gets the fill (level, level, level). Child groups
// have no fill of their own and are left as they are (rooms darken them with their own call).
void endark(const engine::GroupPtr& group, double level = 0.5);
// bg greyed to half, and three black bands of alpha 0.2 across bg's top (30, 60 and 90 high) in
// group (a new group on the stage when none). Returns the group.
engine::GroupPtr createDarkAtmosphere(const engine::DisplayObjectPtr& bg, engine::GroupPtr group = nullptr);

// ---- Styling -----------------------------------------------------------------------------------

void pixelateObj(const engine::DisplayObjectPtr& obj, int blockSize);
// Two thin bars beside rect (2 wide, rect height - 4 high) in rect's parent, in colour.
struct PixelBorders {
    std::shared_ptr<engine::RectObject> leftBorder, rightBorder;
};
PixelBorders pixelizeRect(const engine::DisplayObjectPtr& rect, const engine::Color& colour);
// The pale-yellow tint (1, 1, 0.8) of on-screen controls.
void seppiamiLevante(const engine::DisplayObjectPtr& obj);

// ---- Breath ------------------------------------------------------------------------------------

// One grey puff from obj that rises 50 units and drifts while fading out over 6000 ms.
std::shared_ptr<engine::RectObject> staticBreath(const engine::DisplayObjectPtr& obj);
// One puff left to the snow driver, which moves and removes it.
std::shared_ptr<engine::RectObject> breath(const engine::DisplayObjectPtr& obj);

}  // namespace util
