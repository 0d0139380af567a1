// The end scene of chapter 1, "fineCap1": a narrated cutscene of still pictures and short
// animations (the crime scene, the grown-up detective's train journey, a newspaper, a hospital),
// lines 244 to 265; the tap after 265 opens chapter 2's title card "cap2".
#pragma once

#include <memory>
#include <string>

#include "chapters/cap1/cap1.h"
#include "engine/display.h"

namespace cap1 {

class EndScene : public Room<play::Cutscene> {
public:
    // What tests read.
    const std::shared_ptr<engine::ImageObject>& house() const { return house_; }
    const personaggi::CharacterPtr& cop() const { return cop_; }
    const std::shared_ptr<engine::SpriteObject>& train() const { return train_; }
    const personaggi::CharacterPtr& detective() const { return detective_; }
    const std::shared_ptr<engine::ImageObject>& platform() const { return platform_; }
    const std::shared_ptr<engine::ImageObject>& newspaper() const { return news_; }
    const std::shared_ptr<engine::ImageObject>& hospital() const { return hospital_; }
    const std::shared_ptr<engine::RectObject>& bar() const { return bar_; }
    bool trainRunning() const { return running_; }
    int newspapersMade() const { return newsMade_; }
    int swings() const { return swings_; }

protected:
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    std::string walkingSound() const override { return ""; }
    void script() override;
    // A tap counts only while the narration is up.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }
    int firstLine() const override { return lines::kThatNight; }
    int lastLine() const override { return lines::kTheWoods; }
    play::SceneId nextScene() const override { return kNextChapter; }
    std::string theme() const override;

private:
    void crimeFades();
    void boardTrain();
    void swing();
    void arrive();
    void clearTrain();
    void makeNewspaper();

    std::shared_ptr<engine::ImageObject> house_, platform_, news_, hospital_;
    std::shared_ptr<engine::SpriteObject> train_;
    std::shared_ptr<engine::RectObject> bar_;
    personaggi::CharacterPtr cop_, detective_;
    bool running_ = false;
    bool trainCleared_ = false;
    int newsMade_ = 0;
    int swings_ = 0;
};

}  // namespace cap1
