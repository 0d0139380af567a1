// The bells corridor "cap3_istitutoCorridoio", the chapter's first puzzle. While the institute's
// bells ring (util::isCampaneOn, unset counting as on) the nun and a boy walk in with the
// detective, talk (399 to 403) and leave; line 404 then tells of the bells switch
// (showCampaneSettings becomes true) and the door stays shut: no exit. The player leaves for the
// main menu, switches the bells off in the options panel and continues: the corridor is built
// again in silence (showCampaneSettings false), the detective at the door, and after 406 to 408
// he bursts into Agnese's room.
#pragma once

#include "chapters/cap3/cap3.h"
#include "engine/timer.h"

namespace cap3 {

class BellsCorridor : public Room<> {
public:
    bool bellsRinging() const { return ringing_; }
    const std::shared_ptr<engine::TextObject>& noiseCaption() const { return noise_; }
    const personaggi::CharacterPtr& nun() const { return nun_; }
    const personaggi::CharacterPtr& boy() const { return boy_; }
    const util::HotspotPtr& door() const { return door_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override { return -5; }
    void addCompanions() override;
    void enter() override;
    // Bells or silence, chosen in buildSet; the room's own ambience starts with the bells.
    void music() override;

private:
    void nunAndBoyLeave();

    bool ringing_ = true;
    std::shared_ptr<engine::TextObject> noise_;
    personaggi::CharacterPtr nun_, boy_;
    util::HotspotPtr door_;
};

}  // namespace cap3
