// The epilogue in the villa's dark room, lit now and full of people: the boss, the coroner and a
// policeman hear the hero out, and the player's statistics come up over the room. Then the ending.
#pragma once

#include <memory>
#include <string>

#include "chapters/cap6/cap6.h"

namespace cap6 {

// The time played, whole hours (past 24 without days), minutes and seconds of a number of
// milliseconds; a value that is no number, or is below 0, counts as nothing.
struct PlayTime {
    long long hours = 0;
    int minutes = 0, seconds = 0;
};
PlayTime playTime(const nlohmann::json& milliseconds);
// "h:m:s" without leading zeros.
std::string formatPlayTime(const PlayTime& t);
// The chapters this saved game has played through: 7 - the chapter it was first played from (0
// when that is unset or not a chapter).
int chaptersPlayed(const nlohmann::json& playedFrom);
// The statistics panel's text: "<time played> h:m:s (chapters/6)", a blank line, the mode.
std::string statisticsText(const nlohmann::json& playedForMs, const nlohmann::json& playedFrom, bool easy);

class Epilogue : public Room<> {
public:
    static constexpr double kDark = 0.7;
    static constexpr double kPanelAlpha = 0.5, kPanelFadeMs = 1000, kPanelFontSize = 16;
    static constexpr double kFadeMs = 2000;

    const std::shared_ptr<engine::TextObject>& statistics() const { return statistics_; }
    const std::shared_ptr<engine::RectObject>& shade() const { return shade_; }

protected:
    std::string walkingSound() const override;
    void buildSet() override;
    void script() override;
    void addCompanions() override;
    std::vector<play::Entrance> entrances() const override { return {{previousScene(), "c", -50}}; }
    int firstLine() const override { return lines::kEpilogueFirst; }
    std::string theme() const override;
    void startWalking() override {}

private:
    void showStatistics();

    std::shared_ptr<engine::ImageObject> room_;
    std::shared_ptr<engine::RectObject> shade_;
    std::shared_ptr<engine::TextObject> statistics_;
    engine::GroupPtr panel_;
};

}  // namespace cap6
