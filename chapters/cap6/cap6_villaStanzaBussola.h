// The compass room "cap6_villaStanzaBussola", upstairs left of the hall: a wind rose on the wall
// and under it a little clock whose window shows a compass letter, read from the device's compass.
// The clockwork penguin set on the table walks off, and only while the clock shows "S" does it
// come back with a gem; otherwise it wanders right and back. A device without compass headings
// (the desktop, unless its compass keys turn one) always shows "S", and so does a compass the probe
// finds stuck.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/display.h"

namespace cap6 {

class CompassRoom : public Room<> {
public:
    // The clock's letter for a heading in whole degrees: eight sectors of 45 degrees centred on
    // their directions; nullopt outside 0 to 359 (the clock keeps what it shows).
    static std::optional<std::string> letterFor(int degrees);
    // The letter for a heading event's reading: its whole degrees (fraction dropped), and "S"
    // while the compass probe says the compass does not move.
    static std::optional<std::string> dialFor(double heading, std::optional<bool> compassMoved);

    // What tests read.
    std::string dial() const { return dial_ ? dial_->text() : ""; }
    const std::shared_ptr<engine::ImageObject>& penguin() const { return penguin_; }
    const std::shared_ptr<engine::ImageObject>& table() const { return table_; }
    const util::HotspotPtr& tableSpot() const { return tableSpot_; }
    const std::shared_ptr<engine::ImageObject>& gem() const { return gem_; }
    bool penguinWalking() const { return walking_; }
    bool listensToTheCompass() const { return headingListener_ != 0; }

protected:
    std::string walkingSound() const override;
    void buildSet() override;
    void addHotspots() override;
    double heroFloorOffset() const override { return -10; }
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override { return {{kHall, "r"}}; }
    void everyFrame() override;
    void tidyUp() override;

private:
    void putThePenguin();
    void run();
    void bringsTheGem();
    void comesBack();

    std::shared_ptr<engine::TextObject> dial_;
    std::shared_ptr<engine::ImageObject> table_, penguin_, gem_;
    util::HotspotPtr tableSpot_;
    int headingListener_ = 0;
    int frames_ = 0;
    bool walking_ = false;
    bool probeStarted_ = false;
};

}  // namespace cap6
