// The corridors' common set and rules (see cap5_ospizioCorridoi.h).
#include "chapters/cap5/cap5_ospizioCorridoi.h"

#include "chapters/cap5/cap5_ward.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "shell/achievements.h"
#include "shell/util_effects.h"
#include "shell/util_props.h"

namespace cap5 {

namespace {
// Ladies put down in one visit for the achievement.
constexpr int kDropsForAchievement = 10;
}  // namespace

// Both comparisons are strict and any dir other than "r" counts as left. With x 200 and reach 50,
// a hero facing right is blocked between 150 and 200 but free at exactly 150 or 200; facing left
// he is blocked between 200 and 250.
bool Corridor::inTheWay(double heroX, const std::string& dir, double x, double reach) {
    if (dir == "r") return heroX > x - reach && heroX < x;
    return heroX > x && heroX < x + reach;
}

// Without furniture the early return leaves both chairs null and furniture_ empty, so only a
// corridor built with true may place things by the chairs.
void Corridor::buildCorridor(bool withFurniture) {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/ospedaleRoomBg.png", cx, cy);
    bg->name = "corridorWall";
    util::endark(back());  // only the wall: what follows keeps its own colours
    chandelier_ = util::createLampadario("off", cx, back(), bg);
    chandelier_->name = "chandelier";
    if (!withFurniture) return;
    auto cabinet = image("img/mobilioOspizio.png", cx, cy + 65);
    cabinet->name = "cabinet";
    cabinet->xScale = cabinet->yScale = ward::kCabinetHeight / cabinet->height();
    auto plant = image("img/pianta2.png", cx, cy + 18);
    plant->name = "plant";
    plant->xScale = plant->yScale = 0.5;
    leftChair_ = image("img/sedia2.png", cx - 100, cy + 63);
    leftChair_->name = "chair";
    rightChair_ = image("img/sedia2.png", cx + 100, cy + 63);
    rightChair_->name = "chair";
    furniture_ = {cabinet, plant, leftChair_, rightChair_};
}

// The flag stays as last set, so the corridors call this each frame with a fresh answer; turning
// away from a lady then frees him.
void Corridor::holdHero(bool held) {
    if (hero) play::setFlag(hero, "stay", held);
}

// The line is tested before the count goes up and the unlock by equality, so each happens once: an
// eleventh drop only adds to drops_.
void Corridor::ladyPutDown() {
    if (drops_ == 0) say(lines::kLadyPutDown);
    if (++drops_ == kDropsForAchievement) achievements::unlock(achievements::keyAt(kTenLadiesAchievement));
}

}  // namespace cap5
