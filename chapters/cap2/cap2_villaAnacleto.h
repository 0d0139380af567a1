// Anacleto's room "cap2_villaAnacleto", behind the second room's door. It opens without the
// detective: Anacleto by his bubbling cauldron says his lines, then reads out his recipe above his
// head, a step a second and over again, while the candles go out and blood runs down the wall.
// The player drags the wardrobe onto him; a demon swells at the window and vanishes into it, the
// room goes dark and comes back, and the detective walks in. Once he has looked at the book on the
// floor and at where the wardrobe stood, the room fades out into "fineCap2".
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "chapters/cap2/cap2.h"
#include "engine/display.h"
#include "shell/util_audio.h"

namespace cap2 {

// The recipe Anacleto reads out, a line a second: an aubergine bake, step by step, until it burns.
inline constexpr std::array<const char*, 14> kAnacletoRecipe = {
    "Taglia le melanzane a fette sottili.",
    "Salale e lasciale spurgare un'ora.",
    "Asciugale bene con un canovaccio.",
    "Friggile nell'olio bollente.",
    "Scolale sulla carta assorbente.",
    "Prepara il sugo di pomodoro e basilico.",
    "Ungi la teglia con un filo d'olio.",
    "Un velo di sugo sul fondo.",
    "Uno strato di melanzane.",
    "Mozzarella e parmigiano a volontà.",
    "Ripeti gli strati fino all'orlo.",
    "Sopra a tutto, l'ingrediente segreto.",
    "In forno a 180 gradi per 40 minuti.",
    "Si è bruciata! Si ricomincia da capo.",
};

class AnacletoRoom : public Room<> {
public:
    // What tests read.
    const std::shared_ptr<engine::ImageObject>& wardrobe() const { return wardrobe_; }
    const personaggi::CharacterPtr& anacleto() const { return anacleto_; }
    const std::shared_ptr<engine::TextObject>& recipe() const { return recipe_; }
    const std::vector<std::shared_ptr<engine::SpriteObject>>& candles() const { return candles_; }
    size_t halosLit() const { return halos_.size(); }
    const std::shared_ptr<engine::ImageObject>& blood() const { return blood_; }
    const std::shared_ptr<engine::SpriteObject>& demon() const { return demon_; }
    const std::shared_ptr<engine::SpriteObject>& cauldron() const { return cauldron_; }
    bool wardrobeDraggable() const { return wardrobeTouch_ != 0; }
    bool dragging() const { return dragging_; }
    bool overAnacleto() const { return over_; }
    bool fallen() const { return fallen_; }
    bool bookSeen() const { return bookSeen_; }
    bool placeSeen() const { return placeSeen_; }
    // Strictly within Anacleto's width of him, either side.
    static bool isOver(double wardrobeX, double anacletoX);

protected:
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroX() const override;
    double heroFloorOffset() const override { return -2; }
    void addCompanions() override;
    void enter() override;
    std::string theme() const override { return util::amb_ghostly; }
    Ambience ambience() const override { return {"bat", 0.05}; }
    void teardown() override;

private:
    void startRecipe();
    void recipeTick();
    void candleGoesOut();
    bool onWardrobeTouch(const engine::TouchEvent& e);
    void release();
    void fall();
    void demonRises();
    void darkness();
    void detectiveArrives();
    void lookedAround();

    std::shared_ptr<engine::ImageObject> book_, blood_, window_, star_, wardrobe_, puddle_;
    std::shared_ptr<engine::SpriteObject> cauldron_, bat_, demon_;
    personaggi::CharacterPtr anacleto_;
    std::shared_ptr<engine::TextObject> recipe_;
    std::vector<std::shared_ptr<engine::SpriteObject>> candles_, halos_;
    engine::TimerHandle recipeTimer_;
    util::HotspotPtr bookSpot_;
    size_t recipeNext_ = 0;
    int wardrobeTouch_ = 0;
    double restY_ = 0;
    bool candlesGoing_ = false;
    bool dragging_ = false;
    bool settling_ = false;
    bool over_ = false;
    bool fallen_ = false;
    bool bookSeen_ = false;
    bool placeSeen_ = false;
};

}  // namespace cap2
