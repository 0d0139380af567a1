// The interrogation room: Renee, old now, in the chair under the lamp, the hero pacing behind the
// glass with his shadow swaying on the floor. Four pairs of questions, then the intercom, and the
// boss shouting from his office. The night reception follows.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/ufficio_boss.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap5::lines;
using personaggiConversation::conversationOption;

class Cap5OspizioCentrale : public cap5::Room<> {
protected:
    personaggi::CharacterPtr createHero() override { return nullptr; }
    std::string walkingSound() const override { return ""; }  // the step sound stays as it was
    int firstLine() const override { return kInterrogationOpens; }
    void startWalking() override { narration(false); }
    Ambience ambience() const override { return {"footSteps", {}}; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/interrogatorioBg.png", cx, cy);
        bg->name = "interrogationRoom";
        jr_ = personaggi::createDetective();
        back()->insert(jr_);
        jr_->x = cx;
        jr_->y = cy;
        personaggi::turn(jr_);
        play::setFlag(jr_, "noDark");
        image("img/interrogatorioLayer2.png", cx, cy)->name = "interrogationGlass";
        auto chair = image("img/sediaUfficio.png", cx - 5, cy + 50);
        chair->xScale = chair->yScale = 1.8;
        renee_ = personaggi::createReina();
        renee_->name = "renee";
        back()->insert(renee_);
        personaggi::createPersonaggio(renee_, "Renée");
        play::setText(renee_, "prefix", "old");
        play::playSequence(renee_, "oldstay");
        renee_->x = cx;
        renee_->xScale = renee_->yScale = 1.5;
        util::SetItemYToBottom(renee_.get(), bg.get(), -20);
        play::setFlag(renee_, "noDark");
        auto front = image("img/interrogatorioLayer3.png", cx, cy);
        front->name = "interrogationTable";
        play::setFlag(front, "noDark");
        // The lamp's beams, moved into the room, squat and lowered onto the table.
        engine::GroupPtr light = util::createCealingLight(cx - 5, nullptr, util::Rgba{1, 1, 1, 0.1});
        while (light->numChildren() > 0) {
            engine::DisplayObjectPtr beam = light->child(0);
            back()->insert(beam);
            beam->xScale *= 0.8;
            beam->yScale *= 0.4;
            beam->y += 40;
        }
        light->removeSelf();
        shadow_ = standing("img/jrShadowInterrogatorio.png", cx, 0);
        shadow_->name = "heroShadow";
        util::endark(back());
    }

    void script() override {
        after(kInterrogationOpens, [this] {
            clearBoard();
            questions(0);
        });
        after(kAfterQuestions, [this] {
            sayNext();
            util::playSoundEffect("intercom", 0);
        });
        after(kIntercom, [this] {
            ufficioBoss::createUfficioBoss();
            if (auto boss = ufficioBoss::boss()) {
                play::setText(boss, "prefix", "scream");
                play::playSequence(boss, "screamstay");
            }
            sayNext();
            util::stopAmbient();
            util::setTheme(util::theme_mainStrings);
        });
        after(kOfficeLast, [this] { leaveTo(cap5::kNightReception); });
    }

    // The hero paces behind the glass, his shadow twice as fast on the floor.
    void everyFrame() override {
        jr_->x += dir_;
        shadow_->x += 2 * dir_;
        if (shadow_->x >= engine::contentWidth() - 50 || shadow_->x <= 50) {
            dir_ = -dir_;
            jr_->xScale = -jr_->xScale;
            shadow_->xScale = -shadow_->xScale;
        }
    }

    void teardown() override { ufficioBoss::destroyUfficioBoss(); }

private:
    // Set n of the four, then the next 500 ms after it closes; after the last, line 918.
    void questions(int n) {
        inventario::destroy();
        const int* pair = kQuestions[n];
        personaggiConversation::show({conversationOption(pair[0], true, true), conversationOption(pair[1], true, true)},
                                     renee_, jr_, [this, n] {
                                         timer(500, [this, n] {
                                             if (n + 1 < 4) {
                                                 questions(n + 1);
                                             } else {
                                                 narration(true);
                                                 cursor = kAfterQuestions;
                                                 sayNext();
                                             }
                                         });
                                     });
    }

    personaggi::CharacterPtr jr_, renee_;
    std::shared_ptr<engine::ImageObject> shadow_;
    double dir_ = 1;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kInterrogation.name, Cap5OspizioCentrale);
