// The frozen lake: the hero runs on the spot while the ice slides down under him, 1 px a frame,
// with fish, a mammoth, a mermaid and a flying saucer frozen in it. Every 100 frames (200 in easy
// mode) two cracks open ahead of him, one where he is heading and one 100 to a side; a crack is
// harmless while it breaks (3000 ms), then the first one he steps on swallows him, and the lake
// starts again 3000 ms later. At frame 2000 he is across.
#pragma once

#include <memory>
#include <vector>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class FrozenLake : public Room<play::MiniGame> {
public:
    FrozenLake();

    static constexpr int kFrames = 2000;
    static constexpr int kCrackEvery = 100, kEasyCrackEvery = 200;
    static constexpr double kIceStep = 1;
    // Where the cracks open: one straight ahead, one further and to a side.
    static constexpr double kCrackAhead = 75, kSideCrackAhead = 150, kSideCrackAside = 100;
    // He falls through a deadly crack closer than this in x and in y.
    static constexpr double kCrackReach = 25;
    static constexpr double kRestartMs = 3000, kWinFadeMs = 1900;
    // The ice's two pictures, each this high, stacked one above the other.
    static constexpr double kIceHeight = 600;

    // A crack or a hole in the ice; a crack turns deadly when it has broken open, a hole never.
    struct Crack {
        std::shared_ptr<engine::DisplayObject> obj;
        bool deadly = false;
        bool hole = false;
    };

    // What tests read.
    int frame() const { return frame_; }
    int crackEvery() const { return crackEvery_; }
    bool isWon() const { return won_; }
    bool isLost() const { return lost_; }
    const std::vector<Crack>& cracks() const { return cracks_; }
    const std::vector<std::shared_ptr<engine::ImageObject>>& ice() const { return ice_; }
    const std::vector<std::shared_ptr<engine::ImageObject>>& frozenThings() const { return frozen_; }

protected:
    void buildSet() override;
    void addCompanions() override;
    void enter() override;
    std::string theme() const override;
    void everyFrame() override;
    void tidyUp() override;

private:
    void freeze(const std::shared_ptr<engine::ImageObject>& o, double alpha, double scale, double rotation);
    void openCracks();
    void fallThrough();

    std::vector<std::shared_ptr<engine::ImageObject>> ice_, frozen_;
    std::vector<Crack> cracks_;
    engine::GroupPtr iceLayer_, crackLayer_;
    std::shared_ptr<engine::RectObject> playArea_;
    std::shared_ptr<engine::TextObject> gameOver_;
    // Read once, when the scene is made.
    const int crackEvery_;
    int frame_ = 0;
    bool won_ = false, lost_ = false;
};

}  // namespace cap6
