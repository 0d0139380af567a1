// Chapter 1's title card: the forest colours in under the chapter's title, and after 7 s the
// ride to the house begins.
#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_props.h"
#include "shell/scene_registry.h"

namespace {

class Cap1 : public play::TitleCard {
protected:
    int chapter() const override { return 1; }
    int titleId() const override { return cap1::lines::kChapterTitle; }
    std::string theme() const override { return util::theme_mainStrings; }
    play::SceneId firstScene() const override { return cap1::kIntro; }

    // Sepia at full strength, easing off over 3 s: the picture colours in.
    void buildCard(const engine::GroupPtr& g) override { sepia(cap1::makeForest(g), 1, 0, 3000); }
};

}  // namespace

BRINDLEMOOR_SCENE(cap1::kTitleCard.name, Cap1);
