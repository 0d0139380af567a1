// The rope over the gorge: the hero walks to the cliff's edge where the bridge hangs broken, and
// crosses on the one rope left, 1000 frames of balance against a wind that gusts by a fixed
// table. The arrows lean him (3 degrees a frame) instead of walking him; leaning further than the
// threshold (30 degrees, 40 in easy mode) throws him off, and the crossing starts again 3000 ms
// later, straight on the rope.
#pragma once

#include <memory>
#include <vector>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class RopeCrossing : public Room<play::MiniGame> {
public:
    RopeCrossing();

    static constexpr int kFrames = 1000;
    static constexpr double kThreshold = 30, kEasyThreshold = 40;
    // Once he has fallen: further a frame, in the way he fell, and down.
    static constexpr double kFallTurn = 5, kFallDrop = 5;
    static constexpr double kRestartMs = 3000;
    // The walker stops just past the rope's end.
    static constexpr double kRopeEndX = 190, kWalkLimit = 200;

    // A change of the wind at a frame: on or off, and its step in degrees a frame.
    struct Gust {
        int frame;
        bool on;
        double step;
    };
    static const std::vector<Gust>& gusts();

    // What tests read.
    int frame() const { return frame_; }
    bool crossing() const { return running_; }
    bool hasFallen() const { return fallen_; }
    bool isDone() const { return done_; }
    double threshold() const { return threshold_; }
    bool windOn() const { return windOn_; }
    double windStep() const { return windStep_; }
    const std::shared_ptr<engine::SpriteObject>& rope() const { return rope_; }
    const std::shared_ptr<engine::TextObject>& distanceShown() const { return distance_; }
    const std::vector<std::shared_ptr<engine::ImageObject>>& trees() const { return trees_; }

protected:
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override { return -50; }
    void addCompanions() override;
    void enter() override;
    void everyFrame() override;

private:
    void setUpCrossing();
    void crossed();
    void fall();

    std::shared_ptr<engine::ImageObject> cliff_, vines_, bridge_, dropsBack_, dropsFront_;
    std::shared_ptr<engine::SpriteObject> rope_;
    std::shared_ptr<engine::TextObject> distance_, gameOver_;
    std::vector<std::shared_ptr<engine::ImageObject>> trees_;
    util::HotspotPtr ropeEnd_;
    // Read once, when the scene is made.
    const bool easy_;
    const double threshold_;
    int frame_ = 0, breath_ = 0;
    double windStep_ = 0, fallDir_ = 0;
    bool running_ = false, fallen_ = false, done_ = false, windOn_ = false, setUp_ = false;
};

}  // namespace cap6
