// The dodge episode's intro "extra_ipzia": the institute's dark hall, years ago. Young Junior in
// his new school uniform meets Tommy, a green ghost and a fifth-year student; the ghost takes the
// student over and dares Junior to a minute on a broom. Lines 1576 to 1606, one a tap; the tap
// after the last starts the game. Once the game has been entered, a button skips straight to it.
// Dust hangs in the air: a thousand motes that glimmer and drift a unit at a time.
#include <vector>

#include "engine/engine.h"
#include "extras/ipzia/ipzia.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace ipzia::lines;
using personaggi::CharacterPtr;

constexpr int kMotes = 1000;
constexpr double kMotesTop = 180, kMotesBottom = 20;  // above the floor line
constexpr double kMoteAlphaStep = 0.01;
constexpr double kMoveMs = 500;  // a move with no time of its own takes the default 500 ms

class DodgeIntro : public ipzia::Room<play::Cutscene> {
    struct Mote {
        std::shared_ptr<engine::RectObject> rect;
        double step = kMoteAlphaStep;
    };

protected:
    int firstLine() const override { return kIntroFirst; }
    int lastLine() const override { return kIntroLast; }
    play::SceneId nextScene() const override { return ipzia::kGame; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/istitutoBg.png", cx, cy);
        bg->name = "ipziaHall";
        for (double x : {150.0, W - 150}) {
            auto door = util::createClosedDoor(bg, x, nullptr, back())->obj;
            util::SetItemYToBottom(door.get(), bg.get(), -25);
        }
        image("img/edera.png", 10, cy);
        image("img/edera.png", 30, cy - 50);
        image("img/edera.png", 50, cy - 25);
        columns_ = image("img/colonneIstituto3.png", cx, cy);
        columns_->name = "ipziaColumns";
        columns_->setFillColor(0.7);
        util::endark(back(), 0.5);
        for (double x : {cx - 100, cx + 100}) util::createLampadario("off", x, back(), bg);
        makeMotes();

        junior_ = figure(personaggi::createYoungJr(), cx, -15);
        junior_->name = "ipziaJunior";
        tommy_ = figure(personaggi::createTommy(), W + 50, -15);
        tommy_->name = "ipziaTommy";
        ghost_ = figure(personaggi::createFantasmaIpzia(), junior_->x - 50, -50);
        ghost_->name = "ipziaGhost";
        ghost_->setFillColor(0, 1, 0.5);
        ghost_->alpha = 0;
        tween(ghost_, {{"alpha", 0.5}}, 3000);
        floatNow(ghost_, 5);
        student_ = figure(personaggi::createTizioIpzia(), W + 50, -50);
        student_->name = "ipziaStudent";
        studentY_ = student_->y;
        floatNow(student_, 2);
        columns_->toFront();
        uniform_ = image("img/ipsiaDivisa.png", junior_->x, junior_->y);
        uniform_->name = "ipziaUniform";
    }

    void enter() override {
        if (ipzia::kPlayed.isSet()) makeSkipButton();
        ipzia::Room<play::Cutscene>::enter();
    }

    void script() override {
        before(kTommyComes, [this] {
            personaggi::walkTo(tommy_, "l", junior_->x + 130, junior_->x * 20, [this] { stopWalking(tommy_); });
        });
        before(kJuniorTurns, [this] {
            personaggi::turn(junior_);
            uniform_->xScale = junior_->xScale;
        });
        before(kStudentComes, [this] {
            personaggi::walkTo(student_, "l", junior_->x + 100, (junior_->x + 100) * 5,
                               [this] { stopWalking(student_); });
        });
        before(kPossessed, [this] {
            util::stopAnimals();
            tween(student_, {{"rotation", 450}, {"y", tommy_->y}}, kMoveMs);
            // A green flash: the screen fades to green and back, 500 ms each way.
            const util::Area area(bg);
            auto fader = util::fadeOut(front(), 500, area, [this, area] {
                if (auto back = util::fadeIn(front(), 500, area)) greenFlash(*back);
            });
            if (fader) greenFlash(*fader);
            util::playSoundEffect("7", 0, 0.25);
        });
        before(kStudentRises, [this] {
            tween(student_, {{"rotation", 0}, {"y", studentY_}}, kMoveMs,
                  [this] { floatNow(student_, 2); });
        });
    }

    void everyFrame() override { driftMotes(); }

private:
    CharacterPtr figure(CharacterPtr c, double x, double floorDy) {
        back()->insert(c);
        c->x = x;
        util::SetItemYToBottom(c.get(), bg.get(), floorDy);
        return c;
    }

    static void floatNow(const engine::DisplayObjectPtr& who, double swing) {
        play::setNumber(who, "time", 2000);
        play::setNumber(who, "swingValue", swing);
        play::setNumber(who, "yDelta", 10);
        util::swingAnimal(who, true);
    }

    static void greenFlash(engine::RectObject& fader) { fader.setFillColor(0, 0.8, 0.3); }

    static void stopWalking(const CharacterPtr& c) {
        play::setFlag(c, "walking", false);
        play::playSequence(c, "stay");
    }

    void makeSkipButton() {
        const double cx = engine::centerX();
        skip_ = util::newGameText(front().get(), conversation::getStory(kSkip), 16, 180, 30, engine::TextAlign::Center,
                                  cx, util::bottom() - 160, engine::Color{0, 1, 0.25, 1});
        skip_->name = "ipziaSkip";
        util::buttonBg(skip_, [this](const engine::TouchEvent&) {
            util::playCommonSound(util::se_buttonOkHandle);
            narration(false);
            clearBoard();
            leaveTo(ipzia::kGame);
        });
        skip_->y += util::getOsShiftText();
    }

    // ---- The dust ---------------------------------------------------------------------------------------

    void makeMotes() {
        auto& e = engine::eng();
        const int W = static_cast<int>(engine::contentWidth());
        const int top = static_cast<int>(util::bottom() - kMotesTop), low = static_cast<int>(util::bottom() - kMotesBottom);
        motes_.reserve(kMotes);
        for (int i = 0; i < kMotes; ++i) {
            const double x = e.randomInt(1, W), y = e.randomInt(top, low);
            Mote m;
            m.rect = engine::newRect(back().get(), x, y, 1, 1);
            m.rect->name = "ipziaMote";
            m.rect->alpha = e.randomInt(1, 100) / 100.0;
            motes_.push_back(m);
        }
    }

    // Each mote glimmers up and down and drifts a unit, wrapping round the band of air it lives in.
    void driftMotes() {
        auto& e = engine::eng();
        const double W = engine::contentWidth(), top = util::bottom() - kMotesTop, low = util::bottom() - kMotesBottom;
        for (Mote& m : motes_) {
            auto& r = *m.rect;
            r.alpha += m.step;
            if (r.alpha >= 1 || r.alpha <= 0) m.step = -m.step;
            r.x += e.randomInt(-1, 1);
            r.y += e.randomInt(-1, 1);
            if (r.x < 0) r.x = W - 1;
            if (r.x > W) r.x = 1;
            if (r.y < top) r.y = low - 1;
            if (r.y > low) r.y = top - 1;
        }
    }

    std::shared_ptr<engine::ImageObject> columns_, uniform_;
    std::shared_ptr<engine::TextObject> skip_;
    CharacterPtr junior_, tommy_, ghost_, student_;
    double studentY_ = 0;
    std::vector<Mote> motes_;
};

}  // namespace

BRINDLEMOOR_SCENE(ipzia::kIntro.name, DodgeIntro);
