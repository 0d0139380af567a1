/*
 * Makes the small animated props that rooms set into a display group. Each maker has one local
 * helper create the sprite in the caller's group and put it in place, then finishes its look and
 * starts its animation, so what comes back is already playing. Nothing is kept here between calls:
 * the caller holds the returned pointer if it wants to move, rename or drop the prop later.
 */
#include "chapters/cap1/cap1_props.h"

#include "engine/engine.h"
#include "engine/sheets.h"

namespace cap1 {

namespace {

std::shared_ptr<engine::SpriteObject> placed(const engine::GroupPtr& group, const char* path,
                                             std::vector<engine::Sequence> seqs, double x, double y) {
    auto s = engine::newSprite(group.get(), path, std::move(seqs));
    s->x = x;
    s->y = y;
    return s;
}

}  // namespace

std::shared_ptr<engine::SpriteObject> makeForest(const engine::GroupPtr& group) {
    auto f = placed(group, "img/forrest.png", {engine::bounce("seq1", {1, 1, 1, 2}, 1000)}, engine::centerX(),
                    engine::centerY());
    f->name = "forest";
    f->play();
    return f;
}

std::shared_ptr<engine::SpriteObject> makeLightBeam(const engine::GroupPtr& group, double x, double y) {
    auto b = placed(group, "img/fascioLuce.png", {engine::bounce("walk", {1, 1, 1, 2}, 1000)}, x, y);
    // Two beams made for one room come out with the same name, so the caller renames one of them
    // if they must be told apart.
    b->name = "lightBeam";
    b->alpha = 0.1;
    b->play();
    return b;
}

std::shared_ptr<engine::SpriteObject> makeGecko(const engine::GroupPtr& group, double x, double y) {
    auto g = placed(group, "img/geco.png", {engine::seq("walk", {1, 1, 1, 2}, 300)}, x, y);
    g->name = "gecko";
    g->rotation = 25;
    g->alpha = 0.6;
    g->xScale = g->yScale = 0.5;
    g->data["doRotate"] = true;
    g->play();
    return g;
}

std::shared_ptr<engine::SpriteObject> makeGlow(const engine::GroupPtr& group, double x, double y, double alpha) {
    auto l = placed(group, "img/light.png", {engine::seq("stay", {2, 1}, 300)}, x, y);
    l->name = "glow";
    l->setFillColor(1, 1, 0);
    l->alpha = alpha;
    l->data["noDark"] = true;
    l->play();
    return l;
}

std::shared_ptr<engine::SpriteObject> makeCurtain(const engine::GroupPtr& group, double x, double y) {
    auto c = placed(group, "img/tende.png", {engine::seq("wind", {1, 1, 1, 2}, 10000)}, x, y);
    c->name = "tende";
    c->alpha = 0.5;
    c->play();
    return c;
}

std::shared_ptr<engine::SpriteObject> makeSideBeam(const engine::GroupPtr& group, double x, double y) {
    auto b = placed(group, "img/fascioLuceSide.png", {engine::bounce("walk", {1, 1, 1, 2}, 1000)}, x, y);
    // No name is set here, unlike in the other makers; a caller that wants to find this beam by
    // name has to give it one.
    b->alpha = 0.1;
    b->setFillColor(1, 1, 0);
    b->play();
    return b;
}

}  // namespace cap1
