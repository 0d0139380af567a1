/*
 * Puts up and takes down the snowy street that several scenes share. show() fills the caller's
 * groups and also starts a frame listener, an ambience and the snow, none of which is tied to
 * those groups; hide() ends all three, and shown_ makes it act once per show(). standTonya()
 * aligns her to bg, so it needs show() to have run first.
 */
#include "chapters/cap6/cap6_stradaTonyaRoom.h"

#include "engine/engine.h"
#include "engine/transition.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"

namespace cap6 {

namespace {

// The neon's frame counter: it starts at 0 when the game starts and no scene resets it.
struct Blink {
    int counter = 0;
};
int& blinkCounter() { return game::untilReset<Blink>().counter; }

}  // namespace

int streetBlinkCounter() { return blinkCounter(); }

StreetSet::~StreetSet() {
    // The destructor can run after the engine has gone, and hide() calls the audio and snow
    // helpers without asking for it, so nothing is stopped in that case.
    if (engine::Engine::exists()) hide();
}

void StreetSet::show(const engine::GroupPtr& back, const engine::GroupPtr& front) {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = engine::newImage(back.get(), "img/stradaInnevata.png", cx, cy);
    bg->name = "cap6Background";
    util::createDarkAtmosphere(bg, back);
    light = util::createCealingLight2(cx + 60, front);
    if (light) {
        light->xScale = light->yScale = 0.85;
        light->y += 7;
        light->alpha = 0.2;
    }
    insegna = engine::newRoundedRect(back.get(), cx - 150, cy - 80, 150, 60, 5);
    insegna->name = "cap6Sign";
    insegna->setFillColor(0, 0, 0);
    engine::TextOptions o;
    o.text = "BAR";
    o.font = util::pixelFont;  // the same in every language
    o.fontSize = 50;
    o.width = 100;
    o.align = engine::TextAlign::Center;
    bar = engine::newText(back.get(), o, insegna->x, insegna->y);
    bar->name = "cap6Bar";
    bar->setFillColor(0.4, 0, 1);
    util::makeSnowing(bg);
    // The listener belongs to the engine, not to the scene's groups, so it can outlast the sign.
    // It holds the text weakly and does nothing once the text is freed or removed.
    std::weak_ptr<engine::TextObject> weakBar = bar;
    blink_ = engine::eng().addFrameListener([weakBar] {
        auto b = weakBar.lock();
        if (!b || b->isRemoved()) return;
        int& count = blinkCounter();
        ++count;
        engine::TweenOptions fade;
        fade.time = 200;
        // An exact match, so the fade to dim starts once per cycle and not again on each of the
        // frames 26 to 49.
        if (count == 25) {
            engine::transitions().to(b, {{"alpha", 0.2}}, fade);
        } else if (count >= 50) {
            count = 0;
            engine::transitions().to(b, {{"alpha", 1}}, fade);
        }
    });
    util::playAmbient("lightBuzz", -1, 0.02);
    shown_ = true;
}

std::shared_ptr<engine::SpriteObject> StreetSet::standTonya(const engine::GroupPtr& group) const {
    auto tonya = personaggi::createTonya();
    if (!tonya) return nullptr;
    tonya->name = "cap6Tonya";
    if (group) group->insert(tonya);
    tonya->x = engine::centerX() - 60;
    play::setText(tonya, "prefix", "stand");
    tonya->setSequence("standstay");
    tonya->play();
    util::SetItemYToBottom(tonya.get(), bg.get(), -10);
    return tonya;
}

void StreetSet::hide() {
    if (!shown_) return;
    // Cleared before the stopping starts, so the destructor's call after a scene's own hide()
    // returns at the top.
    shown_ = false;
    if (blink_ && engine::Engine::exists()) engine::eng().removeFrameListener(blink_);
    blink_ = 0;
    util::stopAmbient();
    util::stopSnow();
}

}  // namespace cap6
