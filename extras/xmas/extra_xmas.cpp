// The winter shooter "extra_xmas": the arrows scroll the snowy woods past young Junior, and his gun
// fires by itself at the monsters on the side he faces.
#include "extras/xmas/extra_xmas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/filter.h"
#include "engine/local_clock.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace xmas {

namespace {

using namespace lines;

// The snow is stopped 250 ms before the fade ends, because restartFade changes the scene when the
// fade's 1500 ms are over.
constexpr double kFadeMs = 1500, kSnowStopsMs = 1250;
constexpr double kMonsterFloor = 55, kFallerStart = -50, kHop = 50, kHopStep = 5, kFallStep = 30;

std::vector<engine::Sequence> monsterSequences() {
    return {engine::seq("walk", {1, 2}, 300), engine::seq("slow", {1, 2}, 600), engine::seq("stay", {1, 4}, 500),
            engine::seq("jump", {3}, 500, 1)};
}

std::vector<engine::Sequence> boxSequences() {
    return {engine::seq("1", {1, 4}, 250), engine::seq("2", {2, 4}, 250), engine::seq("3", {3, 4}, 250)};
}

// One code point of a UTF-8 text: its value and its length (a broken byte counts as itself).
std::pair<char32_t, int> decode(const std::string& s, size_t i) {
    // The continuation reader yields 0 past the end of the string, and each multi-byte case checks
    // the remaining length first, so a sequence cut off at the end falls through to the last
    // return.
    const auto c = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) & 0x3F : 0; };
    if (c < 0x80) return {c, 1};
    // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9 with length 2.
    if ((c >> 5) == 6 && i + 1 < s.size()) return {static_cast<char32_t>(((c & 0x1F) << 6) | cont(i + 1)), 2};
    if ((c >> 4) == 14 && i + 2 < s.size())
        return {static_cast<char32_t>(((c & 0x0F) << 12) | (cont(i + 1) << 6) | cont(i + 2)), 3};
    if ((c >> 3) == 30 && i + 3 < s.size())
        return {static_cast<char32_t>(((c & 0x07) << 18) | (cont(i + 1) << 12) | (cont(i + 2) << 6) | cont(i + 3)), 4};
    // The length is 1 even for a broken byte, so a caller that advances by it cannot get stuck.
    return {c, 1};
}

// Writes the shortest UTF-8 form, the inverse of decode: 0xC9 becomes C3 (0xC0 | 3) and 89 (0x80 |
// 9).
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Maps by range, one code point to one code point, so the number of characters stays the same.
// Whatever no range covers, such as digits, punctuation and capitals, comes back as it is.
char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign, which sits among the small letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;                      // Latin-1
    if (c >= 0x100 && c <= 0x137) return c & 1 ? c - 1 : c;                         // Latin Extended-A
    // From here to 0x148 the pairs start on an odd number, the reverse of the range above: 0x142
    // becomes 0x141, while 0x101 became 0x100.
    if (c >= 0x139 && c <= 0x148) return c & 1 ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return c & 1 ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return c & 1 ? c : c - 1;
    // Final sigma shares its capital with the ordinary sigma. The plain shift of 32 below would
    // land on 0x3A2, which is no letter, so this test has to come first.
    if (c == 0x3C2) return 0x3A3;                                                    // Greek
    if (c >= 0x3B1 && c <= 0x3C9) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;                                     // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c == 0x491) return 0x490;
    if (c >= 0x1EA0 && c <= 0x1EF9) return c & 1 ? c - 1 : c;                       // Vietnamese
    if (c >= 0x1A0 && c <= 0x1B0 && (c == 0x1A1 || c == 0x1B0)) return c - 1;       // ơ, ư
    return c;
}

}  // namespace

// ---- The rules ------------------------------------------------------------------------------------------

int spawnInterval(int kills) {
    // Frames between two monsters. Up to 300 kills it drops by one every 5 kills and rests at 10
    // (0 gives 40, 100 gives 20, 150 and more give 10); after that the gentler slope takes over,
    // with 301 giving 9 and 350 giving 5.
    const int i = kills <= 300 ? std::max(10, static_cast<int>(std::floor(40 - kills / 5.0)))
                               : static_cast<int>(std::floor(40 - kills / 10.0));
    // The floor of 5 holds once the slope goes on below it, to 0 at 400 kills and negative later.
    // spawn() uses the result as a divisor, so it must stay above zero.
    return std::max(5, i);
}

// The integer division makes steps: 5 up to 750 kills, 6 from 751, 7 from 1000, and the cap of 10
// from 2500.
int monsterSpeed(int kills) { return kills > 750 ? std::min(10, 5 + kills / 500) : 5; }

// The next thousand strictly above the record: 999 gives 1000, but 1000 already gives 2000.
int killGoal(int record) { return (record / 1000 + 1) * 1000; }

// Each ammo box asked for raises the stock level that asks for the next one, by 2, or by 3 past
// 300 kills. The top is tested before adding, so the last step may end a little above it.
int nextThreshold(int threshold, int kills) {
    if (threshold >= kThresholdTop) return threshold;
    return threshold + 2 + (kills > 300 ? 1 : 0);
}

std::string upper(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        auto [c, n] = decode(s, i);
        // decode reports a broken byte with its own value and length 1. Encoding that value would
        // turn one byte into two, a lone E9 becoming C3 89, so it is copied directly.
        if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
            out += s[i];  // a stray byte stays as it was
        else
            encode(upperOf(c), out);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Puts the value where the text has {1}, or after a space when it has no such mark. The text is
// capitalised first; the mark has no letters and survives that, and the value keeps its own case.
std::string label(const std::string& text, const std::string& value) {
    std::string t = upper(text);
    if (const auto at = t.find("{1}"); at != std::string::npos) return t.replace(at, 3, value);
    return t + " " + value;
}

// ---- The monsters ---------------------------------------------------------------------------------------

MonsterPtr createmonster(Winter& scene, double x, double y, const engine::GroupPtr& group) {
    auto m = std::make_shared<Monster>();
    m->obj = scene.sprite("img/monster.png", monsterSequences(), x, y, group);
    m->obj->name = "monster";
    // The resting height is taken from the y passed in. spawn() counts on this when it lifts a
    // faller afterwards: down still holds the floor it must land on.
    m->down = y;
    m->up = y - kHop;
    play::playSequence(m->obj, "walk");
    m->obj->play();
    play::setFlag(m->obj, "isMonster");
    play::setText(m->obj, "dir", "l");
    // A monster made to the left of the hero is flipped to walk right. The direction is kept
    // twice, in the struct for the frame loop and as text on the object, and both must change
    // together.
    if (scene.hero && x < scene.hero->x) {
        m->obj->xScale = -m->obj->xScale;
        m->dir = "r";
        play::setText(m->obj, "dir", "r");
    }
    scene.monsters_.push_back(m);
    return m;
}

// A pinned choice replaces the engine's random number. It has to respect the bounds, because
// makeBox uses the result as an index into posDropper_.
int Winter::pick(int from, int to) { return pick_ ? pick_(from, to) : engine::eng().randomInt(from, to); }

// ---- Create -----------------------------------------------------------------------------------------------

std::string Winter::walkingSound() const { return util::jr_walk_outside; }

void Winter::buildWorld() {
    const double cx = engine::centerX(), cy = engine::centerY();
    world_ = back();
    world_->name = "winterWorld";
    bg = image("img/bgBoscoNeve1.png", cx, cy, world_);
    bg->name = "winterSky";
    bg->setFillColor(0.05, 0.05, 0.25);
    play::setFlag(bg, "noDark");
    // The sky's width is the measure for the whole scroll: it spaces the paired layers below and
    // sets the points where parallax() wraps them.
    W_ = bg->width();
    auto layer = [&](const std::string& path, double x, double factor, bool mirrored = false) {
        auto img = image(path, x, cy, world_);
        if (mirrored) img->xScale = -1;
        // A factor of 0 keeps the layer out of the scrolling list, so it stands still;
        // bgBoscoNeve4 is placed that way.
        if (factor > 0) parallax_.push_back({img, factor});
        return img;
    };
    for (double x : {0.0, W_}) layer("img/liane.png", x, 0.6)->alpha = 0.8;
    for (double x : {0.0, W_}) layer("img/bgBoscoNeve3.png", x, 0.5);
    layer("img/bgBoscoNeve5.png", 0, 0.7, true);
    layer("img/bgBoscoNeve5.png", W_, 0.7);
    layer("img/bgBoscoNeve4.png", cx, 0);
    layer("img/bgBoscoNeve2.png", 0, 1.7);
    layer("img/bgBoscoNeve2.png", W_, 1.7, true);
    util::endark(world_, 0.3);
}

void Winter::buildFront() {
    const double cx = engine::centerX(), cy = engine::centerY(), bottom = util::bottom();
    frontG_ = newLayer();
    frontG_->name = "winterFront";
    auto fg = image("img/bgBoscoNeve6.png", 0, cy, frontG_);
    fg->setFillColor(0.5, 0.5, 0.5);
    // The foreground lives in another group but scrolls through the same list, with the largest
    // factor, so it passes quickest.
    parallax_.push_back({fg, 2});
    banner_ = util::createGameOver(frontG_);
    banner_->name = "gameOver";
    auto text = [&](const std::string& font, double size, double y, const std::string& name) {
        engine::TextOptions o;
        o.font = font;
        o.fontSize = size;
        auto t = engine::newText(frontG_.get(), o, cx, y);
        t->name = name;
        return t;
    };
    killText_ = text(util::getTimerFont(), 12, bottom - 125, "winterKills");
    killText_->setFillColor(1, 0.8, 0);
    recordText_ = text(util::getfont(), 30, bottom - 150, "winterRecord");
    recordText_->setFillColor(1, 0.2, 0);
    ammoText_ = text(util::getTimerFont(), 12, bottom - 175, "winterAmmo");
    // Read once for the run. kill() raises this copy in memory, and gameOver() writes the result
    // back.
    record_ = kRecord.value();
}

void Winter::buildSet() {
    util::currScene = kShooter.str();
    // Boxes come down 100 to either side of the centre, where the hero stands, and the reach for
    // taking one is under 20, so he has to walk to get it.
    posDropper_[0] = engine::centerX() - 100;
    posDropper_[1] = engine::centerX() + 100;
    buildWorld();
    middle_ = newLayer();
    middle_->name = "winterMiddle";
    const double cx = engine::centerX(), bottom = util::bottom();
    // The beam is made here, hidden, because addCompanions() turns it and flags it along with the
    // other things he carries; buildSet() must have run by then.
    beam_ = sprite("img/fascioTorcia.png", {engine::seq("stay", {2, 4, 2, 4, 4, 4, 4, 4}, 300)}, cx, bottom - 30, middle_);
    beam_->name = "torchBeam";
    beam_->isVisible = false;
    beam_->play();
    buildFront();
}

personaggi::CharacterPtr Winter::createHero() { return personaggi::createYoungJr(); }

void Winter::addCompanions() {
    const double cx = engine::centerX(), bottom = util::bottom();
    // The hero goes into the back group while his gun, the santa image, the grip and the shield go
    // into the middle one, so they are drawn over him.
    world_->insert(hero);
    hero->x = cx;
    hero->y = bottom - 30;
    personaggi::turn(hero);
    play::setFlag(hero, "stay");
    util::makeSnowPrinting(hero, world_);
    // The torch faces right with him.
    beam_->xScale = -std::abs(beam_->xScale);
    weapon_ = sprite("img/armi.png", {engine::seq("stay", {7}, 100, 1)}, hero->x, hero->y + 10, middle_);
    weapon_->name = "weapon";
    weapon_->xScale = -1;
    play::setFlag(weapon_, "isArma");
    santa_ = image("img/babboNatale.png", hero->x, hero->y + 14, middle_);
    santa_->name = "santa";
    santa_->yScale = 0.9;
    grip_ = image("img/impugnaArmi2.png", hero->x, hero->y, middle_);
    grip_->name = "grip";
    grip_->xScale = -1;
    grip_->isVisible = false;
    shield_ = engine::newCircle(middle_.get(), hero->x, hero->y, 50);
    shield_->name = "shield";
    shield_->setFillColor(0.2, 1, 0.5);
    shield_->isVisible = false;
    shield_->alpha = 0;
    for (const engine::DisplayObjectPtr& o :
         std::vector<engine::DisplayObjectPtr>{weapon_, santa_, grip_, beam_, shield_}) {
        play::setFlag(o, "stay");
        play::setFlag(o, "fixedSequence");
    }
    for (const engine::DisplayObjectPtr& o : std::vector<engine::DisplayObjectPtr>{weapon_, santa_, grip_})
        play::setText(o, "dir", "r");
    util::Area snow(cx, engine::centerY(), 2000, 200);
    // The flakes keep the weather's own group, which outlives the scene.
    util::makeSnowing(snow);
    // The order matters: raising the middle group first and the front group second leaves the
    // counters and the banner on top.
    middle_->toFront();
    frontG_->toFront();
}

void Winter::script() {
    // The tap on the intro's last line starts the run; the one on the scream starts it all again.
    after(kIntroLast, [this] { startRun(); });
    after(kCaught, [this] { restartFade(); });
}

void Winter::enter() {
    narration(true);
    clearBoard();
    const auto& data = params().data;
    // restartFade() passes the line to resume from as "counter", so after a loss the walk-on is
    // skipped and the talk starts at the intro's last line. Without a whole number there, the
    // intro plays from its beginning.
    if (data.is_object() && data.contains("counter") && data["counter"].is_number_integer()) {
        cursor = data["counter"].get<int>();
        introSetup();
    } else {
        cursor = kIntroYear;
        personaggi::makeComingFrom("c", hero, bg, [this] { introSetup(); });
    }
}

void Winter::music() {
    util::setTheme(util::theme_aliens);
    static const char* const kStreams[] = {"sound/monster1", "sound/monster2", "sound/monster3"};
    // The three streams are used by index: 0 when the hero is caught, 1 when a monster appears, 2
    // when one is killed. endGame() disposes of them.
    for (int i = 0; i < 3; ++i) streams_[i] = engine::eng().audio().loadStream(kStreams[i] + util::musicExt);
}

void Winter::playStream(int channel, const engine::SoundHandle& sound, int loops) {
    if (!sound || !engine::Engine::exists()) return;
    auto& audio = engine::eng().audio();
    // The volume is set on all three monster channels at every play, so a changed effects level is
    // picked up by the next sound.
    for (int c : {kMonsterChannel1, kMonsterChannel2, kMonsterChannel3}) audio.setVolume(util::effetti() / 40.0, c);
    engine::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    audio.play(sound, o);
}

// ---- The intro and the start ------------------------------------------------------------------------------

void Winter::introSetup() {
    // On a first entry this runs as the callback of the hero's walk-on, and the scene may be gone
    // by then.
    if (isDestroyed()) return;
    play::setText(hero, "prefix", "shooter");
    grip_->isVisible = true;
    beam_->isVisible = true;
    // These shifts are relative to where addCompanions() put the things, so running this twice in
    // one scene would lift them twice.
    santa_->y -= 35;
    weapon_->y -= 10;
    sayCursor();
}

void Winter::sayCursor() {
    if (cursor == kIntroYear) {
        const int year = engine::eng().localClock().now().year;
        // The year line needs an argument and is said directly, so the cursor is moved past it by
        // hand; otherwise the next sayNext() would start from the same line.
        ++cursor;
        say(kIntroYear, {std::to_string(year)});
    } else {
        sayNext();
    }
}

void Winter::startWalking() {
    walker::createWalk({hero, weapon_, grip_, beam_, shield_, santa_});
    narration(false);
}

void Winter::startRun() {
    clearBoard();
    narration(false);
    cursor = 0;
    // Giving frame_ a value is what starts the run, since everyFrame() does nothing while it is
    // empty. gameOver() empties it again.
    frame_ = 0;
    startWalking();
    refreshCounter();
    recordText_->setText("High score: " + std::to_string(record_));
    util::playCommonSound(util::se_newWeapon);
}

void Winter::refreshCounter() {
    killText_->setText(label(conversation::getStory(kKillsLabel),
                             std::to_string(kills_) + "/" + std::to_string(killGoal(record_))));
}

// ---- Every frame ------------------------------------------------------------------------------------------

void Winter::everyFrame() {
    // Idle during the intro and after a loss.
    if (!frame_) return;
    // 1.
    const int d = walker::isMarching();
    // Counted up before use, so the first frame is 1 and the modulo tests below do not fire at
    // once: with no kills the first monster comes at frame 40.
    ++*frame_;
    const long f = *frame_;
    // 2.
    ammoText_->setText(label(conversation::getStory(kAmmoLabel), std::to_string(ammo_)));
    if (ammo_ < 5)
        ammoText_->setFillColor(1, 0, 0);
    else if (ammo_ < 10)
        ammoText_->setFillColor(1, 1, 0);
    else
        ammoText_->setFillColor(0, 1, 0);
    // 3.
    if (ammo_ < threshold_ && boxState_ == BoxState::None) {
        // A request is made when no ammo box is pending, and the state returns to None when the
        // box is taken, so two ammo boxes are not out together. Shield boxes leave this state
        // alone.
        boxState_ = BoxState::Requested;
        threshold_ = nextThreshold(threshold_, kills_);
    }
    // 4.
    if (f % kShieldBoxEvery == 0) makeBox(true);
    // 5.
    if (boxState_ == BoxState::Requested) {
        boxState_ = BoxState::Falling;
        makeBox(false);
    }
    // 6.
    boxes(d);
    // 7.
    for (size_t i = stains_.size(); i-- > 0;) {
        // The lists here are walked from the end, so erasing an entry does not shift those still
        // to be visited.
        auto& s = *stains_[i];
        s.obj->x -= kWorldStep * d;
        --s.scadenza;
        // Full strength until 100 frames are left, then a straight fade: 40 left gives 0.4. This
        // replaces the alpha the stain was made with.
        s.obj->alpha = std::min(1.0, s.scadenza / 100.0);
        if (s.scadenza <= 0) {
            s.obj->removeSelf();
            stains_.erase(stains_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // 8, 9.
    parallax(d);
    util::setWalkingDir(d * kWorldStep);
    // 10.
    spawn();
    // 11. Bullets past the screen's edges hit nothing more: they go.
    const double W = engine::contentWidth();
    for (size_t i = bullets_.size(); i-- > 0;) {
        auto& b = *bullets_[i];
        b.obj->x += b.dir == "l" ? -kBulletStep : kBulletStep;
        // A bullet that has hit is left to its fade and to the sweep in step 13, even beyond the
        // edge.
        if (!b.doing && (b.obj->x < -50 || b.obj->x > W + 50)) {
            b.obj->removeSelf();
            bullets_.erase(bullets_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // 12.
    for (size_t i = monsters_.size(); i-- > 0;) {
        MonsterPtr m = monsters_[i];
        if (m->killed) continue;
        fire(m);
        // Read afresh for each monster, since a kill earlier in this loop may have raised it.
        double s = monsterSpeed(kills_);
        if (m->dir == "l") s = -s;
        auto& o = *m->obj;
        if (std::abs(o.x - hero->x) < kCloseBy) {
            o.setSequence("jump");
            s *= 2;
        }
        // The flag reads the other way round from the movement: false lowers the monster 5 a frame
        // until it reaches down, true raises it until up. With a hop of 50, each way takes 10
        // frames.
        if (m->jumper) {
            if (!m->jumping) {
                o.y += kHopStep;
                if (o.y >= m->down) m->jumping = true;
            } else {
                o.y -= kHopStep;
                if (o.y <= m->up) m->jumping = false;
            }
        } else if (m->faller && o.y < m->down) {
            // Clamped, so a fall of 30 a frame ends exactly on the floor.
            o.y = std::min(m->down, o.y + kFallStep);
        }
        o.x += s - d;
        // True means the run is over and frame_ is already empty. Going on would make fire() read
        // it for the next monster.
        if (contact(m)) return;
        // The shield may just have killed this one; testing it against the bullets as well could
        // count it twice.
        if (m->killed) continue;
        for (size_t k = bullets_.size(); k-- > 0;) {
            const BulletPtr b = bullets_[k];
            // A bullet already fading from a hit cannot take a second monster.
            if (b->doing || std::abs(o.x - b->obj->x) >= kHitReach) continue;
            b->doing = true;
            tween(b->obj, {{"alpha", 0}}, 100, [b] { b->done = true; });
            kill(m);
            // One bullet is enough; without the break another one in reach would be used up and
            // the kill counted again.
            break;
        }
    }
    // 13.
    for (size_t i = monsters_.size(); i-- > 0;)
        if (monsters_[i]->killed) {
            // Kills are only marked in the loop above and removed here, so no entry disappears
            // while that loop is running.
            monsters_[i]->obj->removeSelf();
            monsters_.erase(monsters_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (size_t i = bullets_.size(); i-- > 0;)
        if (bullets_[i]->done) {
            bullets_[i]->obj->removeSelf();
            bullets_.erase(bullets_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    if (shieldOn_ && f % 50 == 0) {
        auto shield = shield_;
        // Dims for 250 ms and brightens for 250 ms. shieldPulse_ holds whichever half is running
        // so that contact() can cancel it, and the second half is skipped if the shield went
        // meanwhile.
        shieldPulse_ = tween(shield, {{"fillA", 0.5}}, 250, [this, shield] {
            if (shieldOn_) shieldPulse_ = tween(shield, {{"fillA", 1}}, 250);
        });
    }
}

void Winter::makeBox(bool shield) {
    auto b = std::make_shared<Box>();
    b->obj = sprite("img/ammo.png", boxSequences(), posDropper_[pick(0, 1)], -50, middle_);
    b->obj->name = shield ? "shieldBox" : "ammoBox";
    b->isScudo = shield;
    if (shield) {
        play::playSequence(b->obj, "1");
    } else {
        // The kind is fixed when the box is made; a later change of boxKind_ does not touch one
        // already falling.
        b->ammoType = boxKind_;
        play::playSequence(b->obj, boxKind_);
        b->obj->rotation = 15;
    }
    b->obj->play();
    boxes_.push_back(b);
}

void Winter::boxes(int d) {
    const double bottom = util::bottom();
    for (size_t i = boxes_.size(); i-- > 0;) {
        BoxPtr b = boxes_[i];
        auto& o = *b->obj;
        o.x -= kWorldStep * d;
        if (o.y < bottom - 20)
            o.y += 10;
        else
            o.rotation = 0;
        // The catch zone begins 30 above the resting height, so a box can be taken just before it
        // lands. A box that is missed stays in the list and moves with the ground until he comes
        // back for it.
        if (o.y > bottom - 50 && std::abs(o.x - hero->x) < 20) {
            takeBox(b);
            o.removeSelf();
            boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void Winter::takeBox(const BoxPtr& b) {
    if (b->isScudo) {
        shieldOn_ = true;
        shield_->isVisible = true;
        shield_->alpha = 0.2;
        util::playCommonSound(util::se_energyDrink);
        // Leaves before boxState_ is cleared, otherwise a shield would allow a second ammo box
        // while one is still out.
        return;
    }
    if (b->ammoType == "3") {
        // The faster gun stays for the rest of the run. The new box size is set before the stock
        // is filled, so this box already counts in full.
        fireEvery_ = kSuperFireEvery;
        perBox_ = kSuperAmmoPerBox;
    }
    ammo_ += perBox_;
    util::playCommonSound(util::se_newWeapon);
    boxState_ = BoxState::None;
}

void Winter::parallax(int d) {
    const double W = engine::contentWidth();
    for (auto& l : parallax_) {
        auto& o = *l.obj;
        o.x -= d * l.factor;
        // A layer half a width past one edge moves to half a width past the other. With W_ = 1200
        // and a screen of 1000, it goes from -600 to 1600.
        if (o.x <= -W_ / 2)
            o.x = W + W_ / 2;
        else if (o.x > W + W_ / 2)
            o.x = -W_ / 2;
    }
}

void Winter::spawn() {
    const long f = *frame_;
    if (f % spawnInterval(kills_) != 0) return;
    const double x = pick(0, 1) == 0 ? 0 : engine::contentWidth();
    auto m = createmonster(*this, x, util::bottom() - kMonsterFloor, middle_);
    const int r = pick(0, 10);
    // 8 and above hop, 5 to 7 drop from above the screen, and lower numbers simply walk.
    if (r >= 8) {
        m->jumper = true;
        m->obj->setFillColor(1, 1, 0.5);
    } else if (r >= 5) {
        m->faller = true;
        m->obj->setFillColor(1, 0.7, 0.7);
        m->obj->y = kFallerStart;
    }
    playStream(kMonsterChannel2, streams_[1]);
}

// ---- Firing, contact and kills ----------------------------------------------------------------------------

void Winter::fire(const MonsterPtr& m) {
    // The gun works on every fireEvery_-th frame, and each monster draws at most one bullet,
    // marked by shoted. Several monsters can be shot at in the same frame.
    if (*frame_ % fireEvery_ != 0 || m->shoted) return;
    const bool facingLeft = play::text(hero, "dir") == "l";
    const double x = m->obj->x;
    if (facingLeft ? !(x < hero->x) : !(x > hero->x)) return;
    if (ammo_ <= 0) {
        // An empty gun clicks without setting shoted, so the monster can still be shot at once
        // ammunition arrives.
        util::playSoundEffect("cutter", 1);
        return;
    }
    --ammo_;
    m->shoted = true;
    auto b = std::make_shared<Bullet>();
    b->dir = facingLeft ? "l" : "r";
    b->obj = sprite("img/proiettili.png", {engine::seq("shot", {7}, 100, 1)}, hero->x + (facingLeft ? -50 : 50),
                    hero->y + 10, world_);
    b->obj->name = "bullet";
    if (!facingLeft) b->obj->xScale = -1;
    // The firing interval doubles as the sign of the stronger gun.
    if (fireEvery_ == kSuperFireEvery) {
        b->obj->setFillColor(0, 1, 1);
        auto f = engine::makeFilter(engine::FilterKind::Brightness);
        f->setParam("intensity", 0.4);
        b->obj->setFilter(f);
    }
    bullets_.push_back(b);
    util::playSoundEffect("7", 1, 0.25);
}

bool Winter::contact(const MonsterPtr& m) {
    if (std::abs(m->obj->x - hero->x) >= kContactReach) return false;
    if (shieldOn_) {
        // The shield takes one contact and is used up. The pulse is cancelled and the colour set
        // again, so the next shield does not start half dimmed.
        shieldOn_ = false;
        if (shieldPulse_) engine::transitions().cancel(shieldPulse_);
        shield_->alpha = 0;
        shield_->setFillColor(0.2, 1, 0.5);
        kill(m);
        util::playCommonSound(util::se_buttonCancelHandle);
        util::playAmbient("5", 1, 0.3);
        // False although there was contact: the run goes on, and the caller learns of the kill
        // from m->killed.
        return false;
    }
    gameOver(m);
    return true;
}

void Winter::stains(double x, double y, const engine::GroupPtr& victimGroup, int n, double splashDy) {
    // Each round makes a pair: a puddle on the ground in the back group and a splash in the
    // victim's group at his height. Both join stains_, so step 7 scrolls and ages them alike.
    const double bottom = util::bottom();
    for (int i = 0; i < n; ++i) {
        auto puddle = std::make_shared<Stain>();
        puddle->obj = image("img/pozza.png", x + engine::eng().randomInt(-10, 50), bottom - engine::eng().randomInt(0, 20),
                            world_);
        puddle->obj->name = "puddle";
        puddle->obj->alpha = 0.9;
        puddle->scadenza = kPuddleFrames;
        stains_.push_back(puddle);
        auto splash = std::make_shared<Stain>();
        splash->obj = image("img/pozza.png", x + engine::eng().randomInt(-10, 20), y + splashDy, victimGroup);
        splash->obj->name = "bloodSplash";
        splash->obj->alpha = 0.6;
        splash->obj->setFillColor(0.9, 0, 0.3);
        splash->obj->rotation = -90;
        splash->obj->xScale = 2;
        splash->obj->yScale = 4;
        splash->isSplash = true;
        splash->scadenza = kSplashFrames;
        stains_.push_back(splash);
    }
}

void Winter::kill(const MonsterPtr& m) {
    stains(m->obj->x, m->obj->y, middle_, 3, 30);
    ++kills_;
    // Refreshed before the record moves, so from a record of 999 the 1000th kill reads 1000/1000
    // and the next one 1001/2000.
    refreshCounter();
    if (kills_ > kSuperBoxAfter) boxKind_ = "3";
    if (kills_ > record_) {
        record_ = kills_;
        recordText_->setText("High score: " + std::to_string(record_));
    }
    playStream(kMonsterChannel3, streams_[2]);
    // Hidden and marked only; the caller is still looping over monsters_, and step 13 does the
    // removal.
    m->killed = true;
    m->obj->isVisible = false;
}

// ---- The game over and the restart ------------------------------------------------------------------------

void Winter::gameOver(const MonsterPtr& winner) {
    over_ = true;
    const double W = engine::contentWidth(), bottom = util::bottom();
    // 1.
    for (const auto& m : monsters_) {
        auto o = m->obj;
        // No more frames run after this, so monsters in the air are brought to the floor here:
        // hoppers at once, fallers within 100 ms.
        if (m->jumper) o->y = m->down;
        if (m->faller) tween(o, {{"y", m->down}}, 100);
        if (m == winner) {
            play::playSequence(o, "stay");
            o->play();
            continue;
        }
        // All but the winner are turned to the right, since they all leave by that side.
        if (m->dir == "l") {
            o->xScale = -o->xScale;
            m->dir = "r";
        }
        o->y -= 5;
        play::playSequence(o, "slow");
        o->play();
        // The 110 ms wait lets a faller's 100 ms drop finish first. The time is 10 ms per unit, so
        // they all walk at one speed: 500 units take 5 seconds.
        timer(110, [this, o, W] { tween(o, {{"x", W + 100}}, (W + 100 - o->x) * 10); });
    }
    // 2.
    frame_.reset();
    util::setWalkingDir(0);
    walker::destroywalker();
    stains(hero->x, hero->y, world_, 10, 0);
    tween(hero, {{"alpha", 0}}, 500);
    banner_->alpha = 1;
    banner_->toFront();
    tween(santa_, {{"rotation", 300}, {"y", santa_->y + 40}, {"x", santa_->x + 50}}, 500);
    tween(weapon_, {{"rotation", 180}, {"y", weapon_->y + 40}}, 500);
    tween(grip_, {{"alpha", 0}}, 500);
    tween(beam_, {{"alpha", 0}}, 500);
    play::setFlag(hero, "stopBreathing");
    // 3.
    narration(true);
    // Saying this line arms the restart: the tap on it calls restartFade() through script().
    cursor = kCaught;
    sayNext();
    util::playSoundEffect("gameOver", 1);
    playStream(kMonsterChannel1, streams_[0], 2);
    winner->obj->toFront();
    for (const auto& b : bullets_) b->obj->isVisible = false;
    // With the frame loop stopped the stains no longer age, so tweens fade them instead.
    for (const auto& s : stains_) tween(s->obj, {{"alpha", 0}}, s->isSplash ? 500 : 3000);
    for (const auto& b : boxes_) {
        tween(b->obj, {{"y", bottom - 20}, {"rotation", 0}}, 100);
        b->obj->toFront();
    }
    // 4.
    kRecord.set(std::max(kRecord.value(), kills_));
    if (kills_ >= 1000) achievements::unlock(achievements::keyAt(kThousandKillsAchievement));
}

void Winter::restartFade() {
    // A second tap during the fade would otherwise start another fade and another change of scene.
    if (fading_) return;
    fading_ = true;
    clearBoard();
    narration(false);
    cursor = 0;
    const double cx = engine::centerX(), cy = engine::centerY();
    util::fadeOut(frontG_, kFadeMs, util::Area(cx, cy - 30, engine::contentWidth(), engine::contentHeight() - 60),
                  [this] {
                      if (isDestroyed() || !engine::Engine::exists()) return;
                      Room::restarting_ = true;
                      fields["restarting"] = true;
                      engine::SceneParams p;
                      p.data = {{"counter", kIntroLast}};
                      // The name and the parameters are locals, so nothing after removeScene()
                      // reads from the scene being removed.
                      const std::string name = kShooter.str();
                      engine::scenes().removeScene(name);
                      engine::scenes().gotoScene(name, p);
                  });
    timer(kSnowStopsMs, [] { util::stopSnow(); });
}

// ---- Destroy ----------------------------------------------------------------------------------------------

int Winter::liveObjects() const {
    int n = 0;
    std::function<void(const engine::Group&)> count = [&](const engine::Group& g) {
        for (const auto& c : g.children()) {
            // A nested group counts as one object and its contents are added to that; the three
            // top groups themselves are not counted.
            ++n;
            if (c->kind() == engine::ObjectKind::Group) count(static_cast<const engine::Group&>(*c));
        }
    };
    for (const auto& g : {world_, middle_, frontG_})
        if (g) count(*g);
    return n;
}

void Winter::endGame() {
    util::stopBlinkingObj();
    util::stopAmbient();
    util::destroyFader();
    util::stopSnow();
    // The flakes sit in the weather's own group, so removing the scene's groups would not take
    // them away.
    util::destroySnow();
    util::stopSnowPrinting();
    if (engine::Engine::exists()) {
        auto& audio = engine::eng().audio();
        for (auto& s : streams_) {
            if (s) audio.dispose(s);
            // Cleared after disposal, so a second call finds nothing to dispose of.
            s = nullptr;
        }
    }
}

}  // namespace xmas

BRINDLEMOOR_SCENE(xmas::kShooter.name, xmas::Winter);
