// Chapter 3's title card: the institute coming out of an old photograph; after 7000 ms the arrival.
#include "engine/engine.h"
#include "menus/chapter_card.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"

namespace {

class Cap3 : public menus::ChapterCard {
protected:
    int chapter() const override { return 3; }
    int titleId() const override { return 374; }
    std::string theme() const override { return util::theme_mainPiano; }
    std::string firstScene() const override { return "cap3_istitutoIngresso"; }

    void buildPicture(const engine::GroupPtr& group) override {
        auto picture = engine::newImage(group.get(), "img/istituto.png", engine::centerX(), engine::centerY());
        picture->name = "cap3Picture";
        sepia(picture, 1, 0, 3000);
    }
};

}  // namespace

BRINDLEMOOR_SCENE("cap3", Cap3);
