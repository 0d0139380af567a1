// The twins' room "cap6_villaStanzaGemelli", on the ground floor left of the hall: a long table
// where the two dolls stand, one at each end. A stepper beside each doll moves it towards the
// middle and winds its spring slower; a run sends both down to the floor, to the table's middle
// and back. When they reach each other they fall over and leave two gems. They meet only when
// both walk equally fast.
//
// The steps are not saved: every visit starts both dolls at their first step.
#pragma once

#include <array>
#include <memory>

#include "chapters/cap6/cap6.h"
#include "engine/display.h"
#include "engine/transition.h"

namespace cap6 {

class TwinsRoom : public Room<> {
public:
    static constexpr int kLeft = 0, kRight = 1;
    // Per step (1 to 3): how far the doll stands from the table's middle, and its speed in ms.
    static constexpr std::array<double, 3> kStepDistance = {75, 58, 41};
    static constexpr std::array<double, 3> kLeftSpeed = {1000, 1750, 2500};
    static constexpr std::array<double, 3> kRightSpeed = {1500, 2500, 3500};

    struct Doll {
        std::shared_ptr<engine::ImageObject> img;
        util::HotspotPtr stepper;
        int pos = 1;
        double speed = 0, originX = 0, originY = 0;
        engine::TransitionHandle leg;
        bool home = true;  // back from the run's last leg
    };

    // What tests read.
    const Doll& doll(int side) const { return dolls_[static_cast<size_t>(side)]; }
    const util::HotspotPtr& tableSpot() const { return tableSpot_; }
    // The gems as they lie: gemma3, gemma4 (nullptr until they show).
    const std::shared_ptr<engine::ImageObject>& gemImage(int i) const { return gems_[static_cast<size_t>(i)]; }
    bool running() const { return running_; }
    bool met() const { return met_; }

protected:
    std::string walkingSound() const override;
    void buildSet() override;
    void addHotspots() override;
    double heroFloorOffset() const override { return -10; }
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override { return {{kHall, "r"}}; }
    void everyFrame() override;

private:
    void build(int state);
    void makeDoll(int side);
    void step(int side);
    void run();
    void walk(int side);
    void legDone(int side, int leg);
    void meet();
    void gem(const play::Item& item, double x, double y);
    void controls(bool on);

    std::shared_ptr<engine::ImageObject> table_;
    util::HotspotPtr tableSpot_;
    std::array<Doll, 2> dolls_;
    std::array<std::shared_ptr<engine::ImageObject>, 2> gems_;
    bool running_ = false, met_ = false;
};

}  // namespace cap6
