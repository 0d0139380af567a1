// Chapter 5's title card: the hospice coming out of sepia; after 7000 ms its entrance.
#include "engine/engine.h"
#include "chapters/cap5/cap5.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"

namespace {

class Cap5 : public play::TitleCard {
protected:
    int chapter() const override { return 5; }
    int titleId() const override { return cap5::lines::kChapterTitle; }
    // The prologue's theme, so the music runs on unchanged.
    std::string theme() const override { return util::theme_mainStrings; }
    play::SceneId firstScene() const override { return cap5::kFirstScene; }

    void buildCard(const engine::GroupPtr& group) override {
        auto picture = engine::newImage(group.get(), "img/ospizio.png", engine::centerX(), engine::centerY());
        picture->name = "cap5Picture";
        sepia(picture, 1, 0, 3000);
    }
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kTitleCard.name, Cap5);
