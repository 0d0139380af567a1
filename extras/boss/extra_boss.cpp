// The boss episode, "extra_boss": the boss questions the hero in his office, shown as recorded
// footage. Every line after the first cuts in from black; before 1474 the hero gets up and his
// shadow crosses the floor and goes; the tap after 1475 cuts the feed to the no-signal screen, and
// 1500 ms later the extras menu opens again.
#include "engine/engine.h"
#include "extras/boss/boss.h"
#include "play/room.h"
#include "play/ufficio_boss.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace boss {

using namespace lines;

namespace {

constexpr double kCutInMs = 1000, kToTheMenuMs = 1500;

class BossEpisode : public play::Cutscene {
protected:
    play::ResumePoint resumePoint() const override { return play::ResumePoint::SceneOnly; }
    personaggi::CharacterPtr createHero() override { return nullptr; }
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }
    int firstLine() const override { return kFirst; }
    int lastLine() const override { return kLast; }
    play::SceneId nextScene() const override { return play::kMainMenu; }
    std::string theme() const override { return util::theme_boss; }

    void buildSet() override {
        ufficioBoss::createUfficioBoss();
        bg = ufficioBoss::bg();
        // The scene's own layer lies over the office: the shadow, the fades, the dead screen.
        footage_ = newLayer();
        footage_->name = "bossFootage";
    }

    void script() override {
        for (int line = kFirst; line < kLast; ++line) after(line, [this] { cutIn(); });
    }

    // The last line does not leave at once: the feed is cut first.
    void enter() override {
        Cutscene::enter();
        after(kLast, [this] { cutTheFeed(); });
    }

    void teardown() override {
        ufficioBoss::destroyUfficioBoss();
        util::stopEffect();
    }

private:
    // The next line after a second of black; taps wait for it.
    void cutIn() {
        if (cursor == kHeroLeaves) heroWalksOut();
        clearBoard();
        holdTaps();
        util::fadeIn(footage_, kCutInMs, util::Area(bg), [this] {
            util::destroyFader();
            holdTaps(false);
            sayNext();
        });
    }

    // The hero's chair empties and his shadow slides off to the right.
    void heroWalksOut() {
        if (auto jr = ufficioBoss::jr()) jr->isVisible = false;
        auto shadow = standing("img/jrShadowInterrogatorio.png", engine::centerX(), 0, footage_);
        shadow->name = "heroShadow";
        const double w = engine::contentWidth();
        tween(shadow, {{"x", w + 100}}, w * 4);
        util::playAmbient(util::jr_walk_wood, 3);
    }

    void cutTheFeed() {
        ufficioBoss::destroyUfficioBoss();
        auto screen = image("img/noSignal.png", engine::centerX(), engine::centerY(), footage_);
        screen->name = "noSignal";
        util::playSoundEffect("tvNoise", 0);
        util::setTheme("");
        narration(false);
        clearBoard();
        cursor = 0;
        holdTaps();
        timer(kToTheMenuMs, [this] { endEpisode(kAchievement); });
    }

    engine::GroupPtr footage_;
};

}  // namespace

}  // namespace boss

BRINDLEMOOR_SCENE(boss::kEpisode.name, boss::BossEpisode);
