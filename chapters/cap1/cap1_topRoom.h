// The top room "cap1_topRoom", the witch's bedroom (the older form of the room template), reached by
// climbing up from Timmy's room. Four entry states by the saved game: the arrival, back from the
// balcony, after the bathroom (the window shut, the bedside table can be pushed aside to open the
// hole to Tony's room), and the night after Tony was freed (a firefly on the skull, and a light
// beam at the right that leads on to Tommy's room).
#pragma once

#include <memory>
#include <string>

#include "chapters/cap1/cap1.h"
#include "engine/display.h"

namespace cap1 {

enum class EntryState { Arrival, BackFromBalcony, AfterBathroom, Night };

class TopRoom : public Room<play::OlderFormRoom> {
public:
    // What tests read.
    EntryState entryState() const { return state_; }
    int bedsideCount() const { return count_; }
    bool tableSlid() const { return slid_; }
    bool windowShut() const { return windowShut_; }
    const util::HotspotPtr& doorSpot() const { return doorSpot_; }
    const util::HotspotPtr& windowSpot() const { return windowSpot_; }
    const util::HotspotPtr& skullSpot() const { return skullSpot_; }
    const util::HotspotPtr& bedSpot() const { return bedSpot_; }
    const util::HotspotPtr& bedsideSpot() const { return bedsideSpot_; }
    const util::HotspotPtr& anchorSpot() const { return anchorSpot_; }
    const util::HotspotPtr& holeSpot() const { return holeSpot_; }
    const util::HotspotPtr& beamSpot() const { return beamSpot_; }
    const util::HotspotPtr& fireflySpot() const { return fireflySpot_; }
    const std::shared_ptr<engine::SpriteObject>& chandelier() const { return chandelier_; }
    const std::shared_ptr<engine::SpriteObject>& firefly() const { return firefly_; }
    // The bedside table's x before it was pushed aside (its place in the arrival state).
    double tableHomeX() const;

protected:
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    play::TapRules tapRules() const override;
    personaggi::CharacterPtr createHero() override;
    double heroFloorOffset() const override { return 20; }
    void enter() override;
    void teardown() override;

private:
    std::shared_ptr<engine::ImageObject> onFloor(const std::string& path, const std::string& what, double x, double dy);
    void lookAtBedside(util::Hotspot& spot);
    void draughtOnceBathed();
    void slideTable();
    void placeFirefly();
    void fireflyFlies();
    void nightSet();
    void leaveByWindow();

    EntryState state_ = EntryState::Arrival;
    std::shared_ptr<engine::ImageObject> door_, window_, skull_, bed_, bedside_, anchor_, shelf_, hole_;
    std::shared_ptr<engine::SpriteObject> chandelier_, curtain_, beam_, firefly_;
    util::HotspotPtr doorSpot_, windowSpot_, skullSpot_, bedSpot_, bedsideSpot_, anchorSpot_, holeSpot_, beamSpot_,
        fireflySpot_;
    int count_ = 0;               // looks at the bedside table ("comodinoCount")
    bool bagnoVisited_ = false;
    bool slid_ = false;           // pushed aside in this visit, or the night
    bool windowShut_ = false;
};

}  // namespace cap1
