// The endless forest: the hero stays in the middle while the snowy wood scrolls past him in
// layers, each at its own speed, the nearer the faster. After a long enough march four ghosts rise
// behind him and follow; after as long again they stop, and he walks on alone to the rope.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class EndlessForest : public Room<> {
public:
    // Net frames of marching right before the ghosts come (the distance must exceed it), and then
    // before they have followed far enough (the follow count must exceed it).
    static constexpr int kGhostsAfter = 1000;
    static constexpr int kRopeAfter = 1000;
    // The snow, the breath and the prints drift with the near layers.
    static constexpr double kDrift = 1.7;
    // The ghosts' row behind the hero: one place every this many units.
    static constexpr double kGhostSpacing = 40;

    // A layer of the wood in front of the sky: its picture, how far it moves for one frame of
    // marching (0: it stands still), where it starts (two copies, one centred at 0 and one at the
    // sky's width; or one picture at the canvas centre, at 0, or past the right edge), which copy
    // is drawn the other way round, whether it stands in the group in front of the hero, and how
    // opaque it is.
    enum class Start { Pair, Centre, Left, PastRight };
    struct Layer {
        const char* image;
        double factor;
        Start start;
        bool mirrorA = false, mirrorB = false;
        bool inFront = false;
        double alpha = 1;
    };
    // Back to front.
    static const std::vector<Layer>& layers();

    // A layer's x after it moved past a bound: one at or left of `left` comes back in from
    // `right`, one beyond `right` from `left`, keeping how far it went past (so that two copies
    // stay exactly a span apart and never open a seam); any other x stays.
    static double wrap(double x, double left, double right);

    int distance() const { return distance_; }
    int followCount() const { return follow_; }
    bool ghostsCame() const { return ghostsCame_; }
    bool ghostsFollow() const { return following_; }
    double leftBound() const { return left_; }
    double rightBound() const { return right_; }
    // The copies of layer i (one or two pictures).
    const std::vector<std::shared_ptr<engine::ImageObject>>& copiesOf(size_t i) const { return copies_.at(i); }
    // Anacleto, Agnese, Eliseo and Reina, in their row's order from the far end.
    const std::array<personaggi::CharacterPtr, 4>& ghosts() const { return ghosts_; }

protected:
    void buildSet() override;
    void script() override;
    void addCompanions() override;
    void enter() override;
    void startWalking() override;
    std::string theme() const override;
    void everyFrame() override;
    void tidyUp() override;

private:
    void scroll(int march);
    void ghostsCome();
    void ghostsBehind(double ms);
    void onToTheRope();

    std::vector<std::vector<std::shared_ptr<engine::ImageObject>>> copies_;
    std::array<personaggi::CharacterPtr, 4> ghosts_;
    std::shared_ptr<engine::RectObject> weather_;
    double left_ = 0, right_ = 0;
    int distance_ = 0, follow_ = 0;
    bool ghostsCame_ = false, following_ = false, onTheWay_ = false;
};

}  // namespace cap6
