/*
 * Runs a room's small moving effects: dust, snow, rain, lightning, footprints, breath, clouds,
 * roaming animals, a falling leaf and water. Dust, snow and rain are stepped by weatherFrame,
 * which has to run once a frame; the make and stop calls set the area and switches that it reads.
 * Animals, the leaf and the ripple run instead as chains of engine tweens, where the end of one
 * step starts the next after checking that its object is still there. Nearly all of it shares one
 * State record, fetched through st(), which starts afresh when the stage changes.
 */
#include "shell/util_weather.h"

#include "engine/sheets.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/filter.h"
#include "shell/lifetime.h"
#include "shell/util_frame.h"
#include "shell/util_world_detail.h"

namespace util {

using world::flag;
using world::num;

namespace {

int rnd(int lo, int hi) { return engine::eng().randomInt(lo, hi); }
// A whole number within [lo, hi] (bounds that are not whole are rounded inwards).
int rndWithin(double lo, double hi) {
    // For 1 to 320.5 this draws from 1 to 320. When no whole number lies between the bounds, the
    // rounded-up lower one is returned without a draw: 2.3 to 2.7 gives 3, and a width still at 0
    // gives 1.
    int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
    return b < a ? a : rnd(a, b);
}

// A mote or a drop: a straight move and a fade, stepped once a frame. It starts counting in the
// frame it was made and is first moved in the next (as a timed move would be), and goes in the
// first frame at or past its end.
struct Particle {
    std::shared_ptr<engine::RectObject> obj;
    // Position and alpha at the start (0) and at the end (1) of the particle's life; stepParticles
    // mixes the two by elapsed time.
    double x0, y0, x1, y1, a0, a1;
    // Birth time on the engine's clock and length of life, both in milliseconds.
    double t0, dur;
};

// Unlike a Particle, a flake moves by a fixed amount per call of moveSnowGroup, so its speed
// follows the frame rate and not the clock.
struct Flake {
    std::shared_ptr<engine::CircleObject> obj;
    double destX, destY, stepX;
};

// The record holds strong pointers to walkers, leaf and ripple, so these objects stay in memory
// after their room has dropped them; hence the isRemoved() checks before they are used.
struct State {
    // Kept for comparing addresses only; st() never reads through it.
    const engine::Group* stage = nullptr;
    engine::GroupPtr dust, snow, rain;

    // The weather area.
    double W = 0, L = 0;

    bool dustOn = false, dustDark = false;
    std::vector<Particle> motes;

    // burstPending is true until the first snowy frame, which fills the air at once; stopSnow sets
    // it again for the next snowfall.
    bool snowing = false, burstPending = true;
    std::vector<Flake> flakes;

    bool raining = false, lightning = true;
    int drops = 0;
    std::vector<Particle> raindrops;
    std::vector<std::shared_ptr<engine::RectObject>> flashes;

    // Prints are inserted into printGroup but found again among the children of the walker's
    // parent, so they scroll and are cleared early only if both are the same group.
    bool printing = false;
    engine::DisplayObjectPtr printWalker;
    engine::GroupPtr printGroup;
    double scroll = 0;
    // Frames since the last snow print and since the last puffs of breath.
    int printCounter = 0, breathCounter = 0;

    // Animals.
    engine::DisplayObjectPtr moving;
    engine::TransitionHandle movingLeg;
    // The step now under way of every chain started (walks and swings), so that stopAnimals ends
    // them all; a chain's next step takes its object's place.
    std::vector<std::pair<std::weak_ptr<engine::DisplayObject>, engine::TransitionHandle>> animalSteps;
    // One switch for all swinging objects: the latest swingAnimal call decides whether the earlier
    // ones go on too.
    bool swingLoop = false;

    // Leaf, ripple, ice.
    engine::DisplayObjectPtr leaf;
    // Either 1 or -1; it gives both the side the leaf tilts to and its mirroring, and flips at
    // each step.
    int leafTurn = 1;
    double leafNextY = 0, leafDest = 0;
    // Raised by each fallLikeLeaf call, so that a completion callback of an earlier fall knows it
    // is out of date.
    unsigned leafGeneration = 0;
    std::shared_ptr<engine::ImageObject> ripple;
    engine::TransitionHandle rippleTween;
    std::function<void(const engine::SpriteEvent&)> iceEnd;

    // Muddy prints.
    engine::DisplayObjectPtr mudWalker;
    engine::GroupPtr mudGroup;
    std::vector<std::shared_ptr<engine::RectObject>> mudPrints;
    double mudLastX = -100;
    engine::TimerHandle mudTimer;
    bool mudPerforming = false;
};
// The weather groups are made on the first use in a run (and made again for a new engine).
State& st() {
    State& s = game::untilReset<State>();
    const engine::Group* stage = engine::stage().get();
    // The dust group stands for the whole record: if it leaves the stage, the next call discards
    // everything, including running switches, walkers and tween handles. Never move it under
    // another parent. This also relies on newGroup() without a parent attaching to the stage.
    if (s.stage != stage || !s.dust || s.dust->parent() != stage) {
        s = State{};
        s.stage = stage;
        s.dust = engine::newGroup();
        s.dust->name = "dustGroup";
        s.snow = engine::newGroup();
        s.snow->name = "snowGroup";
        s.rain = engine::newGroup();
        s.rain->name = "rainGroup";
    }
    // The snow group can be removed on its own without ending the weather. Its flakes went with
    // it, so the list is emptied and the snow goes on in a new group.
    if (s.snow->isRemoved()) {
        s.snow = engine::newGroup();
        s.snow->name = "snowGroup";
        s.flakes.clear();
    }
    return s;
}

// Moves the living particles and closes the gaps in the same pass: survivors slide down to index
// keep in their old order, and the tail is cut off at the end.
void stepParticles(std::vector<Particle>& list, double now) {
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Particle& p = list[i];
        if (p.obj->isRemoved()) continue;
        const double t = now - p.t0;
        // Tested before the division below, so a particle of zero duration is removed and never
        // divides by zero.
        if (t >= p.dur) {
            p.obj->removeSelf();
            continue;
        }
        // For x from 100 to 50 over 5000 ms, 1250 ms gives f = 0.25 and x = 87.5. A time before
        // the start counts as the start.
        const double f = t <= 0 ? 0 : t / p.dur;
        p.obj->x = p.x0 + (p.x1 - p.x0) * f;
        p.obj->y = p.y0 + (p.y1 - p.y0) * f;
        p.obj->alpha = p.a0 + (p.a1 - p.a0) * f;
        if (keep != i) list[keep] = std::move(p);
        ++keep;
    }
    list.resize(keep);
}

void clearParticles(std::vector<Particle>& list) {
    for (auto& p : list) p.obj->removeSelf();
    list.clear();
}

// ---- Dust ----------------------------------------------------------------------------------------

void spawnDust(State& w, double now) {
    // This is the number per frame. With lives of 5 to 10 seconds, dark air therefore carries many
    // hundreds of motes at once.
    const int n = w.dustDark ? 50 : 1;
    for (int i = 1; i <= n; ++i) {
        auto m = engine::newRect(w.dust.get(), rndWithin(1, w.W), w.L, rnd(1, 3), rnd(1, 3));
        if (w.dustDark) {
            m->setFillColor(0, 0, 0);
            m->alpha = 0.5;
            // Every second dark mote starts 185 higher, so the dark fills two levels instead of
            // rising from one line.
            if (i % 2 == 0) m->y -= 185;
        } else {
            m->setFillColor(1, 1, 1);
            m->alpha = rnd(1, 3) / 10.0;
        }
        const double dur = rnd(5000, 10000);
        const double toX = m->x + rnd(-100, 100);
        // The mote drifts up to 100 sideways, heads for half of L and fades to nothing on the way.
        w.motes.push_back({m, m->x, m->y, toX, w.L / 2, m->alpha, 0, now, dur});
    }
}

// ---- Snow ----------------------------------------------------------------------------------------

void addFlake(State& w, double y, int dx) {
    // Flakes are spread around the screen's centre, not from the left edge as dust and rain are: a
    // centre of 240 and a width of 480 give 0 to 480.
    const double cx = engine::centerX();
    auto f = engine::newCircle(w.snow.get(), rndWithin(cx - w.W / 2, cx + w.W / 2), y, rnd(1, 3));
    f->setFillColor(1, 1, 1);
    f->alpha = 0.7;
    // The last value is the sideways drift, of which moveSnowGroup applies one 200th per call. A
    // flake that starts at L sinks 190 in 380 calls and is then removed; with dx = 100 it drifts
    // 190 in that time.
    w.flakes.push_back({f, f->x + dx, w.L + 200, static_cast<double>(dx)});
}

void spawnSnow(State& w) {
    // The first snowy frame adds 50 flakes in ten rows, from L + 10 to L + 100, so the snow does
    // not begin as a single line at the top. The lower the row, the smaller the drift: up to 95 in
    // the first, 50 in the last.
    if (w.burstPending) {
        w.burstPending = false;
        for (int i = 1; i <= 10; ++i)
            for (int k = 0; k < 5; ++k) addFlake(w, w.L + 10 * i, rnd(-100 + 5 * i, 100 - 5 * i));
    }
    addFlake(w, w.L, rnd(-100, 100));
}

// The printing walker's group: its puffs and prints. fn may remove the member it is given (and
// nothing else): the members are visited from the last, so that a removal moves none still to come.
template <class Fn>
void forWalkerGroup(State& w, Fn&& fn) {
    if (!w.printWalker) return;
    engine::Group* grp = w.printWalker->parent();
    if (!grp) return;
    for (int i = grp->numChildren() - 1; i >= 0; --i) {
        // Should one removal shorten the group by more than one member, the indexes now past the
        // end are skipped.
        if (i >= grp->numChildren()) continue;
        const engine::DisplayObjectPtr m = grp->child(i);  // held: a removal lets go of the group's pointer
        fn(m);
    }
}

// Runs once a frame while printing. It lays a print when the walker has moved more than 20
// sideways, or on every 16th frame when the world scrolls under it or it walks up or down, since
// its x then tells nothing.
void snowPrintStep(State& w) {
    auto walker = w.printWalker;
    if (!walker || walker->isRemoved()) return;
    ++w.printCounter;
    ++w.breathCounter;
    const bool vertical = flag(*walker, "verticalPrints");
    const double oldX = num(*walker, "oldXPrint", -1000);
    const bool lay = std::abs(oldX - walker->x) > 20 || (w.scroll != 0 && w.printCounter > 15) ||
                     (vertical && w.printCounter > 15);
    if (lay) {
        w.printCounter = 0;
        // The feet take turns: with nothing stored the first print is foot 1, then 2, then 1
        // again. The number also lowers the print by 1 or 2, so the trail is not a ruled line.
        const int foot = num(*walker, "foot", 2) == 1 ? 2 : 1;
        walker->data["foot"] = foot;
        // Half the drawn height below the walker's y, less 5. For y 200, height 100, scale 0.5 and
        // foot 1 this is 200 + 25 - 5 + 1 = 221.
        const double y = walker->y + walker->height() * std::abs(walker->yScale) / 2 - 5 + foot;
        std::shared_ptr<engine::RectObject> p;
        if (vertical) {
            p = std::make_shared<engine::RectObject>(5, 10, 1);
            p->x = walker->x + (foot == 1 ? -5 : 5);
            p->y = y - 40;
        } else {
            p = std::make_shared<engine::RectObject>(10, 3, 1);
            p->x = walker->x;
            p->y = y;
        }
        p->setFillColor(0, 0, 0);
        p->alpha = 0.5;
        p->name = "snowPrint";
        p->data["isSnowPrint"] = true;
        world::insertInto(w.printGroup.get(), p);
        // The print was inserted last and would cover the walker, so the walker is brought forward
        // again.
        walker->toFront();
        // The timer holds the print weakly: if the print has been freed within the 3 seconds, the
        // callback does nothing.
        std::weak_ptr<engine::RectObject> wp = p;
        makeTimer(3000, [wp] {
            if (auto q = wp.lock()) q->removeSelf();
        });
        walker->data["oldXPrint"] = walker->x;
    }
    // The counter runs on while stopBreathing is set, so once 50 frames have passed the puffs come
    // in the first frame after the flag is lifted.
    if (w.breathCounter >= 50 && !flag(*walker, "stopBreathing")) {
        w.breathCounter = 0;
        for (int i = 0; i < 3; ++i) breath(walker);
    }
}

void flashRect(State& w);

}  // namespace

// ---- The per-frame step ----------------------------------------------------------------------------

void weatherFrame() {
    // Particles are stepped before new ones are made, so a new mote or drop stands at its start
    // for one frame.
    State& w = st();
    const double now = engine::nowMs();
    stepParticles(w.motes, now);
    stepParticles(w.raindrops, now);
    if (w.printing) snowPrintStep(w);
    if (w.dustOn) spawnDust(w, now);
    if (w.snowing) {
        spawnSnow(w);
        moveSnowGroup(w.scroll);
    } else {
        // Prints and puffs last only while it snows: with the snow off, those in the walker's
        // group are removed in every frame, even ones laid a moment ago by snowPrintStep.
        destroySnow(true, true, true);
    }
    if (w.raining) {
        // Drawn once a frame, so drops made together fall at the same speed.
        const double dur = rnd(1000, 2000);
        for (int i = 0; i < w.drops; ++i) {
            auto d = engine::newRect(w.rain.get(), rndWithin(1, w.W), w.L + 3, 1, rnd(2, 6));
            d->rotation = 15;
            d->setFillColor(0.3, 0.3, 0.9);
            d->alpha = 0.3;
            w.raindrops.push_back({d, d->x, d->y, d->x - 100, w.L + 200, 0.3, 0.3, now, dur});
        }
        // A chance of 1 in 50 per frame.
        if (w.lightning && rnd(1, 50) == 5) flashRect(w);
    }
}

// ---- Dust ----------------------------------------------------------------------------------------

void makeDustyAir(const Area& area, bool dark) {
    State& w = st();
    w.dust->toFront();
    w.W = area.width;
    // W and L are shared by dust, snow and rain, and the latest start call sets them for all. Here
    // L is half a height below area.y: y 160 and height 200 give 255. Snow and rain put it half a
    // height above.
    w.L = area.y - 5 + area.height / 2;
    w.dustOn = true;
    w.dustDark = dark;
}

void stopDustyAir() {
    State& w = st();
    w.dustOn = false;
    // The list is emptied first, then whatever else was put into the group through dustGroup().
    clearParticles(w.motes);
    while (w.dust->numChildren() > 0) w.dust->child(w.dust->numChildren() - 1)->removeSelf();
}

bool isDusty() { return st().dustOn; }
engine::GroupPtr dustGroup() { return st().dust; }

// ---- Snow ----------------------------------------------------------------------------------------

void makeSnowing(const Area& area) {
    State& w = st();
    // A second call during snowfall is ignored, area included; call stopSnow first to change it.
    // Dust and rain take a new area at any time.
    if (w.snowing) return;
    w.snow->toFront();
    w.W = area.width;
    w.L = area.y - area.height / 2 + 5;
    w.snowing = true;
}

void stopSnow() {
    // The flakes are not removed here; the next weatherFrame clears them because snowing is false.
    State& w = st();
    w.snowing = false;
    w.burstPending = true;
    w.snow->x = 0;
}

void renewSnowGroup() {
    State& w = st();
    // The snowing switch and the burst are left alone, so falling snow carries on in the new
    // group.
    if (w.snow && !w.snow->isRemoved()) w.snow->removeSelf();
    w.flakes.clear();
    w.snow = engine::newGroup();
    w.snow->name = "snowGroup";
}

engine::GroupPtr snowGroup() { return st().snow; }
bool isSnowing() { return st().snowing; }

// Advances flakes, puffs and prints by one frame. weatherFrame calls it while it snows, so another
// call in the same frame moves them twice.
void moveSnowGroup(double scroll) {
    State& w = st();
    size_t keep = 0;
    for (size_t i = 0; i < w.flakes.size(); ++i) {
        Flake& f = w.flakes[i];
        if (f.obj->isRemoved()) continue;
        // The drift less the world's scroll: a stepX of 100 and a scroll of 1 give 0.5 - 1 = -0.5.
        f.obj->x += f.stepX / 200 - scroll;
        if (f.destY > f.obj->y + 10) {
            f.obj->y += 0.5;
        } else {
            f.obj->removeSelf();
            continue;
        }
        if (keep != i) w.flakes[keep] = std::move(f);
        ++keep;
    }
    w.flakes.resize(keep);

    const bool vertical = w.printWalker && flag(*w.printWalker, "verticalPrints");
    forWalkerGroup(w, [&](const engine::DisplayObjectPtr& m) {
        if (flag(*m, "isBreath")) {
            // A puff without a stored destY takes its own height as the goal and is removed at
            // once.
            const double dx = num(*m, "destX", m->x), dy = num(*m, "destY", m->y);
            // Covers a twentieth of the remaining way, so the puff slows as it nears its goal: 40
            // away gives 2, then 1.9.
            m->x += (dx - m->x) / 20;
            if (dy < m->y) {
                m->y -= 0.3;
                m->alpha = std::max(0.0, m->alpha - 0.01);
            } else {
                m->removeSelf();
                return;
            }
            m->x -= scroll;
        } else if (flag(*m, "isSnowPrint")) {
            // For a walker going up or down the prints slide down by 1 a frame, whatever the
            // scroll.
            if (vertical) m->y += 1;
            else m->x -= scroll;
        }
    });
}

void destroySnow(bool flakes, bool prints, bool breathPuffs) {
    State& w = st();
    if (flakes) {
        for (auto& f : w.flakes) f.obj->removeSelf();
        w.flakes.clear();
    }
    if (!prints && !breathPuffs) return;
    forWalkerGroup(w, [&](const engine::DisplayObjectPtr& m) {
        if ((breathPuffs && flag(*m, "isBreath")) || (prints && flag(*m, "isSnowPrint"))) m->removeSelf();
    });
}

void makeSnowPrinting(const engine::DisplayObjectPtr& walker, const engine::GroupPtr& group) {
    State& w = st();
    w.printWalker = walker;
    w.printGroup = group;
    // The scroll is reset here, so setWalkingDir has to come after this call.
    w.scroll = 0;
    w.breathCounter = 0;
    w.printing = walker != nullptr;
    if (!walker) return;
    // Far off any screen, so the first frame lays a print at once.
    walker->data["oldXPrint"] = -1000;
    if (walker->name == "Junior" || walker->data.value("name", std::string()) == "Junior") walker->data["yShift"] = 10;
}

void stopSnowPrinting() {
    State& w = st();
    if (w.printWalker) w.printWalker->data["oldXPrint"] = -1000;
    // Prints and puffs are found through the walker. Once it is let go, destroySnow no longer
    // reaches them, so call that first if they should vanish at once; prints otherwise go by their
    // timers.
    w.printWalker.reset();
    w.printGroup.reset();
    w.printing = false;
}

bool isSnowPrinting() { return st().printing; }

void setWalkingDir(double scroll) { st().scroll = scroll; }

// ---- Rain and lightning ----------------------------------------------------------------------------

void makeRaining(const Area& area, int drops, bool lightning) {
    State& w = st();
    w.drops = drops;
    w.rain->toFront();
    w.lightning = lightning;
    w.W = area.width;
    w.L = area.y - area.height / 2;
    w.raining = true;
}

void stopRain() {
    State& w = st();
    w.raining = false;
    clearParticles(w.raindrops);
    for (auto& f : w.flashes) {
        // The tween is cancelled before its rectangle goes, so it does not run on for a removed
        // object.
        engine::transitions().cancel(f.get());
        f->removeSelf();
    }
    w.flashes.clear();
    while (w.rain->numChildren() > 0) w.rain->child(w.rain->numChildren() - 1)->removeSelf();
}

namespace {
void flashRect(State& w) {
    // Centred on the screen and tall enough to reach L: a centre of 160 and L of 60 give a height
    // of 200, from 60 to 260.
    auto f = engine::newRect(w.rain.get(), engine::centerX(), engine::centerY(), w.W,
                             2 * std::abs(engine::centerY() - w.L));
    f->setFillColor(1, 1, 1);
    f->alpha = 0;
    f->name = "flash";
    // Finished flashes have removed themselves; dropping them here keeps the list from growing
    // through a long storm.
    std::erase_if(w.flashes, [](const auto& o) { return o->isRemoved(); });
    w.flashes.push_back(f);
    std::weak_ptr<engine::RectObject> wf = f;
    engine::TweenOptions o;
    o.time = 500;
    o.onComplete = [wf] {
        if (auto q = wf.lock()) q->removeSelf();
    };
    engine::transitions().to(f, {{"alpha", 0.2}}, o);
}
}  // namespace

// Works without rain too, but takes its size from the last weather area set. stopRain removes a
// flash still showing.
void flash() {
    State& w = st();
    flashRect(w);
    w.rain->toFront();
}

bool isRaining() { return st().raining; }
engine::GroupPtr rainGroup() { return st().rain; }

// ---- Clouds --------------------------------------------------------------------------------------

CloudList createColuds(const engine::GroupPtr& group, double dy) {
    const double cy = engine::centerY();
    const struct {
        double x, dy, xScale, yScale;
    } spots[] = {{-50, -70, 1, 1}, {-300, -50, 0.5, 0.5}, {-550, -75, -1, 1}, {-150, -50, -1, 1}};
    CloudList out;
    for (const auto& c : spots) {
        auto img = engine::newImage(group.get(), "img/cloud.png", c.x, cy + c.dy + dy);
        img->name = "cloud";
        img->xScale = c.xScale;
        img->yScale = c.yScale;
        pixelateObj(img, 1);
        // The place moveCloud sends the cloud back to.
        img->data["orgX"] = img->x;
        out.push_back(img);
    }
    return out;
}

void moveCloud(const CloudList& clouds, double speed) {
    const double w = engine::contentWidth();
    for (const auto& c : clouds) {
        if (!c || c->isRemoved()) continue;
        c->x += speed;
        // With a width of 480, a cloud moving right that began at -50 returns there on reaching
        // 580.
        if ((speed > 0 && c->x >= w + 100) || (speed < 0 && c->x <= -100)) c->x = num(*c, "orgX", c->x);
    }
}

// ---- Animals -------------------------------------------------------------------------------------

namespace {

// Records the step under way of o's chain, in place of its previous one.
void keepStep(const engine::DisplayObjectPtr& o, const engine::TransitionHandle& step) {
    auto& steps = st().animalSteps;
    std::erase_if(steps, [&o](const auto& s) {
        auto held = s.first.lock();
        return !held || held == o;
    });
    steps.emplace_back(o, step);
}

// Walks a rectangle without end: right, down, left, up. With deltaX 100 and deltaY 50 an object at
// 0,0 goes to 100,0, then 100,50, then 0,50 and home. The chain ends by itself when another object
// has become the moving one.
void animalLeg(const std::weak_ptr<engine::DisplayObject>& weak) {
    State& w = st();
    auto o = weak.lock();
    if (!o || o != w.moving || o->isRemoved()) return;
    // The mask keeps the direction within 0 to 3, whatever number is stored.
    const int dir = static_cast<int>(num(*o, "nextDir", 0)) & 3;
    const double dx = num(*o, "deltaX", 100), dy = num(*o, "deltaY", 50);
    const double tx = num(*o, "timeX", 3000), ty = num(*o, "timeY", 3000);
    // A quarter turn before each leg, the first included, so the starting rotation must allow for
    // it.
    if (flag(*o, "doRotate")) o->rotation += 90;
    engine::TweenProps props;
    double time = 0;
    switch (dir) {
        case 0:
        case 2:
            if (flag(*o, "doReverseY")) o->yScale = -o->yScale;
            props = {{"x", o->x + (dir == 0 ? dx : -dx)}};
            time = tx;
            break;
        default:
            if (flag(*o, "doReverse")) o->xScale = -o->xScale;
            props = {{"y", o->y + (dir == 1 ? dy : -dy)}};
            time = ty;
            break;
    }
    o->data["nextDir"] = (dir + 1) % 4;
    engine::TweenOptions opt;
    opt.time = time;
    opt.onComplete = [weak] { animalLeg(weak); };
    w.movingLeg = engine::transitions().to(o, props, opt);
    keepStep(o, w.movingLeg);
}

// A number already set by the room is kept; a missing or non-numeric value is replaced.
void storeDefault(engine::DisplayObject& o, const char* key, double value) {
    auto it = o.data.find(key);
    if (it == o.data.end() || !it->is_number()) o.data[key] = value;
}

// One half of a swing: outward to swingValue with y changed by yDelta, or back to rotation 0 with
// the change undone. Both work from the current y, so an object stopped halfway starts its next
// swing from that height.
void swingHalf(const std::weak_ptr<engine::DisplayObject>& weak, bool outward) {
    auto o = weak.lock();
    if (!o || o->isRemoved()) return;
    const double yDelta = num(*o, "yDelta", 0);
    engine::TweenOptions opt;
    opt.time = num(*o, "time", 1000);
    if (outward) {
        opt.onComplete = [weak] { swingHalf(weak, false); };
        keepStep(o, engine::transitions().to(o, {{"rotation", num(*o, "swingValue", 5)}, {"y", o->y + yDelta}}, opt));
    } else {
        opt.onComplete = [weak] {
            // The switch is read only after the inward half, so a swing that is not to repeat
            // still ends upright.
            if (st().swingLoop) swingHalf(weak, true);
        };
        keepStep(o, engine::transitions().to(o, {{"rotation", 0}, {"y", o->y - yDelta}}, opt));
    }
}

}  // namespace

void moveAnimal(const engine::DisplayObjectPtr& obj) {
    State& w = st();
    // One moving object and one chain: the walk before (of another object, or of this one, which
    // would otherwise run two chains at once) stops where it is.
    if (w.movingLeg) engine::transitions().cancel(w.movingLeg);
    w.movingLeg.reset();
    w.moving = obj;
    if (!obj) return;
    obj->data["nextDir"] = 0;
    animalLeg(obj);
}

void swingAnimal(const engine::DisplayObjectPtr& obj, bool loop) {
    State& w = st();
    // Set before the null check: a call with no object and loop false lets all running swings
    // finish and stop.
    w.swingLoop = loop;
    if (!obj) return;
    obj->data["nextDir"] = 1;
    storeDefault(*obj, "swingValue", 5);
    storeDefault(*obj, "yDelta", 0);
    storeDefault(*obj, "time", 1000);
    swingHalf(obj, true);
}

void stopAnimals() {
    State& w = st();
    // Every chain, not only the latest: a room with two swinging boats leaves neither rocking.
    auto steps = std::move(w.animalSteps);
    w.animalSteps.clear();
    if (engine::Engine::exists())
        for (auto& [obj, step] : steps)
            if (step) engine::transitions().cancel(step);
    w.movingLeg.reset();
    w.moving.reset();
}

// ---- Leaves and specks -----------------------------------------------------------------------------

namespace {

void leafStep(unsigned generation) {
    State& w = st();
    auto o = w.leaf;
    // Both checks are needed: the same leaf may have been started again, and then only the
    // generation tells the old callback from the new.
    if (!o || generation != w.leafGeneration || o->isRemoved()) return;
    // Each step falls a fifth of leafDest, but leafDest itself is a height on the screen. From y
    // 50 with leafDest 200 the leaf goes to 90, 130, 170 and 210; there 210 exceeds 200 and it is
    // removed.
    if (w.leafNextY <= w.leafDest) {
        w.leafNextY = o->y + w.leafDest / 5;
        w.leafTurn = -w.leafTurn;
        engine::transitions().to(o, {{"rotation", 90.0 * w.leafTurn}});
        engine::TweenOptions opt;  // the default duration
        opt.onComplete = [generation] { leafStep(generation); };
        engine::transitions().to(o, {{"x", o->x + rnd(-50, 50)}, {"y", w.leafNextY}, {"xScale", double(w.leafTurn)}}, opt);
    } else {
        o->removeSelf();
        w.leaf.reset();
    }
}

}  // namespace

void fallLikeLeaf(const engine::DisplayObjectPtr& obj, double yDest) {
    State& w = st();
    if (w.leaf && w.leaf != obj) w.leaf->removeSelf();
    // Dropping the same leaf again ends its running tweens first, or two falls would pull at it
    // together.
    if (w.leaf == obj && obj) engine::transitions().cancel(obj.get());
    w.leaf = obj;
    // Raised even for a null object, which simply ends the current fall.
    ++w.leafGeneration;
    if (!obj) return;
    w.leafTurn = 1;
    w.leafDest = yDest;
    w.leafNextY = obj->y + yDest / 5;
    leafStep(w.leafGeneration);
}

void makefFallingLeaf(double x, double spread, int count, const engine::GroupPtr& group) {
    const double cy = engine::centerY();
    for (int i = 0; i < count; ++i) {
        auto r = engine::newRect(group.get(), rndWithin(x - spread, x + spread), rndWithin(cy, cy + 50), rnd(1, 3), rnd(1, 3));
        r->setFillColor(1, 1, 0);
        engine::TweenOptions opt;
        opt.time = 3000;
        engine::transitions().to(r, {{"x", r->x + rnd(-100, 100)}, {"y", cy + 100}, {"alpha", 0}}, opt);
    }
}

// ---- Water ---------------------------------------------------------------------------------------

namespace {

void rippleLoop(const std::weak_ptr<engine::ImageObject>& weak) {
    State& w = st();
    auto r = weak.lock();
    // Ends the loop once the ripple is stopped or a new one has taken its place.
    if (!r || r != w.ripple || r->isRemoved()) return;
    r->xScale = r->yScale = 0.5;
    engine::TweenOptions opt;
    opt.time = 1000;
    opt.onComplete = [weak] { rippleLoop(weak); };
    w.rippleTween = engine::transitions().to(r, {{"xScale", 1}, {"yScale", 1}}, opt);
}

}  // namespace

std::shared_ptr<engine::ImageObject> createCircles(double x, double y, const engine::GroupPtr& group) {
    State& w = st();
    // A ripple that went with its room no longer runs: a later room may show its own.
    if (w.ripple && !w.ripple->isRemoved()) return w.ripple;
    auto r = engine::newImage(group.get(), "img/circles.png", x, y + 35);
    r->name = "circles";
    r->alpha = 0.5;
    w.ripple = r;
    rippleLoop(r);
    return r;
}

void stopCircles() {
    State& w = st();
    if (w.rippleTween) engine::transitions().cancel(w.rippleTween);
    if (w.ripple) w.ripple->removeSelf();
    w.rippleTween.reset();
    w.ripple.reset();
}

// Neither placed nor started here: the caller sets the position and plays it.
std::shared_ptr<engine::SpriteObject> createSplash(const engine::GroupPtr& group) {
    auto sp = engine::makeSprite("img/splash.png", {engine::seq("walk", {1, 4}, 300)});
    sp->name = "splash";
    world::insertInto(group.get(), sp);
    return sp;
}

std::shared_ptr<engine::SpriteObject> createCrashingIce(double x, double y, const engine::GroupPtr& group,
                                                        std::function<void(const engine::SpriteEvent&)> onEnd) {
    State& w = st();
    // There is one handler for all cracks, so a new crack replaces the handler of one still
    // playing.
    w.iceEnd = std::move(onEnd);
    auto sp = engine::makeSprite("img/crashingIce.png", {engine::seq("crash", {2, 3, 4}, 3000, 1)});
    sp->name = "crashingIce";
    sp->x = x;
    sp->y = y;
    sp->xScale = sp->yScale = 0.25;
    sp->alpha = 0.8;
    world::insertInto(group.get(), sp);
    sp->addSpriteListener([](const engine::SpriteEvent& e) {
        if (e.phase != engine::SpritePhase::Ended) return;
        auto fn = st().iceEnd;  // a copy: the function may start another crack
        if (fn) fn(e);
    });
    sp->play();
    return sp;
}

// ---- Muddy prints ----------------------------------------------------------------------------------

void createPrints(const engine::DisplayObjectPtr& walker, const engine::GroupPtr& group) {
    State& w = st();
    // The flag is cleared by destroyPrints, not by stopPrints, so after stopPrints a new trail
    // needs destroyPrints first.
    if (w.mudPerforming) return;
    w.mudPerforming = true;
    w.mudWalker = walker;
    w.mudGroup = group;
    w.mudTimer = makeTimer(300, [](const engine::TimerEvent& e) {
        State& m = st();
        auto wk = m.mudWalker;
        if (!wk || wk->isRemoved()) return;
        // A walker that has moved 10 or less since its last print lays none, so standing still
        // does not pile them up.
        if (std::abs(m.mudLastX - wk->x) <= 10) return;
        // Even and odd timer counts place the print 2 or 1 lower, as the two feet do in the snow.
        const double y = wk->y + wk->height() * std::abs(wk->yScale) / 2 - 5 + (e.count % 2 == 0 ? 2 : 1);
        auto p = std::make_shared<engine::RectObject>(10, 3, 1);
        p->x = wk->x;
        p->y = y;
        p->setFillColor(0.3, 0.1, 0);
        p->alpha = 0.5;
        p->name = "mudPrint";
        world::insertInto(m.mudGroup.get(), p);
        wk->toFront();
        m.mudPrints.push_back(p);
        m.mudLastX = wk->x;
    }, 0);
}

bool isPerformingPrints() { return st().mudPerforming; }

// Ends the laying only; the prints already made stay until destroyPrints.
void stopPrints() {
    State& w = st();
    if (w.mudTimer) engine::timers().cancel(w.mudTimer);
    w.mudTimer.reset();
}

void destroyPrints() {
    State& w = st();
    w.mudWalker.reset();
    w.mudGroup.reset();
    w.mudPerforming = false;
    w.mudLastX = -1;
    if (w.mudTimer) engine::timers().cancel(w.mudTimer);
    w.mudTimer.reset();
    for (auto& p : w.mudPrints) p->removeSelf();
    w.mudPrints.clear();
}

}  // namespace util
