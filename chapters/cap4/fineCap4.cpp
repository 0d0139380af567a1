// The end scene "fineCap4": the boss's office, the apartment in changing light, the street by the bar.
#include "chapters/cap4/fineCap4.h"

#include <cmath>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/ufficio_boss.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"

namespace cap4 {

namespace {

using namespace lines;

constexpr double kOfficeFadeMs = 1500, kShowMs = 2000, kStreetFadeMs = 1500;
constexpr double kBossWalkMs = 4000, kBossStepMs = 500, kBossLeavesMs = 2500, kPaceMsPerUnit = 20;
// Thresholds are counted in frames; tones are tenths of full brightness.
constexpr int kFirstThreshold = 10, kThresholdMin = 10, kThresholdMax = 20, kToneMin = 3, kToneMax = 10;

// The y at which obj stands on floor's bottom edge, dy below it (obj left where it is).
double floorY(engine::DisplayObject& obj, const engine::DisplayObject& floor, double dy = 0) {
    // SetItemYToBottom can only answer by moving obj, so its y is put back afterwards: a tween to
    // the result must start from where obj stands now.
    const double was = obj.y;
    util::SetItemYToBottom(&obj, &floor, dy);
    const double y = obj.y;
    obj.y = was;
    return y;
}

}  // namespace

// Compares the two positions, not the pictures' outlines; a distance exactly at either limit still
// counts as a meeting.
bool EndScene::meets(double x, double y, double bx, double by) {
    return std::abs(x - bx) <= kCatchDx && std::abs(y - by) <= kCatchDy;
}

std::string EndScene::theme() const { return util::theme_mainStrings; }

// The office belongs to ufficioBoss and bg only borrows its picture, so it has to be taken down
// through destroyUfficioBoss.
void EndScene::buildSet() {
    threshold_ = kFirstThreshold;
    ufficioBoss::createUfficioBoss();
    bg = ufficioBoss::bg();
}

// Only hangs steps on lines; nothing moves yet. The office's fade leads to the apartment, the
// apartment's last line to the street, and the street's last line to the boss stepping down. From
// there no tap drives the scene: everyFrame waits for Timmy and the boss to meet, and that starts
// the closing talk.
void EndScene::script() {
    before(kOfficeFades, [this] {
        util::fadeOut(ufficioBoss::group(), kOfficeFadeMs, util::Area(ufficioBoss::bg()), [this] {
            // The fade can end after the scene is gone; then no apartment may be built.
            if (!isDestroyed()) intoTheApartment();
        });
    });
    before(kIrmaShows, [this] {
        // She exists only once the apartment is built. She is made visible at alpha 0 first, so
        // that the tween brings her up gradually.
        if (!irma_) return;
        irma_->isVisible = true;
        irma_->alpha = 0;
        tween(irma_, {{"alpha", 1}}, kShowMs);
    });
    before(kEliseoShows, [this] {
        if (!eliseo_) return;
        eliseo_->isVisible = true;
        eliseo_->alpha = 0;
        tween(eliseo_, {{"alpha", 1}}, kShowMs);
    });
    after(kApartmentLast, [this] { intoTheStreet(); });
    before(kBossWalksIn, [this] {
        if (!boss_) return;
        play::setFlag(boss_, "walking");
        play::playSequence(boss_, "walk");
        tween(boss_, {{"x", engine::centerX() + 200}}, kBossWalkMs, [this] {
            if (boss_) play::playSequence(boss_, "stay");
        });
    });
    before(kTimmyWalksIn, [this] {
        const double W = engine::contentWidth(), cx = engine::centerX();
        timmy_ = personaggi::createTimmy();
        timmy_->name = "timmyAdult";
        streetLayer_->insert(timmy_);
        timmy_->x = W;
        util::SetItemYToBottom(timmy_.get(), street_.get(), -5);
        play::setText(timmy_, "prefix", "stand");
        play::setFlag(timmy_, "walking");  // he talks as he paces
        play::playSequence(timmy_, "standwalk");
        // The negative distance sends him left from the right edge, while the time needs its
        // magnitude: with W 480 and cx 240 he covers -240 in 240 * 20 = 4800 ms.
        timmy_->data["deltaX"] = cx - W;
        timmy_->data["timeX"] = std::abs(cx - W) * kPaceMsPerUnit;
        timmy_->data["deltaY"] = 3;
        timmy_->data["timeY"] = 0;
        timmy_->data["doReverse"] = true;
        util::moveAnimal(timmy_);
        // Timmy was inserted last and would be drawn over the detective.
        if (detective_) detective_->toFront();
    });
    after(kStreetLast, [this] { bossStepsDown(); });
}

// The office gone at once, the apartment without a fade: he sits, the light will not hold a colour.
void EndScene::intoTheApartment() {
    const double cx = engine::centerX(), cy = engine::centerY();
    ufficioBoss::destroyUfficioBoss();
    // The black left by the office's fade has to go, or it would cover the apartment.
    util::destroyFader();
    apartmentLayer_ = newLayer();
    apartmentLayer_->name = "apartment";
    apartment_ = image("img/appartamentoJr.png", cx, cy, apartmentLayer_);
    apartment_->name = "appartamentoJr";
    // The old bg went with the office, so it must point at a living picture from here on.
    bg = apartment_;
    detective_ = personaggi::createDetective();
    apartmentLayer_->insert(detective_);
    play::setText(detective_, "prefix", "sit");
    play::playSequence(detective_, "sitstay");
    personaggi::turn(detective_);
    util::SetItemYToBottom(detective_.get(), apartment_.get());
    detective_->x = cx - 50;
    irma_ = personaggi::createIrma();
    irma_->name = "irmaFallen";
    apartmentLayer_->insert(irma_);
    irma_->x = detective_->x;
    // Placed from the detective's position, so he has to be set down first.
    irma_->y = detective_->y + 20;
    irma_->rotation = -90;
    play::playSequence(irma_, "die");
    irma_->isVisible = false;
    eliseo_ = personaggi::createEliseo();
    eliseo_->name = "eliseoStanding";
    apartmentLayer_->insert(eliseo_);
    eliseo_->x = cx + 10;
    util::SetItemYToBottom(eliseo_.get(), apartment_.get());
    eliseo_->isVisible = false;
    // Inserted last, so it is drawn in front of all three people; the flicker does not tint it.
    apartmentFore_ = image("img/appartamentoJrLayer2.png", cx, cy, apartmentLayer_);
    apartmentFore_->name = "appartamentoJrLayer2";
    flicker_ = true;
}

void EndScene::everyFrame() {
    flickerStep();
    if (catchArmed_ && timmy_ && boss_ && meets(timmy_->x, timmy_->y, boss_->x, boss_->y)) catchTimmy();
}

// Counted from the scene's first frame: past the threshold, a new random colour over the
// apartment and the three in it, and a new threshold.
void EndScene::flickerStep() {
    ++frames_;
    // Frames go on counting while the flicker is off, so after a long office scene the first
    // colour comes at once. Later, a threshold of 12 means a change on the 13th frame.
    if (frames_ <= threshold_ || !flicker_) return;
    auto& e = engine::eng();
    frames_ = 0;
    threshold_ = e.randomInt(kThresholdMin, kThresholdMax);
    // A draw of 7 gives 0.7, so no channel falls to black. One colour is shared by the room and
    // the people, as if a single light fell on them.
    const double r = e.randomInt(kToneMin, kToneMax) / 10.0, g = e.randomInt(kToneMin, kToneMax) / 10.0,
                 b = e.randomInt(kToneMin, kToneMax) / 10.0;
    for (const engine::DisplayObjectPtr& o : {engine::DisplayObjectPtr(detective_), engine::DisplayObjectPtr(apartment_),
                                              engine::DisplayObjectPtr(irma_), engine::DisplayObjectPtr(eliseo_)})
        if (o) o->setFillColor(r, g, b);
}

// The tap after 791: the street comes up out of black over the apartment; the bar street follows.
void EndScene::intoTheStreet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    // Stopped before the street comes up, or the detective would be tinted again after streetShown
    // gives him back his plain colour.
    flicker_ = false;
    narration(false);
    clearBoard();
    cursor = 0;
    streetLayer_ = newLayer();
    streetLayer_->name = "street";
    streetFade_ = image("img/street3dBg.png", cx, cy, streetLayer_);
    streetFade_->name = "street3dBg";
    util::fadeIn(streetLayer_, kStreetFadeMs, util::Area(streetFade_), [this] {
        if (!isDestroyed()) streetShown();
    });
}

void EndScene::streetShown() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    // Goes on the same layer above street3dBg and covers it.
    street_ = image("img/barStreetBg.png", cx, cy, streetLayer_);
    street_->name = "barStreetBg";
    bg = street_;
    boss_ = personaggi::createBossStanding();
    boss_->name = "bossStanding";
    streetLayer_->insert(boss_);
    boss_->x = W + 30;
    util::SetItemYToBottom(boss_.get(), street_.get(), -20);
    if (detective_) {
        // The same detective moves over from the apartment, still seated; his y is carried along
        // and only nudged up by 8.
        streetLayer_->insert(detective_);
        detective_->x = cx - 128;
        detective_->y -= 8;
        // Clears whatever colour the last flicker left on him.
        detective_->setFillColor(1);
    }
    tommy_ = personaggi::createTommyVeg();
    tommy_->name = "tommyAdult";
    streetLayer_->insert(tommy_);
    tommy_->x = cx;
    util::SetItemYToBottom(tommy_.get(), street_.get(), -35);
    sign_ = sprite("img/barStreetBgLayer2.png", {engine::seq("on", {1, 1, 1, 1, 1, 1, 2}, 1000)}, cx, cy, streetLayer_);
    sign_->name = "barStreetBgLayer2";
    sign_->play();
    if (detective_) detective_->toFront();
    // Comes last because the steps hung on these lines use the boss, the street and its layer.
    startRun(kStreet);
}

// The tap after 799: the boss stops, turns and steps down onto the pavement, where Timmy paces.
void EndScene::bossStepsDown() {
    narration(false);
    clearBoard();
    cursor = 0;
    if (!boss_ || !street_) return;
    // Quick taps can get here while his 4000 ms walk-in is still running; it would go on shifting
    // him sideways as he steps down.
    engine::transitions().cancel(boss_.get());
    personaggi::turn(boss_);
    play::playSequence(boss_, "walk");
    // He was set 20 above the street's bottom edge, so this lowers him by 20.
    tween(boss_, {{"y", floorY(*boss_, *street_)}}, kBossStepMs, [this] {
        if (!boss_) return;
        boss_->toFront();
        play::playSequence(boss_, "stay");
        // Armed only once he is down, so that Timmy passing earlier does not set off the meeting.
        catchArmed_ = true;
    });
}

// Timmy walks into the boss: the boss walks off, Timmy stops where he is, and the talk goes on.
void EndScene::catchTimmy() {
    const double W = engine::contentWidth();
    // Disarmed first: the two are still within reach on the next frame, and the talk would start
    // over each time.
    catchArmed_ = false;
    play::setFlag(boss_, "walking");
    play::playSequence(boss_, "walk");
    tween(boss_, {{"x", W + 50}}, kBossLeavesMs);
    // Ends the pacing begun by moveAnimal; the cancel then halts any movement still running on
    // Timmy, so he stays where they met.
    util::stopAnimals();
    engine::transitions().cancel(timmy_.get());
    // Cleared so that he talks standing, unlike during his pacing.
    play::setFlag(timmy_, "walking", false);
    play::playSequence(timmy_, "standstay");
    startRun(kTimmyMeetsBoss);
}

// The office and the pacing are held outside the scene and would outlive it. When the apartment
// was reached, the office has already been destroyed once, so this call must bear repeating.
void EndScene::teardown() {
    ufficioBoss::destroyUfficioBoss();
    util::stopAnimals();
}

}  // namespace cap4

BRINDLEMOOR_SCENE(cap4::kEnd.name, cap4::EndScene);
