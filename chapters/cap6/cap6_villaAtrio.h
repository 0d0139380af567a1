// The villa's hall "cap6_villaAtrio": two floors joined by a double staircase, a swinging
// pendulum on the upper wall, and on the ground floor a stone violinist with four empty sockets.
// The gems found in the villa go into the sockets in the order they are set, left to right; the
// fourth opens the corridor door (ground floor, right). The twins' room lies left on the ground
// floor, the compass room left and the room of the busts right on the upper floor.
//
// Only the floor the hero stands on has live hotspots. On the upper floor he walks behind the
// gallery's balustrade. The black band above the play strip is almost clear here, so that the
// upper floor shows through it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/display.h"

namespace cap6 {

class Hall : public Room<> {
public:
    // The sockets' x from the statue's (left to right).
    static constexpr std::array<double, 4> kSlotDx = {-28, -8, 16, 36};

    // What tests read.
    bool onUpperFloor() const { return upper_; }
    bool onStairs() const { return onStairs_; }
    bool corridorOpen() const { return corridorOpen_; }
    double groundY() const { return groundY_; }
    double upperY() const { return upperY_; }
    const std::shared_ptr<engine::ImageObject>& statue() const { return statue_; }
    const util::HotspotPtr& statueSpot() const { return statueSpot_; }

protected:
    std::string walkingSound() const override;
    void buildSet() override;
    void addHotspots() override;
    double heroFloorOffset() const override { return -10; }
    void addCompanions() override;
    void enter() override;
    void music() override;
    void tidyUp() override;

private:
    void drawGem(const std::string& name, double x);
    void drawPlacedGems();
    void gemPlaced(int state, const util::InventarioItem& gem);
    void setFloor(bool upper);
    void climb(const std::string& dir);
    void descend();
    void stairs(double x, double y, bool upper);

    std::shared_ptr<engine::ImageObject> layer2_, statue_;
    util::HotspotPtr statueSpot_, corridorDoor_, twinsDoor_, stairsUpRight_, stairsUpLeft_, stairsDown_,
        bustsDoor_, compassDoor_;
    double groundY_ = 0, upperY_ = 0;
    bool upper_ = false;
    bool onStairs_ = false;
    bool corridorOpen_ = false;
};

}  // namespace cap6
