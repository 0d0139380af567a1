// The end of chapter 4, "fineCap4": the detective reports in the boss's office (lines 784 to 786),
// sits in his flickering apartment where Irma and Eliseo show themselves (787 to 791), then sits
// in the street by the bar with Tommy; the boss walks in, Timmy paces the pavement until he walks
// into him (792 to 799, then 801 to 804), and the tap after 804 opens the bike run's playground.
#pragma once

#include <memory>

#include "chapters/cap4/cap4.h"
#include "engine/display.h"

namespace cap4 {

class EndScene : public Room<play::Cutscene> {
public:
    // What tests read (nullptr until that part of the story is shown).
    const std::shared_ptr<engine::ImageObject>& apartment() const { return apartment_; }
    const personaggi::CharacterPtr& detective() const { return detective_; }
    const personaggi::CharacterPtr& irma() const { return irma_; }
    const personaggi::CharacterPtr& eliseo() const { return eliseo_; }
    const std::shared_ptr<engine::ImageObject>& street() const { return street_; }
    const personaggi::CharacterPtr& boss() const { return boss_; }
    const personaggi::CharacterPtr& timmy() const { return timmy_; }
    const personaggi::CharacterPtr& tommy() const { return tommy_; }
    const std::shared_ptr<engine::SpriteObject>& barSign() const { return sign_; }
    bool isFlickering() const { return flicker_; }
    bool isCatchArmed() const { return catchArmed_; }
    // Whether Timmy at (x, y) is close enough to the boss at (bx, by) to walk into him.
    static bool meets(double x, double y, double bx, double by);

protected:
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    void script() override;
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }
    int firstLine() const override { return lines::kEndFirst; }
    int lastLine() const override { return lines::kEndLast; }
    play::SceneId nextScene() const override { return kBikeRunIntro; }
    std::string theme() const override;
    void everyFrame() override;
    void teardown() override;

private:
    void intoTheApartment();
    void flickerStep();
    void intoTheStreet();
    void streetShown();
    void bossStepsDown();
    void catchTimmy();

    std::shared_ptr<engine::ImageObject> apartment_, apartmentFore_, streetFade_, street_;
    std::shared_ptr<engine::SpriteObject> sign_;
    personaggi::CharacterPtr detective_, irma_, eliseo_, boss_, timmy_, tommy_;
    engine::GroupPtr apartmentLayer_, streetLayer_;
    bool flicker_ = false, catchArmed_ = false;
    int frames_ = 0, threshold_ = 10;
};

}  // namespace cap4
