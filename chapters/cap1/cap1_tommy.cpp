// Tommy's room "cap1_tommy": the zoom, the witch's recipe, the candles and the chandelier's fall.
#include "chapters/cap1/cap1_tommy.h"

#include <algorithm>
#include <cmath>

#include "chapters/cap1/cap1_props.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1 {

namespace {

using namespace lines;

// A candle's faint yellow glow at x, y.
std::shared_ptr<engine::SpriteObject> tommyGlow(const engine::GroupPtr& g, double x, double y) {
    // Used for the candles and the chandelier alike, so the same faint strength, 0.1, applies to
    // both. The caller may rename the result, as candleGoesOut does.
    auto s = makeGlow(g, x, y, 0.1);
    s->name = "tommy_glow";
    return s;
}

}  // namespace

// Twice the share of candles still burning, capped at 1. With 9 candles, 5 left gives 10/9, cut to
// 1; 4 left gives 8/9, about 0.89; the last one gives 2/9, about 0.22. A total of 0 or less counts
// as full light, which also avoids dividing by zero. The factor is 2.0, not 2, so that the
// division isn't done in whole numbers.
double candleLight(int remaining, int total) {
    if (total <= 0) return 1;
    return std::min(1.0, 2.0 * remaining / total);
}

void TommyRoom::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    bgImage_ = image("img/holeBg.png", cx, cy);
    bg = bgImage_;

    blood_ = image("img/blood.png", bg->x, 0);
    blood_->name = "tommy_blood";
    blood_->alpha = 0;

    // Junior looks in from behind the wall at the far left.
    junior_ = personaggi::createYoungJr();
    back()->insert(junior_);
    util::SetItemYToBottom(junior_.get(), bg.get(), -5);
    junior_->x = 20;
    personaggi::turn(junior_);
    auto shade = engine::newRect(back().get(), junior_->x - 5, bg->y, 50, 200);
    shade->setFillColor(0, 0, 0);
    shade->alpha = 0.5;

    // The left side is laid out as a chain from Junior's x of 20: the wall lands at 49, the
    // wardrobe at 119 and the beam back at 20. Moving Junior moves them all. The wall is made
    // after him so that it is drawn over him.
    wall_ = standing("img/muro.png", junior_->x + 29);
    wall_->name = "tommy_wall";
    wardrobe_ = standing("img/armadio.png", wall_->x + 70, -5);
    wardrobe_->name = "tommy_wardrobe";

    // The beam of light Junior came by.
    beam_ = makeSideBeam(back(), wall_->x - 29, bg->y);
    beam_->name = "tommy_beam";

    window_ = standing("img/window.png", W - 100, -30);
    window_->name = "tommy_window";
    window_->setFillColor(0.5, 0, 0.7);
    curtain_ = makeCurtain(back(), window_->x, window_->y);

    // Tommy's face fills the screen, then shrinks into place.
    tommy_ = personaggi::createTommyStar();
    front()->insert(tommy_);
    tommy_->x = cx;
    util::SetItemYToBottom(tommy_.get(), bg.get(), 0);
    tommy_->xScale = tommy_->yScale = 10;
    tommy_->toFront();
}

void TommyRoom::enter() {
    util::playSoundEffect("pianoHit", 0);
    // He shrinks into the witch's pot under the chandelier (afterZoom puts both at centre x + 100),
    // his chin in the stew.
    const double potX = engine::centerX() + 100, potY = bg->y + bg->height() / 2 - 43;
    // The witch, the candles, the chandelier and the cauldron don't exist until this tween ends
    // and calls afterZoom, which also starts the talk. Code that needs them must not run earlier.
    tween(tommy_, {{"xScale", 0.8}, {"yScale", 0.8}, {"x", potX}, {"y", potY}}, kZoomMs, [this] { afterZoom(); });
}

void TommyRoom::script() {
    before(kWitchAtPot, [this] { witchWalksIn(); });
    after(kStepOne, [this] {
        clearBoard();
        cursor = 0;
        startCooking();
    });
    // The candles go out on the tap that dismisses 224, before the witch's cry that answers it.
    before(kCandlesOut, [this] {
        // Reaching the line isn't enough: the flag is raised only by the callback of the closing
        // option in startCooking.
        if (closingChosen_) blowCandles();
    });
}

std::string TommyRoom::theme() const { return util::amb_ghostly; }

play::Room::Ambience TommyRoom::ambience() const { return {"bat", 0.05}; }

void TommyRoom::afterZoom() {
    const double W = engine::contentWidth(), cx = engine::centerX();
    zoomDone_ = true;
    // 1. The witch waits out of sight.
    witch_ = personaggi::createStrega();
    back()->insert(witch_);
    util::SetItemYToBottom(witch_.get(), bg.get(), -5);
    witch_->x = W + 50;
    play::playSequence(witch_, "walk");

    // 2. A row of lit candles, each with its glow.
    const int n = static_cast<int>(std::floor(W / 50));
    for (int i = 1; i <= n; ++i) {
        auto c = util::createCandela();
        back()->insert(c);
        c->name = "tommy_candle";
        c->x = wall_->x + 50 * i;
        util::SetItemYToBottom(c.get(), bg.get(), 0);
        play::playSequence(c, "on");
        candles_.push_back(c);
        glows_.push_back(tommyGlow(back(), c->x, c->y));
    }

    // 3. The chandelier, dark.
    chandelier_ = util::createLampadario("off", cx + 100, back(), bg);
    chandelier_->name = "tommy_chandelier";

    // 4. A bat flies back and forth.
    bat_ = util::createBat();
    back()->insert(bat_);
    bat_->x = 100;
    bat_->y = 100;
    bat_->play();
    play::setNumber(bat_, "deltaX", 400);
    play::setNumber(bat_, "deltaY", 0);
    play::setNumber(bat_, "timeX", 1500);
    play::setNumber(bat_, "timeY", 0);
    util::moveAnimal(bat_);

    // 5.
    startRun(kMarinated);

    // 6. The cauldron under the chandelier, drawn over Tommy: he is in it.
    back()->insert(tommy_);
    cauldron_ = util::createcalderone(chandelier_->x, 0, back());
    cauldron_->name = "tommy_cauldron";
    util::SetItemYToBottom(cauldron_.get(), bg.get(), 5);
}

void TommyRoom::witchWalksIn() {
    witch_->x = engine::contentWidth();
    play::setFlag(witch_, "walking");
    // Her goal is the chandelier's own x. fall() later moves the chandelier in y only, so this is
    // what puts her under it.
    tween(witch_, {{"x", chandelier_->x}}, kWitchWalkMs, [this] {
        play::playSequence(witch_, "stay");
        play::setFlag(witch_, "walking", false);
    });
    util::playWalkSound(5);
}

void TommyRoom::startCooking() {
    cooking_ = true;
    engine::TextOptions o;
    o.text = "";
    o.font = util::pixelFont;
    o.fontSize = 12;
    o.align = engine::TextAlign::Center;
    recipe_ = engine::newText(back().get(), o, chandelier_->x + 10, 150);
    recipe_->name = "tommy_recipe";
    recipe_->setFillColor(1, 34.0 / 255, 34.0 / 255);
    recipeIndex_ = 1;
    angle_ = 5;

    blood_->alpha = 0.5;
    blood_->y = 0;
    tween(blood_, {{"y", 100}}, kBloodMs);

    // The count of 0 keeps the timer going until it is cancelled, by fall() or by teardown(). The
    // first ingredient appears at the first tick, not at once.
    recipeTimer_ = timer(kRecipeTickMs, [this] { recipeTick(); }, 0);
    util::setTheme(util::theme_spiders);

    using Option = personaggiConversation::conversationOption;
    // Choosing the closing option only sets a flag. The flag then acts in two places: the hook on
    // kCandlesOut blows the candles out, and menuClosed starts the fall once the menu is gone.
    personaggiConversation::show({Option(kHangInTommy, true),
                                  Option(kBlowOutCandles, true, true, true, [this](int) { closingChosen_ = true; })},
                                 junior_, tommy_, [this] { menuClosed(); });
}

// recipeIndex_ counts from 1, hence the - 1: index 1 shows the first entry, index 11 the last, and
// then it wraps to 1. The angle is never reset, so Tommy keeps turning the same way: 10 degrees at
// the first tick, 15 at the second. A turn takes 990 ms, just under the 1000 ms tick, so it ends
// before the next begins.
void TommyRoom::recipeTick() {
    recipe_->setText(kRecipe[static_cast<size_t>(recipeIndex_ - 1)]);
    recipeIndex_ = recipeIndex_ >= static_cast<int>(kRecipe.size()) ? 1 : recipeIndex_ + 1;
    angle_ += 5;
    tween(tommy_, {{"rotation", angle_}}, kTurnMs);
}

void TommyRoom::blowCandles() {
    if (blown_) return;
    blown_ = true;
    // The total is fixed before the first glow goes, since candleLight measures what remains
    // against it.
    totalGlows_ = static_cast<int>(glows_.size());
    util::playSoundEffect("wind", 0);
    // With no candles the chandelier is lit directly; a timer with a count of 0 would repeat
    // without end.
    if (totalGlows_ == 0) {
        candleGoesOut();
        return;
    }
    timer(kCandleMs, [this] { candleGoesOut(); }, totalGlows_);
}

// Puts out one candle per call, from the right end of the row, because the glows are taken off the
// back of the list. The index is read before the pop: with 9 glows it is 8, the ninth candle.
// candles_ keeps its length; only glows_ shrinks and tells how many still burn.
void TommyRoom::candleGoesOut() {
    if (!glows_.empty()) {
        const size_t i = glows_.size() - 1;
        glows_.back()->removeSelf();
        glows_.pop_back();
        if (i < candles_.size()) {
            candles_[i]->setSequence("off");
            candles_[i]->setFillColor(0.5);
        }
    }
    const int remaining = static_cast<int>(glows_.size());
    if (remaining > 0) {
        const double level = candleLight(remaining, totalGlows_);
        for (const engine::DisplayObjectPtr& o : std::initializer_list<engine::DisplayObjectPtr>{
                 bgImage_, wardrobe_, tommy_, window_, witch_, junior_})
            if (o) o->setFillColor(level);
        beam_->alpha = 0;
        return;
    }
    // The last one is out: the chandelier wakes up where it now is.
    play::playSequence(chandelier_, "on");
    chandelierGlow_ = tommyGlow(back(), chandelier_->x, chandelier_->y);
    chandelierGlow_->name = "tommy_chandelierGlow";
}

void TommyRoom::menuClosed() {
    if (closingChosen_) timer(kFallDelayMs, [this] { fall(); });
}

void TommyRoom::fall() {
    if (falling_) return;
    if (recipeTimer_) engine::timers().cancel(recipeTimer_);
    recipeTimer_ = nullptr;
    if (recipe_) recipe_->setText("");

    chandelier_->toFront();
    chandelier_->rotation = 30;
    const double floorY = util::calcBottom(chandelier_.get(), bg.get());
    // The glow is a separate object, so it is moved by the same distance in the same time to stay
    // with the chandelier. From y 60 to a floor line of 260 the drop is 200 for both.
    const double drop = floorY - chandelier_->y;
    tween(chandelier_, {{"y", floorY}}, kDropMs, [this] {
        util::playSoundEffect("pianoHit", 0);
        fadeOutTo(kEnd, kFadeMs);
    });
    // The glow exists only after the last candle is out, 900 ms after the start for 9 candles, so
    // the fall can come before it.
    if (chandelierGlow_) tween(chandelierGlow_, {{"y", chandelierGlow_->y + drop}}, kDropMs);

    falling_ = true;
    holdTaps();  // the fall's line stays up until the fade
    cursor = kItFellOnHer;
    sayNext();
    play::playSequence(witch_, "fall");
    util::musicFadeOut();
    util::playSoundEffect("fornitureFall", 0);
}

void TommyRoom::teardown() {
    // Needed when the room is left before the fall, which otherwise cancels the timer itself.
    // recipeTick uses the room's own objects and must not run after this.
    if (recipeTimer_) engine::timers().cancel(recipeTimer_);
    recipeTimer_ = nullptr;
    util::stopAmbient();
}

}  // namespace cap1

BRINDLEMOOR_SCENE(cap1::kTommyRoom.name, cap1::TommyRoom);
