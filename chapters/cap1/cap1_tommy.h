// Tommy's room "cap1_tommy", the finale of chapter 1: Junior behind a wall at the far left; the
// witch walks in to her cauldron, the recipe is shown step by step while Tommy's face turns and
// blood drips; the choice menu ends with the candles blown out, the chandelier lit and dropped on
// the witch, and a fade to the end scene "fineCap1".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chapters/cap1/cap1.h"
#include "engine/display.h"
#include "engine/timer.h"

namespace cap1 {

inline constexpr double kZoomMs = 1000, kRecipeTickMs = 1000, kTurnMs = 990, kCandleMs = 100;
inline constexpr double kFallDelayMs = 500, kDropMs = 500, kFadeMs = 3000, kWitchWalkMs = 5000;
inline constexpr double kBloodMs = 30000;

// The recipe, the same in every language.
inline const std::array<std::string, 11> kRecipe = {
    "Cipolla",   "Aglio",  "Olio EVO q.b.",      "Carote",   "Sedano",   "Peperoncino",
    "Sfumata di vino", "Melanzana a dadini", "Pomodoro", "Sale q.b.", "Troppo sale, ci riprovo."};

// The grey of the room while candles burn: full light until half of them are out.
double candleLight(int remaining, int total);

class TommyRoom : public Room<> {
public:
    // What tests read.
    bool zoomDone() const { return zoomDone_; }
    bool isCooking() const { return cooking_; }
    bool closingChosen() const { return closingChosen_; }
    bool candlesBlown() const { return blown_; }
    bool isFalling() const { return falling_; }
    int recipeIndex() const { return recipeIndex_; }
    double tommyAngle() const { return angle_; }
    const std::vector<std::shared_ptr<engine::SpriteObject>>& candles() const { return candles_; }
    const std::vector<std::shared_ptr<engine::SpriteObject>>& glows() const { return glows_; }
    const std::shared_ptr<engine::SpriteObject>& chandelier() const { return chandelier_; }
    const std::shared_ptr<engine::SpriteObject>& chandelierGlow() const { return chandelierGlow_; }
    const std::shared_ptr<engine::TextObject>& recipeText() const { return recipe_; }
    const personaggi::CharacterPtr& witch() const { return witch_; }
    const personaggi::CharacterPtr& tommy() const { return tommy_; }
    const personaggi::CharacterPtr& junior() const { return junior_; }
    const std::shared_ptr<engine::ImageObject>& background() const { return bgImage_; }
    const std::shared_ptr<engine::ImageObject>& blood() const { return blood_; }
    const std::shared_ptr<engine::SpriteObject>& beam() const { return beam_; }

protected:
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    void script() override;
    play::TapRules tapRules() const override { return {.comment = play::TapRules::Comment::Clear}; }
    void enter() override;
    std::string theme() const override;
    Ambience ambience() const override;
    void startWalking() override {}
    void teardown() override;

private:
    void afterZoom();
    void witchWalksIn();
    void startCooking();
    void recipeTick();
    void blowCandles();
    void candleGoesOut();
    void menuClosed();
    void fall();

    std::shared_ptr<engine::ImageObject> bgImage_, blood_, wall_, wardrobe_, window_;
    std::shared_ptr<engine::SpriteObject> beam_, curtain_, chandelier_, chandelierGlow_, bat_, cauldron_;
    std::shared_ptr<engine::TextObject> recipe_;
    personaggi::CharacterPtr junior_, tommy_, witch_;
    std::vector<std::shared_ptr<engine::SpriteObject>> candles_, glows_;
    engine::TimerHandle recipeTimer_;
    int recipeIndex_ = 1;
    double angle_ = 5;
    int totalGlows_ = 0;
    bool zoomDone_ = false, cooking_ = false, closingChosen_ = false, blown_ = false, falling_ = false;
};

}  // namespace cap1
