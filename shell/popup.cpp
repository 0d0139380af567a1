// The modal "popup" overlay with the difficulty choice.
#include "shell/popup.h"

#include <any>
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/timer.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace popup {

namespace {

// The delay falls between the accepted release and close(); the busy_ flag and closeTimer_ cover
// this interval.
constexpr double kCloseDelayMs = 500;
constexpr engine::Color kTitleColour{0.8, 0.8, 0, 1};
constexpr engine::Color kTextColour{0.8, 0.8, 0.8, 1};

// Returning true marks the tap as handled, so it goes no further than the label. The button itself
// acts on touch release, through buttonBg.
bool swallowTap(const engine::TapEvent&) { return true; }

// create() reads the record and builds the widgets; a button release then starts a timer whose
// close() stores the choice, hides the overlay and runs the callback. Timer and listeners capture
// this, so none of them may run after the scene is gone.
class Popup : public engine::Scene {
public:
    static constexpr game::SceneKind sceneKind = game::SceneKind::Overlay;
    void create(const engine::SceneEvent&) override {
        // The pointer form of any_cast yields null instead of throwing when the object is absent
        // or of another type, and params_ then keeps its defaults.
        if (const auto* p = std::any_cast<popupParams>(&params().object)) params_ = *p;
        if (params_.w <= 0) params_.w = engine::contentWidth() - 20;
        if (params_.h <= 0) params_.h = 200;
        build();
    }

    void destroy(const engine::SceneEvent&) override {
        // Closed before the button's close came due: that close (and its callback) is dropped.
        if (closeTimer_ && engine::Engine::exists()) engine::timers().cancel(closeTimer_);
        closeTimer_.reset();
    }

private:
    void build() {
        engine::Group* g = view().get();
        const double cx = engine::centerX(), cy = engine::centerY();
        const double w = params_.w, h = params_.h;

        util::newShade(g)->name = "popupShade";
        util::newPanelImage(g, w, h)->name = "popupPanel";

        // Rows are measured from the panel's edges: with cy 240 and h 200 the title sits at 240 -
        // 100 + 40 = 180 and the button at 240 + 100 - 40 = 300.
        const double titleY = cy - h / 2 + 40;
        auto title =
            util::newGameText(g, params_.title, 16, w - 60, 25, engine::TextAlign::Center, cx, titleY, kTitleColour);
        title->name = "popupTitle";

        if (!params_.diffMode) {
            auto descr = util::newGameText(g, params_.descr, 14, w - 60, 70, engine::TextAlign::Center, cx, titleY + 60,
                                           kTextColour);
            descr->name = "popupDescr";
        } else {
            const double x = cx + 50;
            auto normal =
                util::newGameText(g, params_.descr, 14, 300, 20, engine::TextAlign::Left, x, titleY + 40, kTextColour);
            normal->name = "popupDescr";
            auto easy = util::newGameText(g, conversation::getStory(1702), 14, 300, 20, engine::TextAlign::Left, x,
                                          normal->y + 30, kTextColour);
            easy->name = "popupEasy";
            normalRadio_ = util::createRadioButton(view(), normal->x - 180, normal->y);
            normalRadio_->name = "radioNormal";
            easyRadio_ = util::createRadioButton(view(), easy->x - 180, easy->y);
            easyRadio_->name = "radioEasy";
            // select() writes to both radio buttons, so it can run only once both exist.
            select(false);
            for (bool isEasy : {false, true}) {
                auto& radio = isEasy ? easyRadio_ : normalRadio_;
                // isEasy is captured by value because the loop variable is gone by the time a tap
                // arrives.
                radio->addTapListener([this, isEasy](const engine::TapEvent&) {
                    util::playSoundEffect("spit", 0);
                    select(isEasy);
                    return true;
                });
            }
        }

        auto ok = util::newGameText(g, params_.okdescr, 16, 180, 30, engine::TextAlign::Center, 0, cy + h / 2 - 40,
                                    util::kGold);
        ok->name = "popupOk";
        // The label is created at x 0 because buttonPos needs the finished object to work out the
        // position.
        ok->x = util::buttonPos(ok.get(), "r");
        util::buttonBg(ok, [this](const engine::TouchEvent&) { onRelease(); });
        ok->y += util::getOsShiftText();
        ok->addTapListener(swallowTap);
    }

    // Exactly one of the two is selected.
    void select(bool isEasy) {
        easySelected_ = isEasy;
        normalRadio_->setSequence(isEasy ? "unselected" : "selected");
        easyRadio_->setSequence(isEasy ? "selected" : "unselected");
    }

    void onRelease() {
        // busy_ stays set from the first accepted release until close(), so a second release can
        // neither replay the sound nor start a second timer.
        if (busy_) return;
        busy_ = true;
        util::playCommonSound(util::se_buttonOkHandle);
        // The handle is kept so that destroy() can cancel the timer, whose function holds a bare
        // this.
        closeTimer_ = engine::timers().performWithDelay(kCloseDelayMs, [this](const engine::TimerEvent&) { close(); });
    }

    void close() {
        closeTimer_.reset();
        // Everything needed after the overlay is gone is taken now: hiding destroys this scene.
        auto callback = params_.callback;
        if (params_.diffMode) {
            // Stored before the callback runs, so the callback already finds the new difficulty in
            // settingsTable.
            util::settingsTable["easyMode"] = easySelected_;
            util::saveSetting();
        }
        auto& scenes = engine::scenes();
        // Another overlay that has taken this one's place is left open.
        if (scenes.overlay() == this) scenes.hideOverlay();
        busy_ = false;
        // Calling an empty std::function would throw, and the callback is optional.
        if (callback) callback();
    }

    popupParams params_;
    std::shared_ptr<engine::SpriteObject> normalRadio_, easyRadio_;
    bool easySelected_ = false;
    bool busy_ = false;
    engine::TimerHandle closeTimer_;
};

}  // namespace

bool show(popupParams params) {
    if (!engine::Engine::exists()) return false;
    engine::SceneParams p;
    // The record must go in as exactly popupParams, the type create() asks any_cast for.
    p.object = std::move(params);
    return engine::scenes().showOverlay(kSceneName, std::move(p));
}

}  // namespace popup

// The name has to equal kSceneName, under which show() asks for the scene.
BRINDLEMOOR_SCENE("popup", popup::Popup);
