// The dark room behind the bookcase: pitch black but for the hero, a switch that shows itself only
// after twenty seconds of groping, and once it is pressed a room nobody should have lit, the
// bookcase's back sliding in with a message on it, and a car's lights sweeping the wall as it
// leaves the villa. The hero goes out after it (the chase). Nothing here is saved: every visit is
// dark again.
#pragma once

#include <memory>
#include <vector>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class DarkRoom : public Room<> {
public:
    static constexpr double kSwitchAfterMs = 20000;
    static constexpr double kBlack = 0.01, kBackWallGrey = 0.15, kLitGrey = 0.3, kHeroGrey = 0.5;
    static constexpr double kBookcaseDx = 300, kBookcaseDy = -35;
    static constexpr double kSlideBy = 300, kSlideMs = 2500;
    static constexpr double kBeamSweep = 500, kBeamLegMs = 500, kBeamAlpha = 0.2;
    static constexpr double kCarVolume = 0.05;
    static constexpr double kSwitchDx = 105;

    const std::shared_ptr<engine::ImageObject>& lightSwitch() const { return switch_; }
    const util::HotspotPtr& switchSpot() const { return switchSpot_; }
    const util::HotspotPtr& exitSpot() const { return exitSpot_; }
    const std::shared_ptr<engine::ImageObject>& backWall() const { return backWall_; }
    const std::shared_ptr<engine::ImageObject>& bookcaseBack() const { return bookcaseBack_; }
    const std::shared_ptr<engine::TextObject>& writing() const { return writing_; }
    const std::shared_ptr<engine::SpriteObject>& beam() const { return beam_; }
    bool isLit() const { return lit_; }

protected:
    std::string walkingSound() const override;
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override { return -20; }
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override;
    int firstLine() const override { return lines::kDarkRoomArrival; }

private:
    void switchAppears();
    void lightUp();
    void slideBookcase();
    void carPasses();

    std::shared_ptr<engine::ImageObject> backWall_, bookcaseBack_, room_, front_, switch_;
    std::shared_ptr<engine::TextObject> writing_;
    std::shared_ptr<engine::SpriteObject> beam_;
    util::HotspotPtr switchSpot_, exitSpot_;
    double beamX_ = 0;
    bool lit_ = false;
};

}  // namespace cap6
