// The end of chapter 2, "fineCap2": the detective reports in the boss's office (lines 351 to 365),
// meets Timmy in the metro (366 to 369), newspapers fly past (370, 371) and the institute shows
// under a crucifix (372, 373); the tap after 373 opens chapter 3's title card "cap3".
#pragma once

#include <memory>

#include "chapters/cap2/cap2.h"
#include "engine/display.h"
#include "shell/util_audio.h"

namespace cap2 {

class EndScene : public Room<play::Cutscene> {
public:
    // What tests read.
    const std::shared_ptr<engine::ImageObject>& metro() const { return metro_; }
    const personaggi::CharacterPtr& timmy() const { return timmy_; }
    const personaggi::CharacterPtr& detective() const { return detective_; }
    const std::shared_ptr<engine::ImageObject>& newspaper() const { return news_; }
    const std::shared_ptr<engine::ImageObject>& institute() const { return institute_; }
    const std::shared_ptr<engine::ImageObject>& crucifix() const { return crucifix_; }
    int newspapersMade() const { return newsMade_; }

protected:
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    void script() override;
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }
    int firstLine() const override { return lines::kEndFirst; }
    int lastLine() const override { return lines::kEndLast; }
    play::SceneId nextScene() const override { return kNextChapter; }
    std::string theme() const override { return util::theme_mainPiano; }
    void teardown() override;

private:
    void intoTheMetro();
    void detectiveArrived();
    void flyNewspaper();

    std::shared_ptr<engine::ImageObject> metro_, news_, institute_, crucifix_;
    personaggi::CharacterPtr timmy_, detective_;
    engine::GroupPtr newsLayer_;
    int newsMade_ = 0;
};

}  // namespace cap2
