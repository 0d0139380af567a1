// The end of chapter 3, "fineCap3": the detective reports Agata's end in the boss's office (lines
// 542 to 551; the boss screams from 544 and calms down at 548). With 551 the office fades to
// black and the photo from the yard comes up in sepia, growing and turning straight; 1500 ms after
// 551 is put away, the bar.
#include "chapters/cap3/cap3.h"
#include "engine/filter.h"
#include "play/ufficio_boss.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"

namespace cap3 {

using namespace lines;

namespace {

constexpr double kOfficeFadeMs = 1500, kPhotoMs = 5000, kToTheBarMs = 1500;

class EndScene : public Room<play::Cutscene> {
protected:
    void buildSet() override {
        ufficioBoss::createUfficioBoss();
        bg = ufficioBoss::bg();
    }
    personaggi::CharacterPtr createHero() override { return nullptr; }
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }
    int firstLine() const override { return kEndFirst; }
    int lastLine() const override { return kEndLast; }
    play::SceneId nextScene() const override { return kBar; }
    std::string theme() const override { return util::theme_mainXilo; }

    void script() override {
        before(kBossScreams, [this] { bossPlays("scream"); });
        before(kBossCalms, [this] { bossPlays("stay"); });
        before(kEndLast, [this] {
            util::fadeOut(ufficioBoss::group(), kOfficeFadeMs, util::Area(ufficioBoss::bg()), [this] {
                if (!isDestroyed()) thePhoto();
            });
        });
    }

    // The bar comes a moment after the last line, not at once.
    void enter() override {
        Cutscene::enter();
        after(kEndLast, [this] {
            narration(false);
            clearBoard();
            cursor = 0;
            timer(kToTheBarMs, [this] { leaveTo(kBar); });
        });
    }

    void teardown() override { ufficioBoss::destroyUfficioBoss(); }

private:
    void bossPlays(const std::string& sequence) {
        timer(0, [sequence] {
            if (auto b = ufficioBoss::boss()) play::playSequence(b, sequence);
        });
    }

    // The office gone, the photo from the yard in sepia, growing and turning straight.
    void thePhoto() {
        ufficioBoss::destroyUfficioBoss();
        util::destroyFader();
        auto layer = newLayer();
        layer->name = "endPhoto";
        auto photo = image("img/fotoCattivi.png", engine::centerX(), engine::centerY(), layer);
        photo->name = "endPhoto";
        auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
        sepia->setParam("intensity", 0.9);
        photo->setFilter(sepia);
        photo->rotation = -5;
        tween(photo, {{"xScale", 2}, {"yScale", 2}, {"rotation", 0}}, kPhotoMs);
    }
};

}  // namespace
}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kEnd.name, cap3::EndScene);
