// The bathroom "cap1_bagno" (the older form of the room template): the window back to the balcony,
// a locked door, the bathtub whose shower curtain the hero pulls, and a few things to look at.
// The hero stands by the window, says 213, and walks once it is dismissed.
#pragma once

#include <memory>
#include <string>

#include "chapters/cap1/cap1.h"
#include "engine/display.h"

namespace cap1 {

class Bathroom : public Room<play::OlderFormRoom> {
public:
    // What tests read.
    const util::HotspotPtr& windowSpot() const { return windowSpot_; }
    const util::HotspotPtr& doorSpot() const { return doorSpot_; }
    const util::HotspotPtr& tubSpot() const { return tubSpot_; }
    const util::HotspotPtr& sinkSpot() const { return sinkSpot_; }
    const std::shared_ptr<engine::ImageObject>& curtain() const { return curtain_; }
    bool curtainPulled() const { return pulled_; }

protected:
    void buildSet() override;
    void addHotspots() override;
    void script() override { endRunAfter(lines::kNobodyFlushed); }
    double heroX() const override;
    int firstLine() const override { return lines::kNobodyFlushed; }
    std::string theme() const override;
    Ambience ambience() const override;

private:
    std::shared_ptr<engine::ImageObject> onFloor(const std::string& path, const std::string& what, double x, double dy);
    void pullCurtain();

    std::shared_ptr<engine::ImageObject> window_, door_, tub_, bidet_, toilet_, sink_, radiator_, curtain_;
    std::shared_ptr<engine::SpriteObject> spider_;
    util::HotspotPtr windowSpot_, doorSpot_, tubSpot_, sinkSpot_;
    bool visitedAtStart_ = false;  // "bagnoVisited" as it was at create
    bool pulled_ = false;          // pulled in this visit
};

}  // namespace cap1
