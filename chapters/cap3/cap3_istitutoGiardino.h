// The courtyard "cap3_istitutoGiardino", the hub of the institute's grounds at night. The janitor
// sways by the left wall with her choice menu; a tap drips into a patch of mud near the right edge
// (the way to the park); the middle door leads back into the institute by night.
//
// The puzzle it holds: the tape from the custodian's shed stops the tap, which makes the janitor
// give a scarf and, on a later visit, the pair in exchange for it (the rope down the well); the
// custodian's canvas covers the mud. Standing in open mud soils the shoes (hasDirtyShoes) and
// starts footprints for the rest of the visit; while they run the janitor keeps him out of the
// middle door, which opens at all only once the crypt has been seen.
#pragma once

#include "chapters/cap3/cap3.h"
#include "play/conversation_menu.h"

namespace cap3 {

// The janitor's menu in list order: one-shot rows, 430 repeatable until the tap is taped, 439
// repeatable and closing. onGift runs when 433 or 436 is picked.
std::vector<personaggiConversation::conversationOption> janitorOptions(std::function<void(int)> onGift);

class Courtyard : public Room<> {
public:
    const personaggi::CharacterPtr& janitor() const { return janitor_; }
    const util::HotspotPtr& mud() const { return mud_; }
    const util::HotspotPtr& tap() const { return tap_; }
    const util::HotspotPtr& door() const { return door_; }
    bool giftPending() const { return giftPending_; }
    bool tapSilenced() const { return tapedNow_; }

protected:
    void buildSet() override;
    void addHotspots() override;
    double heroFloorOffset() const override { return -15; }
    void addCompanions() override;
    void enter() override;
    void music() override;
    void everyFrame() override;
    void teardown() override;

private:
    // The offers of the janitor's menu as the saved game sets them on entry.
    void setOffers();
    void offer(int option, bool on);
    void openMenu();
    void giftStep();
    void tapTaped();
    void coverMud();
    void tryDoor();

    std::shared_ptr<engine::SpriteObject> mudSprite_, tapSprite_;
    personaggi::CharacterPtr janitor_;
    util::HotspotPtr mud_, tap_, door_;
    engine::GroupPtr grass_;
    bool giftPending_ = false;
    bool tapedNow_ = false;
    bool covered_ = false;
};

}  // namespace cap3
