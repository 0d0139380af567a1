// Chapter 6's title card: the snowy street at night, Tonya under the bar's neon, the chapter's
// name; after 7000 ms the abduction.
#include <memory>

#include "engine/engine.h"
#include "engine/transition.h"
#include "chapters/cap6/cap6.h"
#include "play/personaggi.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "shell/lifetime.h"
#include "shell/scene_registry.h"
#include "shell/util.h"

namespace {

// The street set of the chapter's first scenes: background, dark sky bands, the ceiling light,
// the "BAR" sign whose neon blinks (bright 25 frames, dim 25), falling snow and the neon's buzz.
// The blink counter lives as long as the module, so a later set picks the cycle up.
struct Blink {
    int counter = 0;
};
int& blinkCounter() { return game::untilReset<Blink>().counter; }

class StreetSet {
public:
    void show(const engine::GroupPtr& back, const engine::GroupPtr& front) {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = engine::newImage(back.get(), "img/stradaInnevata.png", cx, cy);
        bg->name = "cap6Background";
        util::createDarkAtmosphere(bg, back);
        auto light = util::createCealingLight2(cx + 60, front);
        if (light) {
            light->xScale = light->yScale = 0.85;
            light->y += 7;
            light->alpha = 0.2;
        }
        auto sign = engine::newRoundedRect(back.get(), cx - 150, cy - 80, 150, 60, 5);
        sign->name = "cap6Sign";
        sign->setFillColor(0, 0, 0);
        engine::TextOptions o;
        o.text = "BAR";
        o.font = util::pixelFont;  // the same in every language
        o.fontSize = 50;
        o.width = 100;
        o.align = engine::TextAlign::Center;
        bar = engine::newText(back.get(), o, sign->x, sign->y);
        bar->name = "cap6Bar";
        bar->setFillColor(0.4, 0, 1);
        util::makeSnowing(bg);
        std::weak_ptr<engine::TextObject> weakBar = bar;
        blink = engine::eng().addFrameListener([weakBar] {
            auto b = weakBar.lock();
            if (!b || b->isRemoved()) return;
            int& count = blinkCounter();
            ++count;
            engine::TweenOptions fade;
            fade.time = 200;
            if (count == 25) {
                engine::transitions().to(b, {{"alpha", 0.2}}, fade);
            } else if (count >= 50) {
                count = 0;
                engine::transitions().to(b, {{"alpha", 1}}, fade);
            }
        });
        util::playAmbient("lightBuzz", -1, 0.02);
        shown = true;
    }

    // Once per show: a later call must not stop the next scene's snow or ambience.
    void hide() {
        if (!shown) return;
        shown = false;
        if (blink && engine::Engine::exists()) engine::eng().removeFrameListener(blink);
        blink = 0;
        util::stopAmbient();
        util::stopSnow();
    }

    std::shared_ptr<engine::ImageObject> bg;
    std::shared_ptr<engine::TextObject> bar;
    int blink = 0;
    bool shown = false;
};

class Cap6 : public play::TitleCard {
public:
    // A card dropped without its scene events (the game shutting down) leaves nothing running.
    ~Cap6() override {
        if (engine::Engine::exists()) set_.hide();
    }

    void hide(const engine::SceneEvent& e) override {
        if (e.phase != engine::SceneEvent::Phase::Did) return;
        set_.hide();
        personaggi::CleanpersonaggiAttivi();
        if (front_) front_->removeSelf();
    }

protected:
    int chapter() const override { return 6; }
    int titleId() const override { return cap6::lines::kChapterTitle; }
    std::string theme() const override { return util::theme_mainFlute; }
    play::SceneId firstScene() const override { return cap6::kFirstScene; }

    void buildCard(const engine::GroupPtr& main) override {
        front_ = engine::newGroup(view().get());
        front_->name = "cap6Front";
        set_.show(main, front_);
        auto tonya = personaggi::createTonya();
        if (tonya) {
            tonya->name = "cap6Tonya";
            main->insert(tonya);
            tonya->x = engine::centerX() - 60;
            play::setText(tonya, "prefix", "stand");
            tonya->setSequence("standstay");
            tonya->play();
            util::SetItemYToBottom(tonya.get(), set_.bg.get(), -10);
        }
        util::fadeIn(main, 1500, set_.bg);
        front_->toFront();
    }

private:
    StreetSet set_;
    engine::GroupPtr front_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kTitleCard.name, Cap6);
