// The bar after the report, "cap3_bar": the detective and a woman on the stools, two choice menus,
// her glasses, the photo, and chapter 4.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "chapters/cap3/cap3.h"

namespace cap3 {

// The speaker key she takes with her glasses on (before it, her own "Donna").
inline constexpr const char* kTonyaKey = "Tonya";

class Bar : public Room<play::Cutscene> {
public:
    const personaggi::CharacterPtr& tonya() const { return tonya_; }
    const personaggi::CharacterPtr& barman() const { return barman_; }
    const std::array<std::shared_ptr<engine::ImageObject>, 2>& dancers() const { return dancers_; }
    // The menus still to come (each its two rows).
    std::size_t menusLeft() const { return menus_.size(); }

protected:
    std::string walkingSound() const override { return ""; }
    void buildSet() override;
    double heroFloorOffset() const override { return -5; }
    void addCompanions() override;
    void script() override;
    void enter() override;
    void everyFrame() override;
    void teardown() override;
    play::TapRules tapRules() const override {
        return {.quiet = play::TapRules::Quiet::Ignore, .comment = play::TapRules::Comment::Clear};
    }
    int firstLine() const override { return lines::kBarFirst; }
    int lastLine() const override { return lines::kBarLast; }
    play::SceneId nextScene() const override { return kNextChapter; }

private:
    void openMenu();
    void menuClosed();
    void thePhoto();

    personaggi::CharacterPtr barman_, tonya_;
    std::array<std::shared_ptr<engine::ImageObject>, 2> dancers_, stools_;
    engine::GroupPtr lights_;
    std::vector<std::pair<int, int>> menus_;
    int dancerFrames_ = 0;
};

}  // namespace cap3
