// Chapter 3's title card: the institute coming out of an old photograph; after 7000 ms the arrival.
#include "engine/engine.h"
#include "chapters/cap3/cap3.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"

namespace {

class Cap3 : public play::TitleCard {
protected:
    int chapter() const override { return 3; }
    int titleId() const override { return cap3::lines::kChapterTitle; }
    std::string theme() const override { return util::theme_mainPiano; }
    play::SceneId firstScene() const override { return cap3::kFirstScene; }

    void buildCard(const engine::GroupPtr& group) override {
        auto picture = engine::newImage(group.get(), "img/istituto.png", engine::centerX(), engine::centerY());
        picture->name = "cap3Picture";
        sepia(picture, 1, 0, 3000);
    }
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kTitleCard.name, Cap3);
