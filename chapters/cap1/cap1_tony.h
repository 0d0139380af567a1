// Tony's room "cap1_tony": a close-up seen through the hole behind the top room's bedside table.
// No walking and no hotspots: lines 79 to 85, then a choice menu of ten questions; untying Tony
// (101) is offered last and alone, once the nine others were heard in this visit. Freeing him sets
// "backFromTony" and goes back to the top room, now at night.
#pragma once

#include <memory>
#include <vector>

#include "engine/display.h"
#include "play/conversation_menu.h"
#include "play/personaggi.h"
#include "play/room.h"

namespace cap1_tony {

inline constexpr const char* kScene = "cap1_tony";
inline constexpr int kFirstLine = 79, kMenuCursor = 86, kUntie = 101;
inline constexpr double kLacesSoundMs = 1000, kLeaveMs = 1500;

// The menu's options in list order (all persistent; 101 closes it and waits to be last).
std::vector<personaggiConversation::conversationOption> menuOptions(std::function<void(int)> onUntie);

class TonyRoom : public play::Room {
public:
    const personaggi::CharacterPtr& tony() const { return tony_; }
    const personaggi::CharacterPtr& junior() const { return junior_; }
    bool isFreed() const { return freed_; }
    bool isLeavingRoom() const { return leavingRoom_; }

protected:
    void buildSet() override;
    int firstLine() const override { return kFirstLine; }
    void onTap() override;
    void startWalking() override {}

private:
    void openMenu();
    void freeTony();
    void leaveRoom();

    personaggi::CharacterPtr tony_, junior_;
    bool freed_ = false;
    bool leavingRoom_ = false;
};

// Tony's room now shown (nullptr when another scene is).
TonyRoom* live();

}  // namespace cap1_tony
