// The custodian's shed "cap3_istitutoCasa", beyond the park: the custodian sniffs his paint by his
// easel, an upside-down ladder holds a roll of tape on its top, a banana waits on the boxes beside
// it. The park lies to the left, the cemetery to the right.
//
// The puzzle it holds: the park's ball thrown at the tape knocks it down onto the banana, which
// falls and breaks, and the tape lies there to be taken (for the courtyard's tap). The money from
// the well buys the custodian's canvas (for the courtyard's mud), through his menu or dropped on
// him.
#pragma once

#include "chapters/cap3/cap3.h"
#include "play/conversation_menu.h"

namespace cap3 {

// The custodian's menu in list order. onBuy runs when 493 is picked.
std::vector<personaggiConversation::conversationOption> custodianOptions(std::function<void(int)> onBuy);

class Shed : public Room<> {
public:
    const personaggi::CharacterPtr& custodian() const { return custodian_; }
    const util::HotspotPtr& ladderTape() const { return ladderTape_; }
    const util::HotspotPtr& custodianSpot() const { return custodianSpot_; }
    const util::HotspotPtr& easelSpot() const { return easelSpot_; }
    const util::HotspotPtr& floorTape() const { return floorTape_; }
    bool paymentPending() const { return paymentPending_; }
    bool throwRunning() const { return throwing_; }

protected:
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override { return -5; }
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override;
    int firstLine() const override;
    void everyFrame() override;
    void teardown() override;

private:
    void offer(int option, bool on);
    void setOffers();
    void openMenu();
    void menuClosed();
    void paidByItem();
    void paidState();
    void sniff();
    void throwBall();
    void bananaDown();

    personaggi::CharacterPtr custodian_;
    std::shared_ptr<engine::SpriteObject> easel_;
    std::shared_ptr<engine::ImageObject> boxes_, tape_, banana_, brokenBanana_, ball_;
    util::HotspotPtr easelSpot_, ladderTape_, custodianSpot_, bananaSpot_, floorTape_;
    bool paymentPending_ = false;
    bool throwing_ = false;
    bool dirtyShoes_ = false;
    int idleFrames_ = 0;
};

}  // namespace cap3
