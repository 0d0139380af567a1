// Tony's room "cap1_tony": Tony bound to a chair, Junior at the hole, and the talk that frees him.
#include "chapters/cap1/cap1_tony.h"

#include "chapters/cap1/cap1_common.h"
#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1_tony {

namespace {

}  // namespace

std::vector<personaggiConversation::conversationOption> menuOptions(std::function<void(int)> onUntie) {
    using Option = personaggiConversation::conversationOption;
    return {Option(86, true),  Option(89, true),  Option(92, true),  Option(95, true),
            Option(98, true),  Option(185, true), Option(188, true), Option(191, true),
            Option(kUntie, true, true, true, std::move(onUntie)), Option(194, true)};
}

TonyRoom* live() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<TonyRoom*>(engine::scenes().current());
}

void TonyRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = util::createNewImage("img/boundTonyBg.png", cx, cy, back());
    util::createShiningCandela(cx - 100, cy + 15, back());
    util::endark(back());

    engine::SheetOptions o;
    o.frameWidth = 350;
    o.frameHeight = 200;
    o.numFrames = 8;
    tony_ = engine::newSprite(back().get(), engine::ImageSheet::load("img/boundTony.png", o),
                              {cap1::seq("stay", {1, 1, 1, 1, 1, 1, 1, 2, 1, 2}, 5000),
                               cap1::seq("talk", {1, 3}, 1000), cap1::seq("free", {4, 5, 6, 7, 8}, 1000, 1)});
    tony_->name = "boundTony";
    tony_->x = cx + 150;
    tony_->y = cy + 3;
    personaggi::createPersonaggio(tony_, "Tony");
    play::setText(tony_, "dir", "r");
    tony_->setFillColor(0.7);

    junior_ = personaggi::createJrHole();
    back()->insert(junior_);
    junior_->x = cx;
    junior_->y = cy - 10;
    junior_->play();

    util::playSoundEffect("pianoHit", 0);
}

void TonyRoom::onTap() {
    if (!storyboard::tapEnabled() || personaggiConversation::isPerformingNow()) return;
    if (!storyboard::narrationOn) {
        storyboard::clean();
        return;
    }
    if (cursor == kMenuCursor) {
        storyboard::clean();
        openMenu();
        cursor = 0;
    } else if (cursor != 0) {
        sayNext();
    }
}

void TonyRoom::openMenu() {
    personaggiConversation::show(menuOptions([this](int) { freeTony(); }), junior_, tony_, [this] { leaveRoom(); });
}

void TonyRoom::freeTony() {
    if (freed_) return;
    freed_ = true;
    personaggi::CleanpersonaggiAttivi();  // nobody's mouth moves any more
    play::setFlag(tony_, "walking");
    tony_->setSequence("free");  // held on its first frame until he is untied
}

void TonyRoom::leaveRoom() {
    if (leavingRoom_) return;
    leavingRoom_ = true;
    tony_->setSequence("free");
    tony_->play();
    timer(kLacesSoundMs, [] { util::playSoundEffect("tonyLaces", 0, 0.05); });
    timer(kLeaveMs, [this] {
        util::setVar("backFromTony", true);
        leaveTo("cap1_topRoom");
    });
}

}  // namespace cap1_tony

BRINDLEMOOR_SCENE(cap1_tony::kScene, cap1_tony::TonyRoom);
