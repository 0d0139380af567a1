// The old villa's garden "cap2_villaGiardino", in the rain. The detective first climbs out of its
// statue, from the labyrinth. The statue gives its tooth once the glasshouse horse has been seen;
// the mosaic takes the first room's piece upside down, and is turned by turning the device over
// (at once on a device without an accelerometer), then gives the skull key; the fountain, once the
// second room's figure has had its mouthful, breaks for the amphora. The left edge leads to the
// store room, the right one to the glasshouse.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "chapters/cap2/cap2.h"
#include "engine/display.h"
#include "engine/sensors.h"
#include "shell/util_audio.h"

namespace cap2 {

class Garden : public Room<> {
public:
    // What tests read.
    const util::HotspotPtr& statueSpot() const { return statueSpot_; }
    const util::HotspotPtr& mosaicSpot() const { return mosaicSpot_; }
    const util::HotspotPtr& fountainSpot() const { return fountainSpot_; }
    const std::shared_ptr<engine::SpriteObject>& statue() const { return statue_; }
    const std::shared_ptr<engine::SpriteObject>& mosaic() const { return mosaic_; }
    bool isWatchingTheTurn() const { return accelListener_ != 0; }
    bool mosaicTurned() const { return turned_; }
    const std::vector<std::shared_ptr<engine::CircleObject>>& ripples() const { return cerchi_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    play::TapRules tapRules() const override;
    double heroFloorOffset() const override { return -18; }
    void addCompanions() override;
    void enter() override;
    std::string theme() const override { return util::amb_raining; }
    void music() override;
    void everyFrame() override;
    void teardown() override;

private:
    // Replies to a drop go through the dialogue counter (155 leaves 156).
    void reply(int id);
    void climbOut();
    void takeTheTooth();
    void setPieceIn();
    void watchTheTurn();
    void stopWatching();
    void onReading(const engine::AccelerometerEvent& e);
    void shakeResponse();
    void turnTheMosaic();
    void takeTheKey();
    void breakTheFountain();

    std::shared_ptr<engine::SpriteObject> statue_, mosaic_, frog_;
    std::shared_ptr<engine::ImageObject> fountain_, grass_;
    engine::GroupPtr grassLayer_, topLayer_;
    util::HotspotPtr statueSpot_, mosaicSpot_, fountainSpot_;
    std::vector<std::shared_ptr<engine::CircleObject>> cerchi_;
    std::optional<double> lastGravityX_;
    int soundFrames_ = 0;
    int accelListener_ = 0;
    int mosaicTapListener_ = 0;
    bool fromLabyrinth_ = false;
    bool turned_ = false;
    bool firstSimulatorShake_ = true;
};

}  // namespace cap2
