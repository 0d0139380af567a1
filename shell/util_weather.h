// The world around the hero: dust motes, snowfall and rain with lightning, snow prints and breath
// behind a walker in the snow, muddy footprints, drifting clouds, animals that walk a rectangle or
// sway, a falling leaf and falling specks, a water ripple, a splash and breaking ice.
//
// Dust, snow, rain and snow prints are spawned and moved by weatherFrame(), which the per-frame
// driver runs once a frame. Their three groups (dust, snow, rain) live on the stage for the whole
// run and come to the front when their weather starts. Every mote, flake and drop is a plain small
// object stepped once a frame (no transition each), and goes as soon as it is done.
//
// One of each, module-wide: the weather area (shared by dust, snow, rain and the lightning flash),
// the printing walker, the moving animal, the falling leaf, the ripple, the muddy prints and the
// end function of breaking ice. A new start takes its slot over.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "shell/util_effects.h"

namespace util {

// ---- The per-frame weather step ---------------------------------------------------------------

// In this order: the snow-print step (while printing); one dust spawn (while dusty); one snow
// spawn and the snow move (while snowing; otherwise flakes, puffs and prints are cleared); one
// rain spawn (while raining). Motes and drops move and finished ones go.
void weatherFrame();

// ---- Dust --------------------------------------------------------------------------------------

// Dust rises from 5 units above area's lower edge over its width: one light mote a frame
// (dark: 50 black ones, every second one 185 units higher).
void makeDustyAir(const Area& area, bool dark = false);
void stopDustyAir();

// ---- Snow --------------------------------------------------------------------------------------

// Unless it snows already: snow over area's width from 5 units below its upper edge. The first
// frame bursts 50 flakes in ten rows, then one flake falls in every frame.
void makeSnowing(const Area& area);
// Snowing off (the flakes are cleared from the next frame); the snow group back at x 0.
void stopSnow();
// A new empty snow group replaces the old one.
void renewSnowGroup();
// One frame of drift for the flakes, and for the printing walker's breath puffs and snow prints.
void moveSnowGroup(double scroll);
void destroySnow(bool flakes = true, bool prints = true, bool breath = true);
// The group of the flakes; a room may shift its x to scroll the snow with its set.
engine::GroupPtr snowGroup();

// walker leaves snow prints in group (the group that holds it) and breathes puffs every 50 frames.
// A walker named "Junior" breathes 10 units lower. The walker's data may carry "verticalPrints",
// "stopBreathing" and "yShift".
void makeSnowPrinting(const engine::DisplayObjectPtr& walker, const engine::GroupPtr& group);
void stopSnowPrinting();
// The scroll per frame of the snow, its puffs and its prints (rooms that scroll their set under a
// standing hero pass the walking direction x 1.7 while he walks, 0 when he stops).
void setWalkingDir(double scroll);

// ---- Rain and lightning -----------------------------------------------------------------------

// drops streaks a frame from area's upper edge; with lightning a flash comes once in 50 frames.
void makeRaining(const Area& area, int drops, bool lightning = true);
void stopRain();
// One lightning flash over the last weather area set.
void flash();

// Whether each weather runs (for the teardown and tests).
bool isDusty();
bool isSnowing();
bool isRaining();
bool isSnowPrinting();
engine::GroupPtr dustGroup();
engine::GroupPtr rainGroup();

// ---- Clouds ------------------------------------------------------------------------------------

using CloudList = std::vector<std::shared_ptr<engine::ImageObject>>;
// Four pixelated clouds left of the screen (each keeps its start x in data "orgX").
CloudList createColuds(const engine::GroupPtr& group, double dy = 0);
// Moves each cloud by speed; one past the right edge + 100 (moving right) or past -100 (moving
// left) goes back to its start. Rooms call it every frame.
void moveCloud(const CloudList& clouds, double speed = 1);

// ---- Animals -----------------------------------------------------------------------------------

// obj walks a rectangle in four legs for good: right by data "deltaX" (100) over "timeX" (3000 ms),
// down by "deltaY" (50) over "timeY" (3000 ms), left, up. "doReverse" mirrors it before each
// vertical leg, "doReverseY" flips it before each horizontal leg, "doRotate" turns it 90 degrees
// at every leg. One moving object at a time: a new one ends the chain of the old.
void moveAnimal(const engine::DisplayObjectPtr& obj);
// obj sways to data "swingValue" (5) degrees and "yDelta" (0) down over "time" (1000 ms) and back;
// while the loop flag of the latest call is true it sways again. Each object has its own chain.
void swingAnimal(const engine::DisplayObjectPtr& obj, bool loop);
// Ends every animal move under way (the walk and every sway, wherever started) and forgets the
// moving object.
void stopAnimals();

// ---- Leaves and specks ------------------------------------------------------------------------

// obj flutters down in steps of yDest / 5, turning, until it passes yDest, then goes. One leaf at
// a time: a leaf still falling is removed.
void fallLikeLeaf(const engine::DisplayObjectPtr& obj, double yDest);
// count yellow specks around x that drift down and fade over 3000 ms.
void makefFallingLeaf(double x, double spread, int count, const engine::GroupPtr& group);

// ---- Water -------------------------------------------------------------------------------------

// A ripple at (x, y + 35) that grows from half size to full every 1000 ms; one at a time (the
// running one is returned).
std::shared_ptr<engine::ImageObject> createCircles(double x, double y, const engine::GroupPtr& group);
void stopCircles();
// The splash sprite ("walk": frames 1 and 4), neither placed nor started.
std::shared_ptr<engine::SpriteObject> createSplash(const engine::GroupPtr& group);
// Breaking ice at x, y, playing once; onEnd of the latest call runs when any of them ends.
std::shared_ptr<engine::SpriteObject> createCrashingIce(double x, double y, const engine::GroupPtr& group,
                                                        std::function<void(const engine::SpriteEvent&)> onEnd);

// ---- Muddy prints ------------------------------------------------------------------------------

// Unless prints run already: every 300 ms, when walker has moved more than 10 units since the last
// print, a brown print at its feet in group.
void createPrints(const engine::DisplayObjectPtr& walker, const engine::GroupPtr& group);
// true from createPrints until destroyPrints (stopPrints leaves it: the shoes are still muddy).
bool isPerformingPrints();
void stopPrints();
void destroyPrints();

}  // namespace util
