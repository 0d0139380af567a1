// The balcony "cap1_balcone" outside the top room (the older form of the room template): the right
// window back into the top room, the left window into the bathroom, and an owl on the rail that
// hoots every 201 frames until it is sent away. The first step out from the top room (before the
// chase and before the bathroom) plays lines 212 and 166 and fades into the chase.
#pragma once

#include <memory>
#include <string>

#include "chapters/cap1/cap1.h"
#include "engine/display.h"

namespace cap1 {

inline constexpr int kHootFrames = 200;  // the owl hoots each time its count passes 200

class Balcony : public Room<play::OlderFormRoom> {
public:
    // What tests read.
    const util::HotspotPtr& rightWindowSpot() const { return rightSpot_; }
    const util::HotspotPtr& leftWindowSpot() const { return leftSpot_; }
    const util::HotspotPtr& owlSpot() const { return owlSpot_; }
    const std::shared_ptr<engine::SpriteObject>& owl() const { return owl_; }
    bool owlGone() const;
    int hootCount() const { return hoots_; }
    bool isFadingToChase() const { return fadingToChase_; }

protected:
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override;
    double heroX() const override;
    void enter() override;
    std::string theme() const override;
    void everyFrame() override;

private:
    void owlFliesAway();

    std::shared_ptr<engine::ImageObject> rightWindow_, leftWindow_, rail_;
    std::shared_ptr<engine::SpriteObject> owl_;
    util::HotspotPtr rightSpot_, leftSpot_, owlSpot_;
    int frames_ = 0;
    int hoots_ = 0;
    bool fadingToChase_ = false;
};

}  // namespace cap1
