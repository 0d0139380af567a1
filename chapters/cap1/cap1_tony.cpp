// Tony's room "cap1_tony": Tony bound to a chair, Junior at the hole, and the talk that frees him.
#include "chapters/cap1/cap1_tony.h"

#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1 {

std::vector<personaggiConversation::conversationOption> menuOptions(std::function<void(int)> onUntie) {
    using Option = personaggiConversation::conversationOption;
    std::vector<Option> options;
    for (int question : lines::kTonyQuestions) options.emplace_back(question, true);
    options.emplace_back(lines::kUntieTony, true, true, true, std::move(onUntie));
    options.emplace_back(lines::kKnockKnock, true);
    return options;
}

void TonyRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/boundTonyBg.png", cx, cy);
    util::createShiningCandela(cx - 100, cy + 15, back());
    util::endark(back());

    tony_ = sprite("img/boundTony.png",
                   {engine::seq("stay", {1, 1, 1, 1, 1, 1, 1, 2, 1, 2}, 5000), engine::seq("talk", {1, 3}, 1000),
                    engine::seq("free", {4, 5, 6, 7, 8}, 1000, 1)},
                   cx + 150, cy + 3);
    tony_->name = "boundTony";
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

// The tap after Junior's promise opens the questions; the menu then plays its own lines.
void TonyRoom::script() {
    after(lines::kTonyTellMe, [this] {
        clearBoard();
        openMenu();
        cursor = 0;
    });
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
        kBackFromTony.set();
        leaveTo(kTopRoom);
    });
}

}  // namespace cap1

BRINDLEMOOR_SCENE(cap1::kTonyRoom.name, cap1::TonyRoom);
