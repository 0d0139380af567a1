/*
 * Builds and animates the visual effects of scenes on top of the engine's display objects, tweens
 * and timers. The fader and the blink keep their state in one shared record, so a call made in one
 * place can be continued or ended from another: fadeOut leaves its rectangle in the slot, fadeIn
 * takes it from there, and destroyFader empties it. A blink is a chain of steps in which each one
 * starts a colour tween and a one-shot timer for the next, until a check at the start of a step
 * ends it. Lights, bands, borders and breath puffs are built, styled and handed to a group without
 * being remembered here. The "noDark" mark that lights set is what endark looks for.
 */
#include "shell/util_effects.h"

#include "engine/sheets.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/filter.h"
#include "shell/lifetime.h"
#include "shell/util_frame.h"
#include "shell/util_world_detail.h"

namespace util {

using world::flag;
using world::num;

// The size takes the absolute scale because mirrored objects have a negative one: a width of 100
// at xScale -2 gives 200, not -200. x and y are copied as they are.
Area::Area(const engine::DisplayObject& o)
    : x(o.x), y(o.y), width(o.width() * std::abs(o.xScale)), height(o.height() * std::abs(o.yScale)) {}


namespace {

// The blink's timer and tween handles are kept so that a running step can be cut short. The parity
// of blinkCounter picks the colour of a step.
struct Slots {
    std::shared_ptr<engine::RectObject> fader;
    engine::DisplayObjectPtr blinkObj;
    engine::TimerHandle blinkTimer;
    engine::TransitionHandle blinkTween;
    int blinkCounter = 0;
};
Slots& slots() { return game::untilReset<Slots>(); }

// The extra 100 of width spills 50 past each side: an area 480 wide gets a rectangle of 580. The
// fill stays fully opaque, and fades work on the object's own alpha.
std::shared_ptr<engine::RectObject> newFaderRect(const engine::GroupPtr& group, const Area& area, double alpha) {
    auto r = std::make_shared<engine::RectObject>(area.width + 100, area.height);
    r->x = area.x;
    r->y = area.y;
    r->name = "fader";
    r->setFillColor(0, 0, 0, 1);
    r->alpha = alpha;
    world::insertInto(group.get(), r);
    return r;
}

engine::TweenOptions timed(double ms, std::function<void()> onDone) {
    engine::TweenOptions o;
    o.time = ms;
    o.onComplete = std::move(onDone);
    return o;
}

}  // namespace

// ---- Fades ---------------------------------------------------------------------------------------

std::shared_ptr<engine::RectObject> fadeOut(const engine::GroupPtr& group, double ms, const Area& area,
                                            std::function<void()> onDone) {
    auto& s = slots();
    auto r = newFaderRect(group, area, 0);
    r->toFront();
    s.fader = r;
    engine::transitions().to(r, {{"alpha", 1}}, timed(ms, std::move(onDone)));
    return r;
}

// The area counts only when a new fader has to be made; one taken from the slot keeps its position
// and size.
std::shared_ptr<engine::RectObject> fadeIn(const engine::GroupPtr& group, double ms, const Area& area,
                                           std::function<void()> onDone) {
    auto& s = slots();
    // A fader whose group was removed is gone for good (it can no longer be shown): start afresh,
    // so that the fade still ends and calls back.
    if (!s.fader || s.fader->isRemoved()) s.fader = newFaderRect(group, area, 1);
    auto r = s.fader;
    // Undoes a recolouring made by the caller of fadeOut, so a fade to white comes back from
    // black.
    r->setFillColor(0, 0, 0, 1);
    // The fader may still sit in the group where the fade-out ran, so it is moved into the group
    // now being shown.
    world::insertInto(group.get(), r);
    r->toFront();
    engine::transitions().to(r, {{"alpha", 0}}, timed(ms, std::move(onDone)));
    return r;
}

std::shared_ptr<engine::RectObject> fadeOutAndIn(const engine::GroupPtr& group, double ms, const Area& area,
                                                 std::function<void()> onDone) {
    // Held weakly, so that the waiting callback does not keep a group alive that was dropped
    // during the fade-out.
    std::weak_ptr<engine::Group> wg = group;
    return fadeOut(group, ms, area, [wg, ms, area, onDone = std::move(onDone)] {
        auto grp = wg.lock();
        if (!grp) {
            // With the group gone there is nothing to fade in, but the caller's sequence still has
            // to go on. In the usual case onDone comes after both halves, so ms 500 means about
            // 1000 ms.
            if (onDone) onDone();
            return;
        }
        fadeIn(grp, ms, area, onDone);
    });
}

// Once the slot is empty, the next fadeIn starts from a new, opaque rectangle.
void destroyFader() {
    auto& s = slots();
    if (s.fader) s.fader->removeSelf();
    s.fader.reset();
}

std::shared_ptr<engine::RectObject> currentFader() { return slots().fader; }

// ---- Blinking ------------------------------------------------------------------------------------

namespace {

// One step of the blink, which also schedules the next. With "time" 500 the steps start at about
// 0, 500 and 1000 ms and head for the second, first and second colour.
void blinkStep(const std::weak_ptr<engine::DisplayObject>& weak) {
    auto& s = slots();
    auto obj = weak.lock();
    // The chain ends when the object is gone, when another one has taken the slot, or when the
    // blink was stopped.
    if (!obj || obj != s.blinkObj || flag(*obj, "blinkCancelled")) return;
    // Nothing left to show: the chain ends instead of ticking in the timer registry for ever.
    if (obj->isRemoved()) return;
    ++s.blinkCounter;
    // The default is written into the object's data, replacing a missing or non-numeric value.
    if (!obj->data.contains("time") || !obj->data["time"].is_number()) obj->data["time"] = 500;
    const double time = num(*obj, "time", 500);
    // The counter was raised just before, so the first step is number 1, odd, and goes to the
    // second colour. A channel without a stored value aims at its present one and so does not
    // change.
    const bool even = s.blinkCounter % 2 == 0;
    const double r = num(*obj, even ? "r1" : "r2", obj->fill.r);
    const double gg = num(*obj, even ? "g1" : "g2", obj->fill.g);
    const double b = num(*obj, even ? "b1" : "b2", obj->fill.b);
    engine::TweenOptions o;
    o.time = time;
    o.easing = engine::easing::inCubic;
    s.blinkTween = engine::transitions().to(obj, {{"fillR", r}, {"fillG", gg}, {"fillB", b}}, o);
    // The timer lasts as long as the tween, so the next step begins as this one arrives. makeTimer
    // gives nullptr while the game is exiting, and then the chain simply ends here.
    s.blinkTimer = makeTimer(time, [weak] { blinkStep(weak); }, 1);
}

}  // namespace

void startBlinkingObj(const engine::DisplayObjectPtr& obj) {
    auto& s = slots();
    // Needed above all when the same object is started again: the check in blinkStep compares
    // objects, so it would let the old chain run on beside the new one.
    if (s.blinkTimer) engine::timers().cancel(s.blinkTimer);
    // The object that blinked keeps the colour it has now.
    if (s.blinkTween) engine::transitions().cancel(s.blinkTween);
    s.blinkTimer.reset();
    s.blinkTween.reset();
    s.blinkObj = obj;
    s.blinkCounter = 0;
    // Starting with nullptr just ends the running blink and leaves the slot empty.
    if (!obj) return;
    // An object blinked again after a stop blinks again.
    obj->data.erase("blinkCancelled");
    // The first step runs at once, without waiting for a timer.
    blinkStep(obj);
}

void stopBlinkingObj() {
    auto& s = slots();
    if (s.blinkTimer) engine::timers().cancel(s.blinkTimer);
    if (s.blinkTween) engine::transitions().cancel(s.blinkTween);
    if (auto obj = s.blinkObj) {
        // The mark stays on the object after the slot is emptied, and startBlinkingObj has to
        // erase it before a new blink.
        obj->data["blinkCancelled"] = true;
        engine::transitions().cancel(obj.get());
        // Set after the tweens are cancelled, so that none of them overwrites it. Channels without
        // a stored second colour keep the value they reached.
        obj->setFillColor(num(*obj, "r2", obj->fill.r), num(*obj, "g2", obj->fill.g), num(*obj, "b2", obj->fill.b),
                          obj->fill.a);
    }
    s.blinkTimer.reset();
    s.blinkTween.reset();
    s.blinkObj.reset();
    s.blinkCounter = 0;
}

engine::DisplayObjectPtr blinkingObj() { return slots().blinkObj; }

// ---- Lights --------------------------------------------------------------------------------------

namespace {

// Frame 1 fills three of the four places, so the beam is mostly steady, with a short change at the
// end of a pass.
std::vector<engine::Sequence> flickerSequence() {
    return {world::seq("flicker", {1, 1, 1, 2}, 1000, 0, engine::LoopDirection::Bounce)};
}

std::shared_ptr<engine::SpriteObject> ceilingBeam(engine::Group* group) {
    auto b = engine::makeSprite("img/fascioLuce.png", flickerSequence());
    b->name = "fascioLuce";
    world::insertInto(group, b);
    b->play();
    return b;
}

std::shared_ptr<engine::SpriteObject> wallBeam(engine::Group* group) {
    auto b = engine::makeSprite("img/wallHole.png", flickerSequence());
    b->name = "wallHole";
    world::insertInto(group, b);
    b->play();
    return b;
}

// A given colour's a becomes the object's alpha and replaces the default: {1, 0, 0, 0.3} gives a
// red beam at alpha 0.3. Without a colour the fill is left alone.
void tint(engine::DisplayObject& o, const std::optional<Rgba>& rgba, double alpha) {
    if (rgba) {
        o.alpha = rgba->a;
        o.setFillColor(rgba->r, rgba->g, rgba->b);
    } else {
        o.alpha = alpha;
    }
}

}  // namespace

engine::GroupPtr createCealingLight(double x, engine::GroupPtr group, std::optional<Rgba> rgba) {
    if (!group) group = engine::newGroup();
    const double cy = engine::centerY();
    auto a = ceilingBeam(group.get());
    a->x = x;
    a->y = cy;
    a->xScale = -2;
    a->yScale = 1;
    // The second beam is slightly shifted and shorter, so the two overlap without matching
    // exactly.
    auto b = ceilingBeam(group.get());
    b->x = x + 20;
    b->y = cy - 5;
    b->xScale = -2;
    b->yScale = 0.95;
    for (auto* beam : {a.get(), b.get()}) {
        tint(*beam, rgba, 0.05);
        world::setNoDark(*beam);
    }
    return group;
}

std::shared_ptr<engine::SpriteObject> createCealingLight2(double x, const engine::GroupPtr& group) {
    auto b = ceilingBeam(group.get());
    b->x = x;
    b->y = engine::centerY();
    b->alpha = 0.3;
    world::setNoDark(*b);
    return b;
}

std::shared_ptr<engine::SpriteObject> createLightTonda(double x, double y, const engine::GroupPtr& group) {
    auto glow = engine::makeSprite("img/light.png", {engine::seq("glow", {1, 2}, 500)});
    glow->name = "light";
    world::insertInto(group.get(), glow);
    glow->x = x;
    glow->y = y;
    glow->xScale = glow->yScale = 2;
    glow->setFillColor(1, 1, 0);
    glow->alpha = 0.1;
    world::setNoDark(*glow);
    glow->play();
    return glow;
}

std::shared_ptr<engine::SpriteObject> fascioDiLuce(const engine::GroupPtr& group, const std::string& side) {
    auto b = wallBeam(group.get());
    b->x = 100;
    b->y = engine::centerY();
    b->xScale = -2;
    b->yScale = 1;
    // Any side other than "r" keeps the left placement set above.
    if (side == "r") {
        b->xScale = 2;
        b->x = engine::contentWidth();
    }
    b->alpha = 0.2;
    world::setNoDark(*b);
    return b;
}

engine::GroupPtr createLight(engine::GroupPtr group, const std::string& side, std::optional<Rgba> rgba, bool noDark) {
    if (!group) group = engine::newGroup();
    const double cy = engine::centerY();
    const bool right = side == "r";
    const double w = engine::contentWidth();
    auto a = wallBeam(group.get());
    a->x = right ? w : 100;
    a->y = cy;
    a->xScale = right ? 2 : -2;
    a->yScale = 1;
    auto b = wallBeam(group.get());
    // On both sides the second beam stands 30 further left: 70 against 100, or w - 30 against w.
    b->x = right ? w - 30 : 70;
    b->y = cy - 5;
    b->xScale = right ? 2 : -2;
    b->yScale = 0.95;
    for (auto* beam : {a.get(), b.get()}) {
        tint(*beam, rgba, 0.05);
        // Without noDark, a later endark on the group greys these beams and so replaces a tint
        // given here.
        world::setNoDark(*beam, noDark);
    }
    return group;
}

void tripleLight(const engine::GroupPtr& group) {
    const double cx = engine::centerX(), cy = engine::centerY();
    const struct {
        double dx, dy, scale;
    } spots[] = {{-100, 0, 0.1}, {-150, 25, 0.2}, {-200, 50, 0.4}};
    for (const auto& s : spots) {
        auto glow = createLightTonda(cx + s.dx, cy + s.dy, group);
        glow->setFillColor(1, 1, 1);
        // createLightTonda starts the animation, so it is halted here to get a steady glow.
        glow->pause();
        // Multiplies the scale of 2 set by createLightTonda, so the glows end at 0.2, 0.4 and 0.8.
        glow->xScale *= s.scale;
        glow->yScale *= s.scale;
    }
}

// ---- Darkness ------------------------------------------------------------------------------------

void endark(const engine::GroupPtr& group, double level) {
    if (!group) return;
    const auto& kids = group->children();
    // The test comes before the decrement, so the unsigned index stops cleanly after 0 and an
    // empty group is skipped.
    for (size_t i = kids.size(); i-- > 0;) {
        auto& c = *kids[i];
        if (c.kind() == engine::ObjectKind::Group || flag(c, "noDark")) continue;
        // Only the colour is replaced; the fill's own alpha is kept, so see-through objects stay
        // so.
        c.setFillColor(level, level, level, c.fill.a);
    }
}

engine::GroupPtr createDarkAtmosphere(const engine::DisplayObjectPtr& bg, engine::GroupPtr group) {
    if (!group) group = engine::newGroup();
    // The group is made before this check, so the caller gets one even without a background.
    if (!bg) return group;
    bg->setFillColor(0.5, 0.5, 0.5, bg->fill.a);
    const double w = bg->width() * std::abs(bg->xScale);
    // The top edge is found from the anchor: y 160, anchorY 0.5 and a drawn height of 320 give 0.
    const double top = bg->y - bg->anchorY * bg->height() * std::abs(bg->yScale);
    // All bands start at the top edge, so they add up there: three layers cover the first 30
    // units, two the next 30 and one the last 30, which darkens in steps towards the top.
    for (double h : {30.0, 60.0, 90.0}) {
        auto band = engine::newRect(group.get(), bg->x, top + h / 2, w, h);
        band->setFillColor(0, 0, 0);
        band->alpha = 0.2;
    }
    return group;
}

// ---- Styling -------------------------------------------------------------------------------------

void pixelateObj(const engine::DisplayObjectPtr& obj, int blockSize) {
    if (!obj) return;
    auto f = engine::makeFilter(engine::FilterKind::Pixelate);
    f->setParam("numPixels", blockSize);
    obj->setFilter(f);
}

PixelBorders pixelizeRect(const engine::DisplayObjectPtr& rect, const engine::Color& colour) {
    PixelBorders out;
    if (!rect) return out;
    // Half the width plus half a bar puts each bar flush against the edge: for a width of 100, dx
    // is 51 and the bar covers 50 to 52. The 4 taken off the height leaves 2 free at each end. The
    // rect's scale does not enter.
    const double h = rect->height() - 4, dx = rect->width() / 2 + 1;
    auto bar = [&](double x) {
        auto b = std::make_shared<engine::RectObject>(2, h);
        b->x = x;
        b->y = rect->y;
        b->setFillColor(colour.r, colour.g, colour.b, colour.a);
        world::insertInto(rect->parent(), b);
        return b;
    };
    out.leftBorder = bar(rect->x - dx);
    out.rightBorder = bar(rect->x + dx);
    return out;
}

void seppiamiLevante(const engine::DisplayObjectPtr& obj) {
    if (obj) obj->setFillColor(1, 1, 0.8, obj->fill.a);
}

// ---- Breath --------------------------------------------------------------------------------------

namespace {

// Makes a puff and stores its target and time in its data, but starts no motion; that is up to the
// caller. Gives nullptr when there is no object or it has no parent to hold the puff.
std::shared_ptr<engine::RectObject> puff(const engine::DisplayObjectPtr& obj) {
    if (!obj || !obj->parent()) return nullptr;
    if (!obj->data.contains("yShift") || !obj->data["yShift"].is_number()) obj->data["yShift"] = 0;
    auto p = std::make_shared<engine::RectObject>(10, 5, 5);
    p->x = obj->x;
    // Smaller y is higher: the puff starts 30 above the object's y, and a positive "yShift" lowers
    // it.
    p->y = obj->y - 30 + num(*obj, "yShift", 0);
    p->setFillColor(0.5, 0.5, 0.5);
    p->alpha = 0.5;
    p->name = "breath";
    p->data["destX"] = p->x + 10 * engine::eng().randomInt(-1, 1);
    p->data["destY"] = p->y - 50;
    p->data["time"] = 3000;
    obj->parent()->insert(p);
    return p;
}

}  // namespace

std::shared_ptr<engine::RectObject> staticBreath(const engine::DisplayObjectPtr& obj) {
    auto p = puff(obj);
    if (!p) return nullptr;
    // The callback holds the puff weakly, so it does nothing if the puff went earlier with its
    // group.
    std::weak_ptr<engine::RectObject> w = p;
    engine::TweenOptions o;
    // Twice the stored time: 2 * 3000 gives 6000 ms.
    o.time = 2 * num(*p, "time", 3000);
    o.onComplete = [w] {
        if (auto q = w.lock()) q->removeSelf();
    };
    engine::transitions().to(p, {{"x", num(*p, "destX", p->x)}, {"y", num(*p, "destY", p->y)}, {"alpha", 0}}, o);
    return p;
}

// No tween is started here, so the puff stays where it is until the driver moves it.
std::shared_ptr<engine::RectObject> breath(const engine::DisplayObjectPtr& obj) {
    auto p = puff(obj);
    if (p) p->data["isBreath"] = true;
    return p;
}

}  // namespace util
