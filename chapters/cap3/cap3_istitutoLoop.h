// The walking corridor "cap3_istitutoLoop": two back walls and two rows of columns scroll past
// (walls 1 unit, columns 2 units a tick of a 10 ms timer, so 30 and 60 units a second) while the
// detective and the first nun walk on the spot and he picks the topics of their talk.
#pragma once

#include <vector>

#include "chapters/cap3/cap3.h"
#include "engine/timer.h"

namespace cap3 {

class WalkingCorridor : public Room<> {
public:
    const engine::GroupPtr& wallA() const { return wallA_; }
    const engine::GroupPtr& wallB() const { return wallB_; }
    const engine::GroupPtr& columnsA() const { return columnsA_; }
    const engine::GroupPtr& columnsB() const { return columnsB_; }
    double wallWidth() const { return wallWidth_; }
    const personaggi::CharacterPtr& nun() const { return nun_; }
    // The main topics still to hear, and whether the corridor still scrolls.
    const std::vector<int>& mainTopics() const { return mains_; }
    bool isScrolling() const { return scroll_ != nullptr; }

protected:
    std::string walkingSound() const override { return ""; }  // the arrival's steps go on
    void buildSet() override;
    double heroX() const override;
    double heroFloorOffset() const override { return -15; }
    void addCompanions() override;
    void enter() override;
    void startWalking() override {}  // he never walks here: the corridor moves

private:
    void scroll();
    void openMenu();
    void menuClosed();
    void walkOn();

    engine::GroupPtr wallA_, wallB_, columnsA_, columnsB_, top_;
    double wallWidth_ = 0, columnsWidth_ = 0;
    personaggi::CharacterPtr nun_;
    std::vector<int> mains_, next_;
    int picked_ = 0;
    engine::TimerHandle scroll_;
};

}  // namespace cap3
