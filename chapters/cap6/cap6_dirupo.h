// The cliff: the fleeing mayor runs over the edge of the ravine, the hero looks after him, makes
// his choice and walks away into the dark.
#pragma once

#include <memory>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class Cliff : public Room<> {
public:
    static constexpr double kDark = 0.3, kFloorHigh = 55;
    static constexpr double kHeroStartX = -50;
    static constexpr double kMayorRunToX = 200, kMayorRunMs = 700;
    static constexpr double kHandsUpMs = 300, kFallMs = 2000;
    static constexpr double kHeroFirstX = 100, kHeroFirstMs = 700, kHeroSecondBy = 50, kHeroSecondMs = 500;
    static constexpr double kLooksDownMs = 3000;
    static constexpr double kWalkAwayToX = -100, kWalkAwayMs = 5000, kFadeMs = 3000;
    static constexpr double kSoundVolume = 0.05;

    const personaggi::CharacterPtr& mayor() const { return mayor_; }
    bool walkingAway() const { return walkingAway_; }

protected:
    void buildSet() override;
    void script() override;
    double heroFloorOffset() const override { return -kFloorHigh; }
    double heroX() const override { return kHeroStartX; }
    void addCompanions() override;
    void enter() override;
    void startWalking() override {}

private:
    void mayorRunsOff();
    void heroFollows();
    void walkAway();

    personaggi::CharacterPtr mayor_;
    std::shared_ptr<engine::ImageObject> cliff_;
    bool walkingAway_ = false;
};

}  // namespace cap6
