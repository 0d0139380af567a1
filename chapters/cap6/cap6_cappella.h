// The mayor's chapel in the woods: the hero wakes up tied on the floor beside a pentacle, and the
// mayor, a black shape by his cauldron, talks. Three choice menus follow one another (spit or keep
// quiet; then, while the ritual's words tick over the cauldron, two more), and at the end of the
// last the hero crawls to the dagger on the floor, a few pixels at a time. Nothing is saved here
// but the resume point.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "play/conversation_menu.h"

namespace cap6 {

// The words the mayor chants over his cauldron, one a second, round and round: a recipe (six
// things in the pot, three ways of cooking them, one pair of steps seven times, and what became of
// it). The same in every language.
inline constexpr int kRitualLength = 24;
extern const std::array<const char*, kRitualLength> kRitual;

class Chapel : public Room<> {
public:
    static constexpr double kFadeInMs = 5000, kFadeOutMs = 1900;
    static constexpr double kRitualTickMs = 1000;
    static constexpr double kCrawlDx = 5, kCrawlDy = -1;
    static constexpr double kDaggerDx = 150;
    static constexpr double kMenuPauseMs = 500;
    static constexpr double kSpitMs = 500;
    static constexpr double kAmbienceVolume = 0.1, kCrawlingVolume = 0.05, kItchVolume = 0.05;

    const personaggi::CharacterPtr& mayor() const { return mayor_; }
    const std::shared_ptr<engine::ImageObject>& dagger() const { return dagger_; }
    const std::shared_ptr<engine::ImageObject>& rope() const { return rope_; }
    const std::shared_ptr<engine::ImageObject>& phone() const { return phone_; }
    const std::shared_ptr<engine::ImageObject>& blood() const { return blood_; }
    // The ritual's text (nullptr before the ritual starts) and the entries shown so far.
    const std::shared_ptr<engine::TextObject>& ritualText() const { return ritualText_; }
    int ritualTicks() const { return ritualTicks_; }
    bool crawling() const { return crawling_; }
    int crawlSteps() const { return crawlSteps_; }

protected:
    void buildSet() override;
    void script() override;
    double heroFloorOffset() const override { return 20; }
    void addCompanions() override;
    void enter() override;
    void startWalking() override {}
    // Taps before the first line, and between the menus, do nothing.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

private:
    using Menu = std::vector<personaggiConversation::conversationOption>;
    // The menus still to come, and the line said after the last one (none: the crawl).
    void chain(std::vector<Menu> menus, std::optional<int> finalLine);
    void openNextMenu();
    void menuClosed();
    Menu menuA();
    Menu menuB();
    Menu menuC();

    void faceTheMayor();
    void mayorStepsOut();
    void spit();
    void startRitual();
    void crawl();

    personaggi::CharacterPtr mayor_;
    std::shared_ptr<engine::SpriteObject> cauldron_;
    std::shared_ptr<engine::ImageObject> phone_, blood_, pentacle_, dagger_, rope_, front_;
    std::shared_ptr<engine::TextObject> ritualText_;
    std::vector<Menu> queue_;
    std::optional<int> finalLine_;
    int ritualTicks_ = 0;
    int crawlSteps_ = 0;
    bool crawling_ = false;
};

}  // namespace cap6
