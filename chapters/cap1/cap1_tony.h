// Tony's room "cap1_tony": a close-up seen through the hole behind the top room's bedside table.
// No walking and no hotspots: lines 79 to 85, then a choice menu of ten questions; untying Tony
// (101) is offered last and alone, once the nine others were heard in this visit. Freeing him sets
// "backFromTony" and goes back to the top room, now at night.
#pragma once

#include <memory>
#include <vector>

#include "chapters/cap1/cap1.h"
#include "engine/display.h"
#include "play/conversation_menu.h"

namespace cap1 {

inline constexpr double kLacesSoundMs = 1000, kLeaveMs = 1500;

// The menu's options in list order (all persistent; 101 closes it and waits to be last).
std::vector<personaggiConversation::conversationOption> menuOptions(std::function<void(int)> onUntie);

class TonyRoom : public Room<> {
public:
    const personaggi::CharacterPtr& tony() const { return tony_; }
    const personaggi::CharacterPtr& junior() const { return junior_; }
    bool isFreed() const { return freed_; }
    bool isLeavingRoom() const { return leavingRoom_; }

protected:
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    int firstLine() const override { return lines::kWhoIsThere; }
    void script() override;
    // While narration is off a tap only clears the board.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Clear}; }
    void startWalking() override {}

private:
    void openMenu();
    void freeTony();
    void leaveRoom();

    personaggi::CharacterPtr tony_, junior_;
    bool freed_ = false;
    bool leavingRoom_ = false;
};

}  // namespace cap1
