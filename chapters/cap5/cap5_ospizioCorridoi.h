// What the hospice's four corridors at night share: the long ward wall dimmed to half with its
// unlit chandelier, the cabinet, plant and chairs of the first and third, the hero held up by an
// old lady standing just ahead of him, and the count of ladies put down in a visit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chapters/cap5/cap5.h"
#include "engine/display.h"

namespace cap5 {

class Corridor : public Room<> {
public:
    // What tests read: the chandelier, and the furniture that slides with the tilt.
    const std::shared_ptr<engine::SpriteObject>& chandelier() const { return chandelier_; }
    const std::vector<engine::DisplayObjectPtr>& furniture() const { return furniture_; }
    int drops() const { return drops_; }

    // Whether a figure at x stands in the way of a hero at heroX facing dir ("r" or "l"): less
    // than reach ahead of him, neither end counted.
    static bool inTheWay(double heroX, const std::string& dir, double x, double reach);

protected:
    // The corridors keep the floor's step sound the reception left.
    std::string walkingSound() const override { return ""; }
    double heroFloorOffset() const override { return -2; }

    // The common set in back(): the wall (bg) dimmed to half, the unlit chandelier at the centre;
    // with furniture, the cabinet with the plant on it and a chair on either side.
    void buildCorridor(bool withFurniture);
    // The hero held in place (he may still turn) or let go.
    void holdHero(bool held);
    // One more lady put down this visit: the first says so, the tenth unlocks the achievement.
    void ladyPutDown();

    std::shared_ptr<engine::SpriteObject> chandelier_;
    std::vector<engine::DisplayObjectPtr> furniture_;  // the cabinet, the plant and the two chairs
    std::shared_ptr<engine::ImageObject> leftChair_, rightChair_;

private:
    int drops_ = 0;
};

}  // namespace cap5
