// The aftermath in the snow (the mayor beaten and stunned, the talk, his kick and his flight).
#pragma once

#include <memory>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class Aftermath : public Room<> {
public:
    static constexpr double kDark = 0.3;
    static constexpr double kMayorLow = 10, kHeroHigh = 10;
    static constexpr double kAmbienceAfterMs = 5000, kAfterMenuMs = 500;
    static constexpr double kKnockedDownMs = 250, kGetsUpMs = 100;

    const personaggi::CharacterPtr& mayor() const { return mayor_; }
    bool fleeing() const { return fleeing_; }

protected:
    void buildSet() override;
    void script() override;
    double heroFloorOffset() const override { return -kHeroHigh; }
    void addCompanions() override;
    void enter() override;
    void music() override;
    // No walking here: the lines go on by taps.
    void startWalking() override {}

private:
    void flight();

    personaggi::CharacterPtr mayor_;
    bool fleeing_ = false;
};

}  // namespace cap6
