// The zombie run "extra_zombie": three lanes, a weapon that fires by itself, 10000 units to go.
#include "extras/zombie/extra_zombie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "extras/arcade.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace zombie {

// Lanes count from 1, so n indexes the offsets at n - 1 and must be one of the lane numbers 1 to
// 3; nothing checks it.
double laneY(int n) { return engine::centerY() + kLaneOffsets[n - 1]; }

double spawnInterval(int distanceLeft, int level) {
    // Frames until the next zombie, shrinking as the goal nears and as the weapon grows: 10000
    // left at level 1 gives 100, 5000 left at level 4 gives 12.5, unless kMinSpawnFrames is
    // higher. Dividing by 100.0 keeps the fraction, and everyFrame compares with >=, so 12.5 means
    // a spawn at count 13.
    return std::max(kMinSpawnFrames, distanceLeft / 100.0 / level);
}

// Tells whether the zombies jump forward on the frame with d units left. Every 50th unit does it
// at any distance and every frame does it in the last 1000; the table adds more beats in between.
bool lurches(int d) {
    if (d % 50 == 0 || d < 1000) return true;
    struct Step {
        int below, every;
    };
    // The rows add up instead of replacing one another, because the loop tries all whose bound
    // lies above d. 6975 lurches through the 25 row; 5985 fails that one but is a multiple of 15
    // and below 6000, so the second row takes it.
    static constexpr Step steps[] = {{7000, 25}, {6000, 15}, {5000, 10}, {4000, 8}, {3000, 4}, {2000, 2}};
    for (const Step& s : steps)
        if (d < s.below && d % s.every == 0) return true;
    return false;
}

// Time for a bullet to reach 50 past the right edge at constant speed, so a shot from further
// right gets a shorter tween. The end point must stay the one fireAtZombies tweens to, or the
// speed changes. A start beyond it gives 0, not a negative time.
double bulletFlightMs(double fromX, double canvasWidth) {
    return std::max(0.0, canvasWidth + 50 - fromX) / kBulletUnitsPerMs;
}

// Ten thousand units make one kilometre, rounded to three decimals: 4321 shows as "km 0.432", and
// 9999 already as "km 1.000".
std::string distanceText(int distance) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "km %1.3f", distance / 10000.0);
    return buf;
}

// Goes through the current room so that the zombie lands in that run's own list; the result is
// null when the current room is not a zombie run.
std::shared_ptr<engine::SpriteObject> createZombie(double x, double y, const engine::GroupPtr& group, int type) {
    auto* run = play::currentRoomAs<ZombieRun>();
    return run ? run->makeZombie(x, y, group, type) : nullptr;
}

namespace {

using namespace lines;

const engine::Color kFigureTint{0.7, 0.7, 0.9, 1};
const engine::Color kNight{0.4, 0.4, 0.9, 1};
constexpr double kShotVolume = 0.25;
constexpr double kMoveMs = 500;  // a move with no time of its own takes the default 500 ms
constexpr double kStainFadeMs = 500, kSplashFadeMs = 500;
constexpr double kTvFadeMs = 300, kRestartFadeMs = 1500;
// The streams of the hits (1 and 2) and the deaths (3), each on a channel of its own.
const char* const kStreamFiles[] = {"sound/hit1.wav", "sound/hit2.wav", "sound/hit3.wav"};
constexpr int kStreamChannels[] = {31, 30, 29};
// The effects volume is divided by these, so a larger number is quieter; the index is shared with
// the files and channels above.
constexpr double kStreamDivisors[] = {40, 40, 30};

// The scale may be negative on a mirrored object, hence the absolute value.
double heightOf(const engine::DisplayObject& o) { return o.height() * std::abs(o.yScale); }

void tint(const engine::DisplayObjectPtr& o, const engine::Color& c) { o->setFillColor(c.r, c.g, c.b); }

// The names are a contract: makeZombie plays the type's number and kill the number followed by
// "dead". Each sequence runs once, and moveZombie starts it again at every lurch, which ties the
// steps to the jumps.
std::vector<engine::Sequence> zombieSequences() {
    return {engine::seq("1", {2, 1, 3, 1}, 500, 1),      engine::seq("2", {8, 7, 9, 7}, 500, 1),
            engine::seq("3", {14, 13, 15, 13}, 500, 1),  engine::seq("1dead", {5, 4, 6, 4}, 500, 1),
            engine::seq("2dead", {11, 10, 12, 10}, 500, 1), engine::seq("3dead", {17, 16, 18, 16}, 500, 1)};
}

// One still picture per weapon level, named by the level, so that playing std::to_string(level)
// selects the picture. A time of 0 falls back to 1000 ms.
std::vector<engine::Sequence> oneFrameEach(double ms = 0, int loops = 0) {
    std::vector<engine::Sequence> out;
    for (int i = 1; i <= kMaxLevel; ++i) out.push_back(engine::seq(std::to_string(i), {i}, ms > 0 ? ms : 1000, loops));
    return out;
}

}  // namespace

// Figures differ in height, so lanes are compared by the lower edge, not by y; this takes y as the
// middle of the object.
double ZombieRun::feet(const engine::DisplayObject& o) { return o.y + heightOf(o) / 2; }

// ---- The street -------------------------------------------------------------------------------------------

engine::GroupPtr ZombieRun::buildStreetA() {
    auto g = newLayer();
    g->name = "zombieStreetA";
    bg = util::createTownStrip(g, false);
    bg->name = "zombieStreet";
    return g;
}

// The bike race's town: the same street.
engine::GroupPtr ZombieRun::buildStreetB() {
    auto g = newLayer();
    g->name = "zombieStreetB";
    util::createTownStrip(g, true);
    return g;
}

// ---- Create -----------------------------------------------------------------------------------------------

void ZombieRun::buildSet() {
    setStepSound(false);
    streetA_ = buildStreetA();
    streetB_ = buildStreetB();
    // The second half starts where the first ends. The wrap in everyFrame uses the first half's
    // width for both, so the two strips have to stay equally wide.
    streetB_->x = streetA_->x + streetA_->width();
    for (int n = 1; n <= kLanes; ++n) {
        auto lane = newLayer();
        lane->name = "zombieLane" + std::to_string(n);
        lanes_.push_back(lane);
    }
    front_ = newLayer();
    front_->name = "zombieFront";
    // The order matters: the hero and his friends are inserted into the lanes, the friends take
    // their x from the hero, and the texts go into front_.
    makeHero();
    makeFriends();
    makeTexts();
}

// The walker's settings are read by name, so the spelling counts. The hero, aura, weapon and grip
// all pass through here, which keeps them moving as one figure.
void ZombieRun::onRun(const engine::DisplayObjectPtr& o) {
    for (const char* f : {"stay", "verticalController", "noTurn", "fixedSequence"}) play::setFlag(o, f);
}

void ZombieRun::makeHero() {
    const double top = laneY(1), low = laneY(3) - 1;
    jr_ = personaggi::createYoungJr();
    laneGroup(2)->insert(jr_);
    jr_->name = "zombieJunior";
    jr_->x = kHeroX;
    jr_->y = laneY(2);
    personaggi::turn(jr_);
    play::playSequence(jr_, "shooter");
    jr_->play();
    // up is how far above the hero the object sits. Shifting both limits by it makes the aura, 12
    // higher, stop on the same frame as he does; with equal limits it would drift off him at the
    // ends of the street.
    auto limits = [&](const engine::DisplayObjectPtr& o, double up) {
        onRun(o);
        play::setNumber(o, "customSpeed", kHeroSpeed);
        play::setNumber(o, "customLimitL", top - up);
        play::setNumber(o, "customLimitR", low - up);
    };
    limits(jr_, 0);
    tint(jr_, kFigureTint);
    // enter paints everything in the lanes with the night colour unless it carries this flag, so
    // the flag has to be set while the set is built or the figure's own tint is lost.
    play::setFlag(jr_, "noNight");

    // The aura of the energy drink, hidden until then, 12 above him.
    aura_ = sprite("img/aurea.png", {engine::seq("1", engine::range(1, 7), 1000)}, jr_->x, jr_->y - 12, laneGroup(2));
    aura_->name = "zombieAura";
    aura_->isVisible = false;
    aura_->play();
    limits(aura_, 12);
    play::setFlag(aura_, "noNight");

    weapon_ = sprite("img/armi.png", oneFrameEach(2000, 1), jr_->x, jr_->y, laneGroup(2));
    weapon_->name = "zombieWeapon";
    weapon_->xScale = -1;
    limits(weapon_, 0);
    tint(weapon_, kFigureTint);
    play::setFlag(weapon_, "noNight");
    grip_ = image("img/impugnaArmi.png", jr_->x, jr_->y, laneGroup(2));
    grip_->name = "zombieGrip";
    grip_->xScale = -1;
    limits(grip_, 0);
    tint(grip_, kFigureTint);
    play::setFlag(grip_, "noNight");
}

void ZombieRun::makeFriends() {
    struct Friend {
        personaggi::CharacterPtr (*create)();
        const char* name;
        double dx;
        int lane;
        // Points at the member that receives the created character, so one loop can fill all
        // three.
        personaggi::CharacterPtr* slot;
    };
    const Friend friends[] = {{personaggi::createTommy, "zombieTommy", 50, 1, &tommy_},
                              {personaggi::createYoungTimmy, "zombieTimmy", 70, 2, &timmy_},
                              {personaggi::createTony, "zombieTony", 50, 3, &tony_}};
    for (const Friend& f : friends) {
        auto c = f.create();
        laneGroup(f.lane)->insert(c);
        c->name = f.name;
        // dx is the distance behind the hero, who must therefore be placed already.
        c->x = jr_->x - f.dx;
        c->y = laneY(f.lane);
        personaggi::turn(c);
        play::playSequence(c, "walk");
        c->play();
        play::setFlag(c, "walking");
        tint(c, kFigureTint);
        play::setFlag(c, "noNight");
        // No line makes any of them talk: the run's speakers are heard, not seen.
        play::setText(c, "name", "friend");
        *f.slot = c;
    }
    play::setText(jr_, "name", "");
    // Timmy walks behind the hero in the middle lane.
    laneGroup(2)->insert(laneGroup(2)->indexOf(jr_.get()), timmy_);
}

void ZombieRun::makeTexts() {
    const double W = engine::contentWidth();
    gameOver_ = util::createGameOver(front_);
    // It stays in place but transparent until bite shows it; the pointer may be null, so each use
    // tests it.
    if (gameOver_) gameOver_->alpha = 0;
    engine::TextOptions o;
    o.font = util::timerFont;
    o.fontSize = 30;
    o.align = engine::TextAlign::Center;
    distanceText_ = engine::newText(front_.get(), o, W - 100, util::bottom() - 20);
    distanceText_->name = "zombieDistance";
    distanceText_->setFillColor(1, 0.8, 0);
    const nlohmann::json saved = kRecord.get();
    // The record is the distance still left, so lower is better. With nothing saved it starts at
    // the full distance, which the first units of a run already beat.
    record_ = saved.is_number() ? saved.get<int>() : kDistance;
    o.fontSize = 12;
    recordText_ = engine::newText(front_.get(), o, W - 100, util::bottom() - 45);
    recordText_->name = "zombieRecord";
    recordText_->setFillColor(1, 0.2, 0);
    recordText_->setText("High score: " + distanceText(record_));
}

void ZombieRun::enter() {
    walker::createWalk({jr_, grip_, weapon_, aura_});
    const auto& data = params().data;
    cursor = kIntroFirst;
    // restartRun passes the line to resume from under this key, which skips the earlier intro
    // lines. The key is tested before it is read because a const json object must not be indexed
    // by a missing one; a value that is not an integer leaves the intro as it is.
    if (data.is_object() && data.contains(kCounterParam) && data[kCounterParam].is_number_integer()) {
        cursor = data[kCounterParam].get<int>();
        restarted_ = true;
    }
    // Said with walking on: he may change lanes while the boys talk.
    sayNext();
    auto& audio = engine::eng().audio();
    for (size_t i = 0; i < 3; ++i) streams_[i] = audio.loadStream(kStreamFiles[i]);
    // The street by night; the figures keep their own tint.
    for (const auto& group : {streetA_, streetB_, laneGroup(1), laneGroup(2), laneGroup(3)})
        for (const auto& obj : group->children())
            if (!play::flag(obj, "noNight")) tint(obj, kNight);
    setBandAlpha(0);
    turnArrows();
}

play::TapRules ZombieRun::tapRules() const {
    // The intro's lines are said with walking on, and read as a run's.
    play::TapRules r;
    r.comment = play::TapRules::Comment::Clear;
    return r;
}

// The run starts from the end of kHowToPlay, a line reached both through the intro and directly
// after a restart, so both ways pass through startRun.
void ZombieRun::script() {
    after(kHowToPlay, [this] {
        startRun();
        sayNext();
    });
    after(kIntroLast, [this] {
        dismissLine();
    });
    after(kFinish, [this] { endEpisode(); });
}

void ZombieRun::startRun() {
    // Until this is set everyFrame only scrolls the street: the distance, the spawn count, the
    // zombies and the gun all stand still.
    running_ = true;
    util::playAmbient("zombies", -1, 0.25);
    util::playCommonSound(util::se_newWeapon);
}

// ---- Every frame ------------------------------------------------------------------------------------------

void ZombieRun::everyFrame() {
    if (dead_ || finished_) return;
    const double W = engine::contentWidth();
    if (running_) {
        ++spawnCounter_;
        --distance_;
    }
    // The frame at distance 0 is still played; the next one brings -1 and ends the run. Returning
    // here keeps the negative number off the screen and the scrolling away from the streets that
    // finish removes.
    if (distance_ < 0) {
        finish();
        return;
    }
    distanceText_->setText(distanceText(distance_));
    // Only the member follows the run frame by frame; the saved record is written in bite or
    // endEpisode.
    if (distance_ < record_) {
        record_ = distance_;
        recordText_->setText("Record: " + distanceText(record_));
    }
    // The street scrolls, the two halves taking turns.
    const double L = streetA_->width();
    streetA_->x -= 1;
    streetB_->x -= 1;
    // A half that has left the screen goes behind the other one. With L = 2000, A at -2000 and B
    // at 0, A moves to 2000.
    if (streetA_->x <= -L) streetA_->x = streetB_->x + L;
    if (streetB_->x <= -L) streetB_->x = streetA_->x + L;
    if (!running_) return;

    // The distance falls by exactly one per running frame, so this equality holds on one frame
    // only and the drink appears once per run.
    if (distance_ == kEnergyAt) spawnPickup(true);
    if (distance_ % kPickupEvery == 0 && level_ < kMaxLevel) spawnPickup(false);
    // Repeated on every running frame, since the hero may have changed lanes since the last one.
    drawingOrder();

    // Walked backwards so that erasing entry i does not shift those still to come; s keeps the
    // entry alive past the erase. The list also holds stains and splashes, and a splash whose fade
    // has already removed it is dropped here through isRemoved.
    for (size_t i = scrolling_.size(); i-- > 0;) {
        ScrollingPtr s = scrolling_[i];
        auto& o = *s->obj;
        if ((s->isWeapon || s->isEnergy) && !s->taken && std::abs(jr_->x - o.x) < kTakeReach &&
            std::abs(jr_->y - o.y) < kTakeReach)
            takePickup(*s);
        o.x -= 1;
        if (s->shine) s->shine->x -= 1;
        // Taken pickups and their shines go at once; the rest once off the screen.
        if (s->taken || o.x < 0 || o.isRemoved()) {
            if (s->shine) s->shine->removeSelf();
            o.removeSelf();
            scrolling_.erase(scrolling_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Worked out once, so all zombies jump on the same frame.
    const bool lurch = lurches(distance_);
    for (size_t i = zombies_.size(); i-- > 0;) {
        ZombiePtr z = zombies_[i];
        // A bite ends the frame at once: dead_ is set by then, and moving or shooting on would
        // change a scene that is meant to be frozen.
        if (!z->dead && z->sprite->x < jr_->x && getsThrough(*z)) return;
        moveZombie(*z, lurch);
        // The dead keep moving with the street, and are removed once they have drifted
        // kRemoveDeadAfter from where they fell.
        if (z->dead && z->sprite->x < z->deadx - kRemoveDeadAfter) {
            z->sprite->removeSelf();
            zombies_.erase(zombies_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    fireAtZombies();

    for (size_t i = bullets_.size(); i-- > 0;) {
        BulletPtr b = bullets_[i];
        // Stops at the first hit, so one bullet hurts one zombie, the most recently spawned in
        // reach.
        for (size_t k = zombies_.size(); k-- > 0 && !b->done;) {
            Zombie& z = *zombies_[k];
            // The lane group stands for the lane: a bullet carries the group of the zombie it was
            // fired at and passes through those in other lanes.
            if (z.dead || z.group != b->group) continue;
            const double bx = b->sprite->x, zx = z.sprite->x;
            // The window reaches kHitDx to either side of the zombie, because a bullet moves in
            // jumps from frame to frame; the second test limits how far to its left a bullet may
            // already count.
            if (std::abs(bx - zx) < kHitDx && bx > zx - kHitBehind) hit(*b, z);
        }
        // Done after each bullet rather than after all of them, so the next bullet of the same
        // frame skips a zombie that has just died instead of being spent on it.
        for (const auto& z : zombies_)
            if (!z->dead && z->life <= 0) kill(*z);
        // A spent bullet goes at once; the others once past the right edge.
        if (b->done || b->sprite->x > W) {
            // The flight tween still targets the sprite and has to end before the sprite is
            // removed.
            engine::transitions().cancel(b->sprite.get());
            b->sprite->removeSelf();
            bullets_.erase(bullets_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // The interval may be fractional and shrinks while the count rises, so the test cannot be an
    // equality.
    if (spawnCounter_ >= spawnInterval(distance_, level_)) {
        spawnCounter_ = 0;
        auto& e = engine::eng();
        const int type = e.randomInt(1, 3);
        const int lane = e.randomInt(1, 3);
        createZombie(W + 50, laneY(lane) - 15, laneGroup(lane), type);
    }
}

void ZombieRun::drawingOrder() {
    // The middle and lower lanes share group 2; only above the middle does he move to group 1,
    // behind the figures of lane 2. Inserting an object again also puts it on top, so the sequence
    // of the list is the drawing order.
    if (jr_->y >= laneY(2)) {
        for (const engine::DisplayObjectPtr& o : std::initializer_list<engine::DisplayObjectPtr>{jr_, weapon_, grip_})
            laneGroup(2)->insert(o);
    } else {
        for (const engine::DisplayObjectPtr& o :
             std::initializer_list<engine::DisplayObjectPtr>{aura_, jr_, weapon_, grip_})
            laneGroup(1)->insert(o);
    }
}

// ---- Pickups and the weapon -------------------------------------------------------------------------------

void ZombieRun::spawnPickup(bool energy) {
    const double W = engine::contentWidth();
    const double y = laneY(engine::eng().randomInt(1, 3));
    auto s = std::make_shared<Scrolling>();
    const double shineX = W + 105 - (!energy && level_ == 5 ? 10 : 0);
    s->shine = util::createshiningItem(shineX, y + 10, laneGroup(1));
    if (energy) {
        s->isEnergy = true;
        s->obj = image("img/energyDrink.png", W + 105, y + 10, laneGroup(1));
        s->obj->name = "zombieEnergyDrink";
    } else {
        s->isWeapon = true;
        auto w = sprite("img/armi.png", oneFrameEach(2000, 1), W + 100, y, laneGroup(1));
        w->name = "zombiePickup";
        w->xScale = -1;
        // Shows the weapon he would get, one level above his own: at level 2 the pickup shows
        // picture 3.
        play::playSequence(w, std::to_string(level_ + 1));
        s->obj = w;
    }
    scrolling_.push_back(s);
}

void ZombieRun::takePickup(Scrolling& s) {
    // Only marked and hidden here; the loop in everyFrame that called this removes the objects in
    // the same pass.
    s.taken = true;
    s.obj->isVisible = false;
    if (s.shine) s.shine->isVisible = false;
    if (s.isWeapon) {
        raiseWeapon();
        util::playCommonSound(util::se_newWeapon);
    } else {
        energy_ = true;
        // All four need the new speed, or the weapon and the aura would lag behind him. Nothing
        // here switches the energy off again, so it lasts until the run ends.
        for (const engine::DisplayObjectPtr& o :
             std::initializer_list<engine::DisplayObjectPtr>{jr_, weapon_, grip_, aura_})
            play::setNumber(o, "customSpeed", kEnergySpeed);
        aura_->isVisible = true;
        aura_->alpha = 0.7;
        util::playCommonSound(util::se_energyDrink);
    }
}

// One level up means a new picture, a shot one count sooner and one more point of damage: with
// freq_ at 8, he then fires every 7 counts. The level goes up first because the picture and the
// spoken line are chosen by the new value.
void ZombieRun::raiseWeapon() {
    ++level_;
    play::playSequence(weapon_, std::to_string(level_));
    --freq_;
    power_ += 1;
    say(weaponLine(level_));
}

void ZombieRun::fireAtZombies() {
    // The spawn counter doubles as the firing clock: with freq_ at 4 he shoots at counts 4, 8, 12,
    // and each spawn restarts the rhythm. freq_ must stay above 0 for the remainder to be defined.
    if (spawnCounter_ % freq_ != 0) return;
    const double W = engine::contentWidth();
    const double heroFeet = feet(*jr_);
    for (const auto& z : zombies_) {
        // Every living zombie on the screen whose feet are close enough to the hero's gets a
        // bullet of its own, so three in his lane draw three bullets at once.
        if (z->dead || z->sprite->x >= W || std::abs(feet(*z->sprite) - heroFeet) >= kFireFeet) continue;
        auto b = std::make_shared<Bullet>();
        b->group = z->group;
        b->sprite = sprite("img/proiettili.png", oneFrameEach(), jr_->x + 50, jr_->y + 10, z->group);
        b->sprite->name = "zombieBullet";
        b->sprite->xScale = -1;
        play::playSequence(b->sprite, std::to_string(level_));
        b->power = power_;
        if (energy_) {
            b->power += kEnergyPower;
            b->sprite->xScale *= kEnergyScale;
            b->sprite->yScale *= kEnergyScale;
        }
        tween(b->sprite, {{"x", W + 50}}, bulletFlightMs(b->sprite->x, W));
        bullets_.push_back(b);
        ++shotsFired_;
        const double now = engine::eng().nowMs();
        // Bullets fired together share one sound; with freq_ at 5 the gap must be at least 20 ms.
        if (now - lastShotMs_ >= 100.0 / freq_) {
            lastShotMs_ = now;
            util::playSoundEffect(std::to_string(level_), 0, kShotVolume);
        }
    }
}

// ---- Zombies ----------------------------------------------------------------------------------------------

std::shared_ptr<engine::SpriteObject> ZombieRun::makeZombie(double x, double y, const engine::GroupPtr& group, int type) {
    auto z = std::make_shared<Zombie>();
    z->sprite = sprite("img/zombie.png", zombieSequences(), x, y, group);
    z->sprite->name = "zombie";
    z->group = group;
    z->type = type;
    play::playSequence(z->sprite, std::to_string(type));
    z->sprite->play();
    // Fixed at birth from the weapon level of that moment: type 3 at level 4 gets 22. A later
    // weapon does not toughen those already walking.
    z->life = 10 + type * level_;
    // Height for the blood of the death, kept because zombies move only sideways. At y 200 and 100
    // tall it is 165, or 150 for type 3.
    z->headY = y + 15 - heightOf(*z->sprite) / 2 - (type == 3 ? 15 : 0);
    tint(z->sprite, kFigureTint);
    play::setFlag(z->sprite, "noNight");
    zombies_.push_back(z);
    return z->sprite;
}

void ZombieRun::moveZombie(Zombie& z, bool lurch) {
    if (lurch) {
        z.sprite->x -= kLurch;
        // Playing the current sequence again rewinds it, whether it is the walk or the death one.
        play::playSequence(z.sprite, z.sprite->sequence());
        z.sprite->play();
    } else {
        z.sprite->x -= 1;
    }
}

void ZombieRun::hit(Bullet& b, Zombie& z) {
    b.done = true;
    b.sprite->isVisible = false;
    z.life -= b.power;
    // The whole part of the damage sets the number of stains, while the life loses the exact
    // value.
    stains(*z.sprite, z.group, static_cast<int>(b.power));
    playStream(engine::eng().randomInt(1, 2));
}

void ZombieRun::kill(Zombie& z) {
    z.dead = true;
    // everyFrame measures from here how far the body has drifted.
    z.deadx = z.sprite->x;
    play::playSequence(z.sprite, std::to_string(z.type) + "dead");
    z.sprite->play();
    auto splash = util::createSplash(z.group);
    splash->x = z.sprite->x + 5;
    splash->y = z.headY;
    splash->alpha = 0.8;
    splash->xScale = 0.5;
    splash->yScale = 1;
    splash->setFillColor(0.4, 0.1, 0.1);
    splash->play();
    // Listed as scrolling so that the splash travels with the street while it fades.
    auto s = std::make_shared<Scrolling>();
    s->obj = splash;
    scrolling_.push_back(s);
    tween(splash, {{"alpha", 0}}, kSplashFadeMs, [splash] { splash->removeSelf(); });
    playStream(3);
}

// Each of the n rounds makes a lasting puddle on the ground and a splash that fades. Puddles go to
// the back of lane 1, under the figures, and splashes into the victim's own lane. Both are tinted
// here because the night pass in enter is over by then.
void ZombieRun::stains(const engine::DisplayObject& victim, const engine::GroupPtr& group, int n) {
    auto& e = engine::eng();
    const double half = heightOf(victim) / 2;
    for (int i = 0; i < n; ++i) {
        auto puddle = image("img/pozza.png", victim.x + e.randomInt(-10, 50),
                            victim.y + e.randomInt(-15, 3 + static_cast<int>(half)), laneGroup(1));
        puddle->name = "zombieStain";
        puddle->alpha = 0.7;
        puddle->toBack();
        tint(puddle, kNight);
        auto p = std::make_shared<Scrolling>();
        p->obj = puddle;
        scrolling_.push_back(p);
        auto splash = image("img/pozza.png", victim.x + e.randomInt(-10, 20), victim.y + e.randomInt(-20, 20), group);
        splash->name = "zombieSplash";
        splash->alpha = 0.6;
        splash->rotation = -90;
        tint(splash, kNight);
        auto s = std::make_shared<Scrolling>();
        s->obj = splash;
        scrolling_.push_back(s);
        tween(splash, {{"alpha", 0}}, kStainFadeMs, [splash] { splash->removeSelf(); });
    }
}

engine::GroupPtr ZombieRun::laneOf(const engine::DisplayObjectPtr& o) const {
    for (const auto& lane : lanes_)
        if (lane.get() == o->parent()) return lane;
    // A figure that is in none of the lanes counts as being in the first.
    return lanes_.front();
}

bool ZombieRun::getsThrough(const Zombie& z) {
    const double f = feet(*z.sprite);
    struct Who {
        const personaggi::CharacterPtr& c;
        int line;
    };
    // The order decides who is bitten when two stand in the same lane: the hero in the middle lane
    // is taken before Timmy behind him.
    for (const Who& w : {Who{jr_, kHeroBitten}, Who{tony_, kTonyBitten}, Who{tommy_, kTommyBitten},
                         Who{timmy_, kTimmyBitten}}) {
        if (std::abs(feet(*w.c) - f) < kThroughFeet) {
            bite(w.c, w.line);
            return true;
        }
    }
    return false;
}

void ZombieRun::bite(const personaggi::CharacterPtr& who, int line) {
    if (dead_) return;
    bitten_ = who;
    cursor = 0;
    say(line);
    // From here everyFrame returns at its first line, so the street, the zombies and the distance
    // stop where they are.
    dead_ = true;
    stains(*who, laneOf(who), 10);
    tween(who, {{"alpha", 0}}, kMoveMs);
    if (gameOver_) {
        gameOver_->alpha = 1;
        gameOver_->toFront();
    }
    if (who == jr_)
        for (const engine::DisplayObjectPtr& o :
             std::initializer_list<engine::DisplayObjectPtr>{weapon_, grip_, aura_})
            tween(o, {{"alpha", 0}}, kMoveMs);
    walker::destroywalker();
    for (const auto& c : {jr_, tommy_, timmy_, tony_}) c->pause();
    util::destroyFader();
    util::playSoundEffect("gameOver", 0);
    // record_ already holds the best of this run and the earlier ones, so it can be written
    // without a comparison.
    kRecord.set(record_);
    onNextTap([this] {
        restartRun();
        return true;
    });
}

// ---- The end of the run -----------------------------------------------------------------------------------

void ZombieRun::finish() {
    finished_ = true;
    const double cx = engine::centerX(), cy = engine::centerY();
    walker::destroywalker();
    for (const auto& c : {jr_, tommy_, timmy_, tony_}) c->pause();
    util::destroyFader();
    streetA_->isVisible = false;
    streetB_->isVisible = false;
    streetA_->removeSelf();
    streetB_->removeSelf();
    auto tv = image("img/tvOff.png", cx, cy, front_);
    tv->name = "zombieTvOff";
    util::fadeOut(front_, kTvFadeMs, util::Area(tv), [this, cx, cy] {
        // The scene may have been left during the fade, and its members must not be touched then.
        if (isDestroyed()) return;
        auto flat = image("img/appartamentoJr.png", cx, cy, front_);
        flat->name = "zombieFlat";
        auto hero = personaggi::createDetective();
        front_->insert(hero);
        hero->name = "zombieDetective";
        play::setText(hero, "prefix", "sit");
        play::playSequence(hero, "sitstay");
        hero->play();
        hero->x = cx - 40;
        util::SetItemYToBottom(hero.get(), flat.get(), 0);
        personaggi::turn(hero);
        image("img/appartamentoJrLayer2.png", cx, cy, front_)->name = "zombieFlatFront";
        distanceText_->setFillColor(0.8, 0, 0);
        // The flat was added to the same group after the text and would cover it.
        distanceText_->toFront();
        cursor = kFinish;
        sayNext();
    });
}

void ZombieRun::endEpisode() {
    if (leftForMenu_) return;
    leftForMenu_ = true;
    // Zero units left is the best possible record, which no later run can beat.
    kRecord.set(0);
    util::stopAmbient();
    arcade::backToExtras(sceneName());
    achievements::unlock(achievements::keyAt(kAchievement));
}

void ZombieRun::restartRun() {
    // Taps are held before the fade begins, so a second tap cannot start another restart during
    // it.
    holdTaps();
    const double W = engine::contentWidth(), H = engine::contentHeight();
    util::fadeOut(front_, kRestartFadeMs, util::Area(engine::centerX(), engine::centerY() - 30, W, H - 60), [this] {
        if (isDestroyed()) return;
        // Tells endGame to leave the ambience playing when the scene is removed below.
        restarting_ = true;
        fields["restarting"] = true;
        const std::string name = sceneName();
        engine::scenes().removeScene(name);
        engine::SceneParams params;
        params.data = nlohmann::json{{kCounterParam, kHowToPlay}};
        engine::scenes().gotoScene(name, std::move(params));
    });
}

void ZombieRun::playStream(int which) {
    auto& a = engine::eng().audio();
    const size_t i = static_cast<size_t>(which - 1);
    // A number of 0 wraps to a huge index and is caught by the same test as one that is too high;
    // a stream that is not loaded is skipped.
    if (i >= 3 || !streams_[i]) return;
    // All three volumes are set anew at each hit, so a changed effects setting is heard from the
    // next one on.
    for (size_t k = 0; k < 3; ++k) a.setVolume(util::effetti() / kStreamDivisors[k], kStreamChannels[k]);
    engine::PlayOptions o;
    o.channel = kStreamChannels[i];
    a.play(streams_[i], o);
}

void ZombieRun::endGame() {
    util::stopBlinkingObj();
    // The ambience goes on across a restart.
    if (!restarting_) util::stopAmbient();
    auto& a = engine::eng().audio();
    for (size_t i = 0; i < 3; ++i) {
        // The channel is stopped before its stream is disposed of, and the emptied handle turns
        // any later playStream into a no-op.
        a.stop(kStreamChannels[i]);
        if (streams_[i]) a.dispose(streams_[i]);
        streams_[i] = nullptr;
    }
}

}  // namespace zombie

BRINDLEMOOR_SCENE(zombie::kRun.name, zombie::ZombieRun);
