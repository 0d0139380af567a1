// The room of the busts "cap6_villaStanzaStatue", upstairs in the villa: four coloured buttons on
// the floor (red, green, yellow, grey from the left, a fifth of the canvas apart) and four busts
// of the same colours, three of them standing on the wrong buttons. Junior carries one bust at a
// time, tilted in his arms, and sets it down on a free button; 500 ms after the fourth bust
// stands on its own colour the busts open and show a penguin, two dolls and a gem.
//
// Nothing of the puzzle is saved but its solution: leaving the room puts the busts back where
// they started.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/audio.h"
#include "engine/display.h"

namespace cap6 {

class BustsRoom : public Room<> {
public:
    enum Colour { kRed, kGreen, kYellow, kGrey };
    static constexpr int kNone = -1;
    static constexpr const char* kColourNames[] = {"red", "green", "yellow", "grey"};

    // What tests read: the bust standing on each button (kNone when it is free), the bust carried.
    int bustOn(int button) const { return buttons_[static_cast<size_t>(button)].holds; }
    int carried() const { return carried_; }
    bool handsFree() const { return handsFree_; }
    bool solved() const { return solved_; }
    const util::HotspotPtr& buttonSpot(int colour) const { return buttons_[static_cast<size_t>(colour)].spot; }
    const util::HotspotPtr& bustSpot(int colour) const { return busts_[static_cast<size_t>(colour)].spot; }
    const std::shared_ptr<engine::ImageObject>& bust(int colour) const { return busts_[static_cast<size_t>(colour)].img; }

protected:
    void buildSet() override;
    void addHotspots() override;
    double heroFloorOffset() const override { return -20; }
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override;
    std::vector<engine::DisplayObjectPtr> walkers() const override;
    void tidyUp() override;

private:
    struct Piece {
        std::shared_ptr<engine::ImageObject> img;
        util::HotspotPtr spot;
        int holds = kNone;  // a button: the bust standing on it
    };
    void pickUp(int bust);
    void setDown(int button);
    void check();
    void solvedRoom();
    void rebuildWalk();
    void dragSound(bool on);
    bool arrowTouched(const engine::TouchEvent& e);

    std::array<Piece, 4> buttons_, busts_;
    int carried_ = kNone;
    bool handsFree_ = true;
    bool solved_ = false;
    int arrowListeners_[2] = {0, 0};
    engine::SoundHandle dragging_;
};

}  // namespace cap6
