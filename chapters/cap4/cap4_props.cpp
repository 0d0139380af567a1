/*
 * Sets chapter 4's shared scenery into the group the room passes, keeping no state of its own.
 * Bushes and trees go through one placing routine and are tinted or mirrored afterwards, which
 * leaves their height alone. The door and the wall lights come from util, and the door is then
 * given its name, height, line and sound.
 */
#include "chapters/cap4/cap4_props.h"

#include <cmath>

#include "chapters/cap4/cap4.h"
#include "engine/engine.h"
#include "shell/util_audio.h"
#include "shell/util_hotspots.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace cap4 {

ImagePtr standingScaled(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, const std::string& path,
                        double x, double scale, double dy) {
    auto img = util::createNewImage(path, x, 0, group);
    if (!img) return img;
    img->xScale = img->yScale = scale;
    const double floor = bg ? bg->y + bg->height() / 2 : util::bottom();
    // The picture is placed by its centre, so half its scaled height comes off the floor: 100 high
    // at scale 0.8 on a floor at 320 gives 320 - 40 = 280. Without a bg, util::bottom() is the
    // floor.
    img->y = floor - img->height() * std::abs(scale) / 2 + dy;
    return img;
}

ImagePtr bush(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double x, double level,
              double scale) {
    auto b = standingScaled(group, bg, "img/cespuglio1.png", x, scale);
    if (b) {
        b->name = "bush";
        b->setFillColor(level);
    }
    return b;
}

void edgeBushes(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double level, double rightX) {
    bush(group, bg, 25, level);
    auto right = bush(group, bg, rightX, level);
    // Only xScale changes sign, so the bush is mirrored without leaving the floor.
    if (right) right->xScale = -right->xScale;
}

ImagePtr tree(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double x, double scale, bool mirrored,
              double level) {
    auto t = standingScaled(group, bg, "img/alberoParco.png", x, scale);
    if (t) {
        t->name = "tree";
        if (mirrored) t->xScale = -t->xScale;
        t->setFillColor(level);
    }
    return t;
}

util::HotspotPtr knockingDoor(const engine::DisplayObjectPtr& bg, double x, const engine::GroupPtr& group) {
    util::HotspotPtr door = util::createClosedDoor(bg, x, nullptr, group);
    if (door->obj) {
        door->obj->name = "houseDoor";
        door->obj->y = util::calcBottom(door->obj.get(), bg.get()) - 18;
    }
    door->index = lines::kHouseDoor;
    door->makeSound = [] { util::playSoundEffect("knocking", 0); };
    return door;
}

void wallLights(const engine::GroupPtr& group) {
    util::createLight(group, "l");
    util::createLight(group, "r");
}

}  // namespace cap4
