// The music-box room: a nursery of clockwork toys past the corridor, a music box on a round table
// that shakes and talks to the hero, and the doorway to the piano room. The box's talk leads to
// its popup; lined up, the box plays, and ten seconds later the hero has something to say.
#pragma once

#include <memory>
#include <vector>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class MusicBoxRoom : public Room<> {
public:
    static constexpr double kShakeMs = 10000;
    static constexpr int kShakeFrames = 11;       // the box flips every this many frames while it shakes
    static constexpr double kPlayedLineMs = 10000;  // from the solve to line 1226

    const std::shared_ptr<engine::ImageObject>& box() const { return box_; }
    const util::HotspotPtr& boxSpot() const { return boxSpot_; }
    bool shaking() const { return shaking_; }

protected:
    std::string walkingSound() const override;
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override { return -20; }
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override;
    void everyFrame() override;

private:
    void talk();
    void shake();
    void openBox();
    void played();

    std::shared_ptr<engine::ImageObject> box_;
    util::HotspotPtr boxSpot_;
    bool shaking_ = false;
    double shakeEndsMs_ = 0;
    int shakeFrame_ = 0;
};

}  // namespace cap6
