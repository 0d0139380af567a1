// The surfing runner "extra_summer": the turned arrows move the surfer between the three lanes.
#include "extras/summer/extra_summer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/filter.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"

namespace summer {

namespace {

// kAway is the height at which whichever of the sun and moon is out of the sky waits; dayAndNight
// swaps the two between it and centre + kSkyY.
constexpr double kSunX = 150, kSkyY = -70, kAway = 1000;
constexpr double kSunHalo = 100, kMoonHalo = 50, kHaloAlpha = 0.075;
constexpr double kPopGlow = 32, kGullShadow = 16, kShadowBelow = 27;
constexpr double kLane1Lower = 10, kSharkBelow = 30;
constexpr int kSpecks = 32;
const engine::Color kTimeGreen{0, 0.9, 0, 1}, kTimeGold{1, 0.8, 0, 1}, kTimeRed{1, 0.2, 0, 1},
    kTimeDark{0.8, 0, 0, 1};

// Marks an object for filterAll to pass over. What glows, shades or lies as a flat band carries
// the mark and keeps its own colour at night.
void setNoDark(engine::DisplayObject& o) { play::setFlag(o, "noDark"); }

// A monotone filter on every object of the groups that lets the dark fall on it.
void filterAll(const std::vector<engine::GroupPtr>& groups, double r, double g, double b,
               std::vector<std::shared_ptr<engine::Filter>>& out, std::vector<engine::DisplayObjectPtr>& owners) {
    for (const auto& group : groups)
        for (const auto& o : group->children()) {
            // Groups are skipped because the filter is meant for the drawn objects directly inside
            // the layers; this loop doesn't descend into a nested group.
            if (play::flag(o, "noDark") || o->kind() == engine::ObjectKind::Group) continue;
            auto f = engine::makeFilter(engine::FilterKind::Monotone);
            f->setParam("r", r);
            f->setParam("g", g);
            f->setParam("b", b);
            o->setFilter(f);
            out.push_back(f);
            owners.push_back(o);
        }
}

}  // namespace

// Lanes count from 1 at the top: lane 1 lies 20 below the centre, and each further lane kLaneStep
// lower.
double laneY(int lane) { return engine::centerY() + 20 + kLaneStep * (lane - 1); }

// Pixels a frame, negative because the world moves left. The floor makes it change in whole steps:
// frame 0 gives -8, frames 1 to 300 give -9, frame 301 gives -10, and from frame 1801 on it stays
// at -15.
int speedAt(long frame) { return std::max(-15, static_cast<int>(std::floor(-8 - frame / 300.0))); }

// The first multiple of kNightEvery strictly above the record. Integer division drops the
// remainder, so a record lying exactly on a multiple moves on to the next one and the goal shown
// isn't one already reached.
int goalFor(int record) { return (record / kNightEvery + 1) * kNightEvery; }

// Blocks of kNightEvery points alternate: from 0 up to kNightEvery - 1 it is day, the next block
// is night, then day again.
bool isNight(int score) { return (score / kNightEvery) % 2 == 1; }

// Turns the surfer's free height into a lane. The margins of 15 above lane 3 and 20 below lane 1
// make a lane count before he is exactly on its line; what lies between is lane 2.
int laneAt(double y) {
    if (y >= laneY(3) - 15) return 3;
    if (y <= laneY(1) + 20) return 1;
    return 2;
}

// Minutes and seconds with the fraction cut off, not rounded: 65.9 gives "01:05". A negative time
// reads "00:00".
std::string clockText(double seconds) {
    const int whole = static_cast<int>(std::max(0.0, seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
    return buf;
}

int Surfing::random(int from, int to) { return engine::eng().randomInt(from, to); }

// ---- Create -----------------------------------------------------------------------------------------------

void Surfing::buildBack() {
    const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
    backGroup_ = back();
    bg = image("img/exs_bg.png", cx, cy, backGroup_);
    bg->name = "summerSky";
    bg->setFillColor(0.2, 0.8, 1);

    // Each halo is made before its disc, so it is drawn behind it. The two are separate objects,
    // which is why dayAndNight has to move both.
    sunHalo_ = engine::newCircle(backGroup_.get(), cx + kSunX, cy + kSkyY, kSunHalo);
    sun_ = image("img/exs_sun.png", sunHalo_->x, sunHalo_->y, backGroup_);
    sun_->name = "sun";
    sun_->xScale = sun_->yScale = 0.25;
    util::pixelateObj(sun_, 6);
    moonHalo_ = engine::newCircle(backGroup_.get(), cx + kSunX, kAway, kMoonHalo);
    moon_ = image("img/exs_moon.png", moonHalo_->x, moonHalo_->y, backGroup_);
    moon_->name = "moon";
    moon_->xScale = moon_->yScale = 0.125;
    moon_->rotation = 15;
    moon_->setFillColor(0.6, 1, 1);
    util::pixelateObj(moon_, 8);
    for (auto* halo : {&sunHalo_, &moonHalo_}) {
        (*halo)->setFillColor(1, 1, 1, 1);
        (*halo)->alpha = kHaloAlpha;
        setNoDark(**halo);
    }
    sunHalo_->name = "sunHalo";
    moonHalo_->name = "moonHalo";
    setNoDark(*sun_);
    setNoDark(*moon_);

    sea_[0] = image("img/exs_mare.png", cx, cy, backGroup_);
    // The second tile is mirrored, so the edges that meet at a seam are the same edge of the
    // picture and the join doesn't show. scroll keeps the two one width apart.
    sea_[1] = image("img/exs_mare.png", cx + sea_[0]->width(), cy, backGroup_);
    sea_[1]->xScale = -1;
    for (auto& s : sea_) s->name = "sea";
    const double alphas[] = {0.3, 0.2, 0.1};
    for (int i = 0; i < 3; ++i) {
        // Three touching bands, each 20 high: their centres lie at centre + 35, 55 and 75, so they
        // cover centre + 25 to centre + 85 without a gap, fainter towards the bottom.
        auto band = engine::newRect(backGroup_.get(), cx, laneY(1) + 15 + 20 * i, W + 200, 20);
        band->name = "laneBand";
        band->setFillColor(0, 0, 0);
        band->alpha = alphas[i];
        setNoDark(*band);
    }
    island_ = image("img/exs_isola.png", cx, cy - 10, backGroup_);
    island_->name = "island";
    island2_ = image("img/exs_isola2.png", -100, cy - 15, backGroup_);
    island2_->name = "island2";
    clouds_ = util::createColuds(backGroup_);
    const double cloudX[] = {200, 400, 600, 800};
    // Bounded on both sides: there may be fewer clouds than start positions, or more, in which
    // case the rest stay where they were made.
    for (size_t i = 0; i < clouds_.size() && i < 4; ++i) {
        clouds_[i]->x = cloudX[i];
        clouds_[i]->data["orgX"] = W + 100;
    }
    wave_ = sprite("img/exs_onda.png", {engine::seq("on", {1, 2, 3}, 300)}, 0, util::bottom() - 98, backGroup_);
    wave_->name = "wave";
    wave_->alpha = 0.9;
    wave_->play();
}

void Surfing::buildFront() {
    const double cx = engine::centerX(), cy = engine::centerY();
    frontGroup_ = newLayer();
    frontGroup_->name = "summerFront";
    splash_ = util::createSplash(frontGroup_);
    splash_->isVisible = false;
    splash_->rotation = 90;
    splash_->setFillColor(0.5, 0.8, 1);
    banner_ = util::createGameOver(frontGroup_);
    banner_->name = "gameOver";

    auto text = [&](double x, double y, double size, engine::Color c, const std::string& name) {
        engine::TextOptions o;
        o.font = util::timerFont;
        o.fontSize = size;
        auto t = engine::newText(frontGroup_.get(), o, x, y);
        t->fill = c;
        t->name = name;
        return t;
    };
    scoreText_ = text(cx, cy - 75, 30, {1, 0.8, 0, 1}, "summerScore");
    record_ = kRecord.value();
    recordText_ = text(cx, cy - 50, 12, {1, 0.2, 0, 1}, "summerRecord");
    recordText_->setText("High score: " + std::to_string(record_));
    timeText_ = text(cx, cy - 30, 20, kTimeGreen, "summerTime");
    bonusText_ = text(cx + 100, cy - 30, 30, {1, 0.2, 0, 1}, "summerBonus");
    // The amount is written out here, apart from kBonusSeconds, which eat adds to the clock. A
    // change to the bonus has to be made in both places.
    bonusText_->setText("+ 2.2\"");
    bonusText_->isVisible = false;
}

void Surfing::buildSet() {
    util::currScene = kSurfing.str();
    setStepSound(false);
    // The order fixes the indices used elsewhere: 0 is the gull's cry, 1 the warning of the last
    // seconds, 2 the shark's leap.
    for (int i = 0; i < 3; ++i) {
        static const char* const kStreams[] = {"sound/seagul", "sound/denied", "sound/splash"};
        streams_[i] = engine::eng().audio().loadStream(kStreams[i] + util::musicExt);
    }
    buildBack();
    for (int i = 1; i <= 3; ++i) {
        auto g = newLayer();
        g->name = "lane" + std::to_string(i);
        lanes_.push_back(g);
    }
    surfer_ = sprite("img/exs_surf.png", {engine::seq("on", {1, 2}, 300), engine::seq("off", {3}, 200, 1)}, kSurferX,
                     util::bottom() - 70, backGroup_);
    surfer_->name = "surfer";
    surfer_->play();
    for (const char* f : {"stay", "verticalController", "noTurn", "fixedSequence"}) play::setFlag(surfer_, f);
    play::setNumber(surfer_, "customSpeed", kSurferStep);
    // The two limits hold heights, since the surfer moves vertically: from lane 1's line to one
    // short of lane 3's. That lower stop is still within laneAt's margin of 15, so lane 3 can be
    // reached.
    play::setNumber(surfer_, "customLimitL", laneY(1));
    play::setNumber(surfer_, "customLimitR", laneY(3) - 1);
    buildFront();
}

void Surfing::enter() {
    narration(false);
    clearBoard();
    walker::createWalk({surfer_});
    // The period and the 0.1 s that tick takes off belong together: changing one alone makes the
    // clock run fast or slow. out and endGame cancel the timer.
    countdown_ = timer(100, [this] { tick(); }, 0);
    turnArrows();
}

std::string Surfing::theme() const { return util::theme_summer; }

// ---- The countdown ----------------------------------------------------------------------------------------

void Surfing::tick() {
    if (timeLeft_ > 0) timeLeft_ -= 0.1;
    refreshTime();
    // Repeated steps of 0.1 may end a hair above zero instead of on it. The tolerance ends the run
    // on that tick rather than one tick later.
    if (timeLeft_ <= 1e-9 && countdown_ && countdown_->isActive()) out();
}

void Surfing::refreshTime() {
    if (timeLeft_ < 0) timeLeft_ = 0;
    // The hundred-millisecond steps leave a trace of rounding below the shown value: a time a step
    // short of a whole second must not show the second below it.
    const double shown = timeLeft_ + 1e-9;
    timeText_->setText(clockText(shown));
    if (shown >= 10)
        timeText_->fill = kTimeGreen;
    else if (shown >= 5)
        timeText_->fill = kTimeGold;
    else
        timeText_->fill = kTimeRed;
    // Overrides the red chosen above, so red is seen from 5 down to 4 seconds. The warning is
    // started on every call in this range, that is on every tick. Once a pop lifts the time to 4
    // or more, the other branch brings the small size back.
    if (shown < 4) {
        timeText_->fill = kTimeDark;
        timeText_->setFont(util::timerFont, 50);
        playStream(kDeniedChannel, streams_[1]);
    } else {
        timeText_->setFont(util::timerFont, 20);
    }
}

void Surfing::playStream(int channel, const engine::SoundHandle& sound, int loops) {
    if (!sound || !engine::Engine::exists()) return;
    auto& audio = engine::eng().audio();
    // The volume is set again on all three channels before every sound, so a changed effects
    // setting takes hold from the next one.
    for (int c : {kSeagullChannel, kDeniedChannel, kSplashChannel}) audio.setVolume(util::effetti() / 40.0, c);
    engine::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    audio.play(sound, o);
}

// ---- Every frame ------------------------------------------------------------------------------------------

void Surfing::everyFrame() {
    // The order matters. The counter goes up first because speed and spawning depend on it, and
    // placeSurfer comes before moveAll because hitTest needs the lane he is in now. Points won in
    // moveAll show up in the score on the next frame. The record raised here is held in memory;
    // out saves it.
    ++frame_;
    dayAndNight();
    sun_->rotation += 1;
    moon_->rotation += 1;
    scroll();
    scoreText_->setText(std::to_string(score_) + "/" + std::to_string(goalFor(record_)));
    if (score_ > record_) {
        record_ = score_;
        recordText_->setText("Record: " + std::to_string(record_));
    }
    spawn();
    placeSurfer();
    moveAll();
}

// Compares the wanted state with night_, so each change of light starts once and not on every
// frame. The surfer is filtered along with the lanes because placeSurfer puts him in one of their
// groups; the front layer with its texts is left out.
void Surfing::dayAndNight() {
    const double cy = engine::centerY();
    std::vector<engine::GroupPtr> groups = lanes_;
    groups.insert(groups.begin(), backGroup_);
    std::vector<std::shared_ptr<engine::Filter>> filters;
    std::vector<engine::DisplayObjectPtr> owners;
    if (isNight(score_) && !night_) {
        night_ = true;
        filterAll(groups, 0.9, 0.1, 0.3, filters, owners);
        for (auto& f : filters) tween(f, {{"r", 0.2}, {"g", 0.1}, {"b", 0.7}}, kNightMs);
        tween(sun_, {{"y", kAway}}, kNightMs);
        tween(sunHalo_, {{"y", kAway}}, kNightMs);
        tween(moon_, {{"y", cy + kSkyY}}, kNightMs);
        tween(moonHalo_, {{"y", cy + kSkyY}}, kNightMs);
    } else if (!isNight(score_) && night_) {
        night_ = false;
        // At dawn the filter isn't faded: it holds one fixed tint while the sun climbs, and the
        // timer takes it off after the same kNightMs.
        filterAll(groups, 0.7, 0.1, 0.9, filters, owners);
        // The list is copied into the callback and keeps its objects alive until then. Some may
        // have left the screen meanwhile, hence the test for removal.
        timer(kNightMs, [owners] {
            for (const auto& o : owners)
                if (!o->isRemoved()) o->setFilter(nullptr);
        });
        tween(moon_, {{"y", kAway}}, kNightMs);
        tween(moonHalo_, {{"y", kAway}}, kNightMs);
        tween(sun_, {{"y", cy + kSkyY}}, kNightMs);
        tween(sunHalo_, {{"y", cy + kSkyY}}, kNightMs);
    }
}

void Surfing::scroll() {
    const double W = engine::contentWidth();
    const double speed = speedAt(frame_);
    const double seaW = sea_[0]->width();
    for (auto& s : sea_) s->x += speed;
    // Both tiles have moved before this test. A tile wholly off the left edge is placed one width
    // after the other, not at a fixed x, so the overshoot doesn't open a gap. With a width of 500,
    // a tile at -254 has its partner at 246 and goes to 746.
    for (int i = 0; i < 2; ++i)
        if (sea_[i]->x <= -seaW / 2) sea_[i]->x = sea_[1 - i]->x + seaW;
    // Islands move a steady 2 a frame whatever the sea's speed, so they seem far away. Each is
    // mirrored when it comes round again, to look less like a repeat.
    for (auto* island : {&island_, &island2_}) {
        (*island)->x -= 2;
        if ((*island)->x <= -200) {
            (*island)->x = W + 200;
            (*island)->xScale = -(*island)->xScale;
        }
    }
    util::moveCloud(clouds_, -1);
}

// Puts the object in its lane's group, which also gives the shapes made without a parent their
// place, and hands it to moveAll. The speed is fixed here: a mover keeps it while the sea goes on
// getting faster, and only leap changes it later.
MoverPtr Surfing::add(Kind kind, const engine::DisplayObjectPtr& obj, double speed, int lane) {
    auto m = std::make_shared<Mover>();
    m->kind = kind;
    m->obj = obj;
    m->speed = speed;
    m->lane = lane;
    laneGroup(lane)->insert(obj);
    movers_.push_back(m);
    return m;
}

void Surfing::spawn() {
    const double speed = speedAt(frame_);
    if (frame_ % kPopEvery == 0) {
        const int look = pick(1, 17), lane = pick(1, 3);
        const double y = laneY(lane) + (lane == 1 ? kLane1Lower : 0);
        // The glow goes in before the pop so that it lies underneath. It is a mover of its own
        // with the same speed; the pop's companion link lets eat remove it and moveAll make it
        // pulse.
        auto glow = engine::newCircle(nullptr, kSpawnX, y, kPopGlow);
        glow->name = "popGlow";
        glow->setFillColor(1, 1, 0.5, 0.5);
        setNoDark(*glow);
        auto g = add(Kind::Glow, glow, speed, lane);
        auto pop = sprite("img/exs_ghiaccioli.png", {engine::seq("pop", {look}, 100, 1)}, kSpawnX, y, laneGroup(lane));
        pop->name = "icePop";
        setNoDark(*pop);
        auto p = add(Kind::Pop, pop, speed, lane);
        p->companion = g;
    }
    if (frame_ % kSharkEvery == 0) {
        auto shark = sprite("img/exs_shark.png",
                            {engine::seq("swim", {1, 2}, 300), engine::seq("jump", {3, 4, 5, 6}, 1000)}, kSpawnX,
                            laneY(3) + kSharkBelow, laneGroup(3));
        shark->name = "shark";
        shark->xScale = -1;
        shark->play();
        add(Kind::Shark, shark, speed - 2, 3);
    }
    if (frame_ % kGullEvery == 0) {
        // Gulls keep to lanes 1 and 2; lane 3 belongs to the sharks.
        const int lane = pick(1, 2);
        const double y = laneY(lane) + (lane == 1 ? kLane1Lower : 0);
        auto shadow = engine::newCircle(nullptr, kSpawnX, y + kShadowBelow, kGullShadow);
        shadow->name = "gullShadow";
        shadow->setFillColor(0, 0, 0);
        shadow->alpha = 0.2;
        shadow->yScale = 0.25;
        setNoDark(*shadow);
        // The shadow has the gull's speed, so it stays under it, and is linked as its companion so
        // that dive can hide both.
        auto s = add(Kind::Shadow, shadow, speed - 4, lane);
        auto gull = image("img/exs_gabbiano.png", kSpawnX, y, laneGroup(lane));
        gull->name = "seagull";
        auto g = add(Kind::Gull, gull, speed - 4, lane);
        g->companion = s;
        playStream(kSeagullChannel, streams_[0], 2);
    }
}

void Surfing::placeSurfer() {
    if (surfer_->isRemoved()) return;
    surferLane_ = laneAt(surfer_->y);
    // Inserted at index 0, he is drawn behind everything else in his lane. Doing it on every frame
    // moves him to the new group as soon as his height changes lane.
    auto& group = laneGroup(surferLane_);
    group->insert(0, surfer_);
}

// Distance is measured along x alone, after the lane has matched, so a shark's leap doesn't change
// its reach. Returns true just for an eaten pop, which is then no longer in movers_ and must not
// be handled further by moveAll. A shark catches him while its centre is to his right; a gull from
// either side.
bool Surfing::hitTest(const MoverPtr& m, size_t index) {
    if (m->lane != surferLane_ || m->obj->parent() != laneGroup(surferLane_).get()) return false;
    const double sx = surfer_->x, x = m->obj->x;
    switch (m->kind) {
        case Kind::Pop:
            if (!m->done && std::abs(sx - x) < kEatReach) {
                eat(m, index);
                return true;
            }
            return false;
        case Kind::Shark:
            if (!m->done && sx > x - kSharkReach && sx < x) out();
            return false;
        case Kind::Gull:
            if (std::abs(sx - x) < kGullReach) {
                m->obj->isVisible = false;
                burst(*m->obj);
                out();
            }
            return false;
        default:
            return false;
    }
}

// Runs from the last mover to the first, so erasing the current one doesn't shift those still to
// come.
void Surfing::moveAll() {
    for (size_t i = movers_.size(); i-- > 0;) {
        // eat takes out two movers at once, the pop and its glow. With just these two in the list,
        // eating at index 1 leaves it empty, and index 0 would then read past the end.
        if (i >= movers_.size()) continue;
        // A copy of the pointer, not a reference: eat erases the entry while this mover is still
        // in use.
        MoverPtr m = movers_[i];
        if (!dead_ && hitTest(m, i)) continue;
        if (m->done) continue;
        auto& o = *m->obj;
        o.x += m->speed;
        if (m->kind == Kind::Pop) {
            o.rotation += 5;
            // Every fiftieth frame the glow dims and brightens again, 250 ms each way.
            if (frame_ % 50 == 0 && m->companion) {
                auto glow = m->companion->obj;
                tween(glow, {{"fillA", 0.1}}, 250, [this, glow] { tween(glow, {{"fillA", 0.5}}, 250); });
            }
        } else if (m->kind == Kind::Gull && !m->jumped && o.x < surfer_->x - 20) {
            // Reached once the gull is more than 20 behind the surfer. The hidden gull travels on
            // until it passes the removal line; jumped keeps it from diving twice.
            dive(*m);
        } else if (m->kind == Kind::Shark && !m->jumped && !dead_ && m->lane == surferLane_ && o.x > surfer_->x - 50 &&
                   o.x < surfer_->x + 120) {
            // Leaps when the shark is between 50 behind him and 120 ahead: with him at 100, from
            // 50 to 220.
            leap(*m);
        }
        if (o.x < kRemoveBelowX) {
            o.removeSelf();
            movers_.erase(movers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The caller passes its own copy of the pointer. A reference into movers_ would change its target
// while std::remove shifts the entries.
void Surfing::eat(const MoverPtr& pop, size_t index) {
    pop->done = true;
    if (auto& glow = pop->companion) {
        // The eaten pop's glow has nothing left to light: it goes at once.
        glow->done = true;
        glow->obj->isVisible = false;
        glow->obj->removeSelf();
        movers_.erase(std::remove(movers_.begin(), movers_.end(), glow), movers_.end());
    }
    (void)index;
    ++score_;
    timeLeft_ += kBonusSeconds;
    refreshTime();
    bonusText_->isVisible = true;
    bonusText_->alpha = 1;
    tween(bonusText_, {{"alpha", 0}}, 2000);
    auto obj = pop->obj;
    // The score stands in the front layer and the pop in a lane, so the target goes through screen
    // coordinates into the pop's own group.
    const engine::Point to = scoreText_->localToContent(0, 0);
    const engine::Point local = obj->parent() ? obj->parent()->contentToLocal(to.x, to.y) : to;
    tween(obj, {{"x", local.x}, {"y", local.y}}, 250, [obj] { obj->removeSelf(); });
    util::playCommonSound(util::se_energyDrink);
    // Out of the list, the pop is no longer moved by moveAll, and the flight to the score has it
    // to itself. The tween's end removes the object.
    movers_.erase(std::remove(movers_.begin(), movers_.end(), pop), movers_.end());
}

// One splash sprite serves all gulls, so it is moved to the place of this one, and its alpha is
// set again because the last fade left it at 0.
void Surfing::dive(Mover& gull) {
    gull.jumped = true;
    gull.obj->isVisible = false;
    if (gull.companion) gull.companion->obj->isVisible = false;
    const engine::Point at = gull.obj->localToContent(0, 0);
    const engine::Point local = frontGroup_->contentToLocal(at.x, at.y);
    splash_->x = local.x;
    splash_->y = local.y;
    splash_->isVisible = true;
    splash_->alpha = 0.5;
    play::playSequence(splash_, "walk");
    splash_->play();
    tween(splash_, {{"alpha", 0}}, 250);
    util::playAmbient("slime", 1);
}

void Surfing::leap(Mover& shark) {
    shark.jumped = true;
    // The cast holds because spawn gives movers of kind Shark a sprite.
    auto s = std::static_pointer_cast<engine::SpriteObject>(shark.obj);
    play::playSequence(s, "jump");
    s->play();
    playStream(kSplashChannel, streams_[2]);
    // The extra speed stays after the landing, for the rest of the shark's way.
    shark.speed -= 4;
    // The starting height is kept for the way down, so the shark lands exactly where it left the
    // water: 75 up in 250 ms, then back in 250 ms.
    const double y = s->y;
    tween(s, {{"y", y - 75}}, 250, [this, s, y] {
        tween(s, {{"y", y}}, 250, [s] {
            play::playSequence(s, "swim");
            s->play();
        });
    });
}

void Surfing::burst(const engine::DisplayObject& at) {
    // The specks live in the front layer, so the gull's place is converted from its lane first.
    // Each flies up to 50 away on both axes and removes itself when faded.
    const engine::Point c = at.localToContent(0, 0);
    const engine::Point p = frontGroup_->contentToLocal(c.x, c.y);
    for (int i = 0; i < kSpecks; ++i) {
        auto speck = engine::newRect(frontGroup_.get(), p.x, p.y, random(1, 3), random(1, 3));
        speck->name = "feather";
        const double dx = random(-50, 50), dy = random(-50, 50);
        tween(speck, {{"x", p.x + dx}, {"y", p.y + dy}, {"alpha", 0}}, 500, [speck] { speck->removeSelf(); });
    }
}

// ---- The loss ---------------------------------------------------------------------------------------------

void Surfing::out() {
    // The clock, a shark and a gull can all end the run. This guard lets the first one count, so
    // the record and the restart are handled once.
    if (dead_) return;
    dead_ = true;
    play::setFlag(surfer_, "done");
    if (countdown_) engine::timers().cancel(countdown_);
    // The last seconds may have left the clock at size 50.
    timeText_->setFont(util::timerFont, 20);
    walker::destroywalker();
    play::playSequence(surfer_, "off");
    surfer_->play();
    tween(surfer_, {{"x", -300}, {"rotation", 3000}, {"alpha", 0}}, kOutMs);
    tween(wave_, {{"x", engine::contentWidth() + 300}}, kOutMs);
    util::playSoundEffect("gameOver", 1);
    // Takes score_ and not record_, which everyFrame raises a frame late and so may lack the last
    // pop. The stored value can't go down.
    kRecord.set(std::max(kRecord.value(), score_));
    banner_->alpha = 1;
    banner_->toFront();
    const double cx = engine::centerX(), cy = engine::centerY();
    // The area runs from the top edge to 60 above the bottom: with a height of 320 and the centre
    // at 160, it is centred on 130, 260 high, and covers 0 to 260.
    util::fadeOut(frontGroup_, kOutMs,
                  util::Area(cx, cy - 30, engine::contentWidth(), engine::contentHeight() - 60), [this] { restart(); });
}

// ---- Destroy ----------------------------------------------------------------------------------------------

int Surfing::liveObjects() const {
    // Counts the contents of the layers at every depth, nested groups included, but not the layers
    // themselves. Gives 0 before the set is built.
    int n = 0;
    std::function<void(const engine::Group&)> count = [&](const engine::Group& g) {
        for (const auto& c : g.children()) {
            ++n;
            if (c->kind() == engine::ObjectKind::Group) count(static_cast<const engine::Group&>(*c));
        }
    };
    for (const auto& g : lanes_) count(*g);
    if (frontGroup_) count(*frontGroup_);
    if (backGroup_) count(*backGroup_);
    return n;
}

void Surfing::endGame() {
    util::stopEffect();
    // The engine may already be gone when the scene ends, so timers and audio are reached only
    // while it exists.
    if (countdown_ && engine::Engine::exists()) engine::timers().cancel(countdown_);
    if (engine::Engine::exists()) {
        auto& audio = engine::eng().audio();
        for (auto& s : streams_) {
            // A disposed stream is set to null, so playStream ignores it and a second call here
            // doesn't dispose of it again.
            if (s) audio.dispose(s);
            s = nullptr;
        }
    }
}

}  // namespace summer

BRINDLEMOOR_SCENE(summer::kSurfing.name, summer::Surfing);
