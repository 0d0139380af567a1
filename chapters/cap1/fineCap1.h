// The end scene of chapter 1, "fineCap1": a narrated cutscene of still pictures and short
// animations (the crime scene, the grown-up detective's train journey, a newspaper, a hospital),
// lines 244 to 265; the tap after 265 opens chapter 2's title card "cap2".
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "play/personaggi.h"
#include "play/room.h"

namespace fineCap1 {

inline constexpr const char* kScene = "fineCap1";
inline constexpr const char* kNext = "cap2";
inline constexpr int kFirstLine = 244, kLastLine = 265, kEndCursor = 266;

class EndScene : public play::Cutscene {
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
    int firstLine() const override { return kFirstLine; }
    int lastCursor() const override { return kEndCursor; }
    std::string nextScene() const override { return kNext; }
    std::string theme() const override;
    void onTap() override;

private:
    void step(int at);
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

// The end scene now shown (nullptr when another scene is).
EndScene* live();

}  // namespace fineCap1
