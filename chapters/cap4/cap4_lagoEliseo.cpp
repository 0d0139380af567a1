// The vision "cap4_lagoEliseo": in a dark playground, two white glows light Eliseo and a child, each
// on a black square turned on its corner. Lines 758 to 767, one a tap; a flash of black with 761;
// Eliseo collapses with 767. The tap after it pushes both figures and the glows at the player, and
// the dark wood with the swing follows.
#include "chapters/cap4/cap4.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap4::lines;
using personaggi::CharacterPtr;

constexpr double kSquareSide = 100, kSquareTurn = -45, kSquareBelowCentre = 155, kSquareSpread = 25;
constexpr double kStandHeight = 5;
constexpr double kGreyed = 0.5;
constexpr double kSmallGlowScale = 0.5, kSmallGlowAlpha = 0.8;
constexpr double kBandHeight = 200, kBandOverhang = 100, kFlashMs = 300;
constexpr double kZoomMs = 500, kZoomScale = 3, kZoomSide = 50, kEliseoRise = 25, kSquaresDrop = 100;
constexpr double kLeaveAfterZoomMs = 2000;

class Cap4LagoEliseo : public cap4::Room<play::Cutscene> {
protected:
    personaggi::CharacterPtr createHero() override { return nullptr; }
    int lastLine() const override { return kVisionLast; }
    play::SceneId nextScene() const override { return cap4::kSwingWood; }
    std::string theme() const override { return util::amb_underground; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/parcoGiochiBg.png", cx, cy);
        bg->name = "visionBg";
        bg->setFillColor(0);

        glow_ = util::createLightTonda(cx, cy, back());
        glow_->name = "glow";
        smallGlow_ = util::createLightTonda(cx, cy, back());
        smallGlow_->name = "smallGlow";
        smallGlow_->xScale *= kSmallGlowScale;
        smallGlow_->yScale *= kSmallGlowScale;
        smallGlow_->alpha = kSmallGlowAlpha;
        for (const auto& g : {glow_, smallGlow_}) {
            g->setFillColor(1);
            g->pause();
            util::SetItemYToBottom(g.get(), bg.get());
        }

        leftSquare_ = square(cx - kSquareSpread, cy + kSquareBelowCentre);
        leftSquare_->name = "eliseoSquare";
        eliseo_ = figure(personaggi::createEliseo(), cx - kSquareSpread);
        eliseo_->name = "visionEliseo";
        rightSquare_ = square(cx + kSquareSpread, cy + kSquareBelowCentre);
        rightSquare_->name = "childSquare";
        child_ = figure(personaggi::createBimbo(), cx + kSquareSpread);
        child_->name = "visionChild";

        auto band = engine::newRect(back().get(), cx, cy, W + kBandOverhang, kBandHeight);
        band->setFillColor(0, 0, 0);
        band->alpha = 0;
        band->name = "visionBand";
        band_ = band;
    }

    void enter() override { startRun(kVisionFirst); }

    void script() override {
        before(kVisionFlash, [this] { flash(); });
        before(kVisionLast, [this] {
            play::setFlag(eliseo_, "walking");  // his line does not move his mouth
            play::playSequence(eliseo_, "die");
        });
        after(kVisionLast, [this] { zoom(); });
    }

private:
    std::shared_ptr<engine::RectObject> square(double x, double y) {
        auto s = engine::newRect(back().get(), x, y, kSquareSide, kSquareSide);
        s->setFillColor(0, 0, 0);
        s->rotation = kSquareTurn;
        return s;
    }
    CharacterPtr figure(CharacterPtr c, double x) {
        back()->insert(c);
        c->x = x;
        util::SetItemYToBottom(c.get(), bg.get(), -kStandHeight);
        c->setFillColor(kGreyed);
        return c;
    }

    // 761: the band goes black for a moment, a demon's breath, and the spiders' theme.
    void flash() {
        band_->alpha = 1;
        timer(kFlashMs, [this] { band_->alpha = 0; });
        util::playSoundEffect("demonwhosh");
        util::setTheme(util::theme_spiders);
    }

    // The tap after 767: the figures and the glows rush at the player, the squares drop away; then on.
    void zoom() {
        cursor = 0;
        clearBoard();
        narration(false);
        holdTaps();
        tween(eliseo_, {{"x", eliseo_->x - kZoomSide}, {"y", eliseo_->y - kEliseoRise}, {"xScale", kZoomScale},
                        {"yScale", kZoomScale}}, kZoomMs);
        tween(child_, {{"x", child_->x + kZoomSide}, {"xScale", kZoomScale}, {"yScale", kZoomScale}}, kZoomMs);
        for (const auto& g : {glow_, smallGlow_})
            tween(g, {{"xScale", kZoomScale}, {"yScale", kZoomScale}}, kZoomMs);
        for (const auto& s : {leftSquare_, rightSquare_}) tween(s, {{"y", s->y + kSquaresDrop}}, kZoomMs);
        util::playSoundEffect("pianoHit");
        timer(kLeaveAfterZoomMs, [this] { leaveTo(nextScene()); });
    }

    std::shared_ptr<engine::SpriteObject> glow_, smallGlow_;
    std::shared_ptr<engine::RectObject> leftSquare_, rightSquare_;
    engine::DisplayObjectPtr band_;
    CharacterPtr eliseo_, child_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kVision.name, Cap4LagoEliseo);
