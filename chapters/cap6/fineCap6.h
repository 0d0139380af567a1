// The game's ending: a sky of twinkling stars, the four friends with their bottles by candlelight,
// their last words, the game's title fading in, the credits rising, and, for whoever stays long
// enough, four old ghosts. The main menu after that.
#pragma once

#include <memory>
#include <vector>

#include "chapters/cap6/cap6.h"

namespace cap6 {

class Ending : public Room<> {
public:
    static constexpr int kStars = 1000;
    static constexpr double kBandHeight = 100;
    static constexpr double kTitleSize = 100, kCreditSize = 12;
    static constexpr double kSetFadeMs = 3000, kTitleFadeMs = 8000;
    static constexpr double kCreditEveryMs = 3500, kCreditRiseMs = 20000;
    static constexpr double kLeaveAfterMs = 20000, kGhostsAfterMs = 60000;
    static constexpr double kGhostAlpha = 0.5, kGhostFadeMs = 500;

    // A star: its alpha in hundredths and the way it goes (+1 or -1 a frame).
    struct Star {
        std::shared_ptr<engine::RectObject> dot;
        int alpha = 100;
        int step = 1;
    };

    const std::vector<Star>& stars() const { return stars_; }
    const std::shared_ptr<engine::TextObject>& title() const { return title_; }
    bool titleFading() const { return titleFading_; }
    bool titleShown() const { return titleShown_; }
    bool creditsStarted() const { return creditsStarted_; }
    bool mayLeave() const { return mayLeave_; }
    const std::vector<std::shared_ptr<engine::TextObject>>& credits() const { return credits_; }
    const std::vector<personaggi::CharacterPtr>& ghosts() const { return ghosts_; }

protected:
    play::ResumePoint resumePoint() const override { return play::ResumePoint::SceneOnly; }
    void buildSet() override;
    double heroFloorOffset() const override { return -45; }
    double heroX() const override;
    void addCompanions() override;
    void enter() override;
    void everyFrame() override;
    void tidyUp() override;
    void startWalking() override {}

private:
    void onMessageTap();
    void startCredits();
    void credit(int n);
    void ghostsCome();
    personaggi::CharacterPtr friendWithBottle(personaggi::CharacterPtr c, double x, double high);

    std::vector<Star> stars_;
    std::vector<engine::DisplayObjectPtr> set_;
    std::vector<std::shared_ptr<engine::TextObject>> credits_;
    std::vector<personaggi::CharacterPtr> ghosts_;
    std::shared_ptr<engine::TextObject> title_;
    std::shared_ptr<engine::ImageObject> picture_;
    engine::GroupPtr titleLayer_;
    int titleAlpha_ = 0;
    int creditsShown_ = 0;
    std::weak_ptr<engine::RectObject> tapTarget_;
    int tapListener_ = 0;
    bool titleFading_ = false, titleShown_ = false, creditsStarted_ = false, mayLeave_ = false;
};

}  // namespace cap6
