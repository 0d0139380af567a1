// Chapter 6's title card: the snowy street at night, Tonya under the bar's neon, the chapter's
// name; after 7000 ms the abduction.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_stradaTonyaRoom.h"
#include "engine/engine.h"
#include "play/personaggi.h"
#include "shell/scene_registry.h"
#include "shell/util.h"

namespace {

// Shows the chapter's title card over a street set split between two layers: the card's main group
// and a front group of its own, which the fade-in does not cover. The template's hooks supply the
// title, the music and the scene that follows.
class Cap6 : public play::TitleCard {
public:
    void hide(const engine::SceneEvent& e) override {
        // Cleaning up waits for the second phase, when the card has left the screen.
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
        // This layer hangs from the view and not from main, so hide() removes it itself.
        front_ = engine::newGroup(view().get());
        front_->name = "cap6Front";
        set_.show(main, front_);
        set_.standTonya(main);
        util::fadeIn(main, 1500, set_.bg);
        front_->toFront();
    }

private:
    cap6::StreetSet set_;
    engine::GroupPtr front_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kTitleCard.name, Cap6);
