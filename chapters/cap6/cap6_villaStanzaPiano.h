// The piano room: a music room kept in the dark, a grand piano nobody tunes, a stag's head on a
// column and a bookcase that hides a door. The piano talks only once the music box has played; its
// popup then wants the tune played through, and the bookcase slides away to the dark room.
#pragma once

#include <memory>
#include <vector>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class PianoRoom : public Room<> {
public:
    static constexpr double kPlayedLineMs = 1000;   // from the last note to line 989
    static constexpr double kFailureLineMs = 1000;  // a failure's line stays this long over the piano
    static constexpr double kSlideMs = 2500;
    static constexpr double kBookcaseDx = -42, kBookcaseDy = -18;
    static constexpr double kPianoDx = -100;
    // The villa's music, which this room silences while the hero is in it.
    static constexpr const char* kVillaTheme = "clockLoop";

    const std::shared_ptr<engine::ImageObject>& bookcase() const { return bookcase_; }
    const util::HotspotPtr& bookcaseSpot() const { return bookcaseSpot_; }
    const util::HotspotPtr& pianoSpot() const { return pianoSpot_; }
    const util::HotspotPtr& passageSpot() const { return passageSpot_; }

protected:
    std::string walkingSound() const override;
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override { return -2; }
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override;
    void enter() override;
    void music() override;
    void tidyUp() override;

private:
    void talk();
    void openPiano();
    void failed(bool missed);
    void played();
    void addPassage();

    std::shared_ptr<engine::ImageObject> bookcase_;
    util::HotspotPtr bookcaseSpot_, pianoSpot_, passageSpot_;
};

}  // namespace cap6
