// The prequel's hub, "extra_cap0_intro": the villa's front at night, where every turn starts. The
// four boys arrive and Junior goes first; on each return one more of them sets off round the back
// (Tony, then Tommy, then Timmy); at the end the boss finds them all and the prequel is over.
#include <vector>

#include "engine/engine.h"
#include "extras/cap0/cap0.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace cap0 {

using namespace lines;

namespace {

constexpr double kFadeMs = 1500, kWalkOffMs = 2000, kWalkOff = 100;

class Hub : public Room<> {
public:
    Turn turn() const { return turn_; }

protected:
    void buildSet() override {
        // The turn first: a given step is saved, an unset one starts the prequel with Junior.
        if (auto step = textParam("step"); step && turnNamed(*step)) saveTurn(*turnNamed(*step));
        const auto saved = savedTurn();
        turn_ = saved.value_or(Turn::Junior);
        fresh_ = !saved;
        if (fresh_) saveTurn(Turn::Junior);

        auto villa = image("img/villa2.png", 0, engine::centerY());
        villa->x = villa->width() / 2;
        villa->name = "villaFront";
        bg = villa;
        const double cx = engine::centerX();
        boss_ = place(personaggi::createBossStanding(), cx, "boss");
        junior_ = place(personaggi::createYoungJr(), cx, "junior");
        tony_ = place(personaggi::createTony(), junior_->x + 30, "tony");
        tommy_ = place(personaggi::createTommy(), tony_->x + 30, "tommy");
        timmy_ = place(personaggi::createYoungTimmy(), tommy_->x + 30, "timmy");
        child_ = place(personaggi::createBambino(), timmy_->x + 30, "child");
    }

    std::string theme() const override {
        return fresh_ || turn_ == Turn::Boss ? util::theme_cap0 : util::amb_grilli;
    }

    void script() override {
        before(kJuniorGoes, [this] {
            personaggi::walkTo(junior_, "l", -50, junior_->x * 20);
            personaggi::turn(tony_);
            personaggi::turn(tommy_);
            util::playWalkSound(10);
        });
        after(kArrivalLast, [this] {
            util::stopWalkSound();
            leaveTo(kGarden);
        });
        after(kTonyTurnLast, [this] { walkOff(tony_, kGarden); });
        after(kTommyTurn, [this] { walkOff(tommy_, kBasement); });
        after(kTimmyTurn, [this] { walkOff(timmy_, kBasement); });
        after(kBossLast, [this] {
            stopTalking();
            kStep.set(nullptr);
            util::fadeOut(front(), kFadeMs, util::Area(bg), [this] { endEpisode(kAchievement); });
        });
    }

    void enter() override {
        const double cx = engine::centerX();
        switch (turn_) {
            case Turn::Junior:
            case Turn::Tutti: {
                // The four ride up from the left, each a step behind the one before.
                const std::vector<personaggi::CharacterPtr> boys = {junior_, tony_, tommy_, timmy_};
                for (size_t i = 0; i < boys.size(); ++i) {
                    show(boys[i]);
                    const bool last = i + 1 == boys.size();
                    personaggi::makeComingFrom("l", boys[i], bg, [this, last] {
                        if (!last) return;
                        personaggi::turn(timmy_);
                        startRun(kArrival);
                    }, cx + 10 + 30 * static_cast<double>(i), false);
                }
                break;
            }
            case Turn::Tony:
                showThenSay({tony_, tommy_, timmy_}, tony_, kTonyTurn);
                break;
            case Turn::Tommy:
                showThenSay({tommy_, timmy_}, tommy_, kTommyTurn);
                break;
            case Turn::Timmy:
                showThenSay({timmy_}, nullptr, kTimmyTurn);
                break;
            case Turn::Boss: {
                for (const auto& c : {junior_, tony_, tommy_, timmy_, child_}) show(c);
                auto jacket = standing("img/giaccaBambino.png", junior_->x, -2);
                jacket->name = "childsJacket";
                show(boss_);
                personaggi::turn(boss_);
                personaggi::makeComingFrom("l", boss_, bg, [this] { startRun(kBossArrives); }, cx - 150);
                break;
            }
        }
    }

    void teardown() override { util::stopWalkSound(); }

private:
    personaggi::CharacterPtr place(personaggi::CharacterPtr c, double x, const char* name) {
        c->name = name;
        front()->insert(c);
        util::SetItemYToBottom(c.get(), bg.get(), -5);
        c->x = x;
        c->alpha = 0;
        return c;
    }
    static void show(const personaggi::CharacterPtr& c) { c->alpha = 1; }

    // The boys still waiting, a fade from black, then the one whose turn it is faces the villa's
    // side and speaks.
    void showThenSay(std::vector<personaggi::CharacterPtr> shown, personaggi::CharacterPtr turner, int line) {
        for (const auto& c : shown) show(c);
        holdTaps();
        util::fadeIn(front(), kFadeMs, util::Area(bg), [this, turner, line] {
            holdTaps(false);
            if (turner) personaggi::turn(turner);
            startRun(line);
        });
    }

    // The board cleared, and the boy walks off round the back; the scene follows him.
    void walkOff(const personaggi::CharacterPtr& c, play::SceneId to) {
        stopTalking();
        util::playWalkSound(3);
        personaggi::walkTo(c, "l", c->x - kWalkOff, kWalkOffMs, [this, to] { leaveTo(to); });
    }

    void stopTalking() {
        clearBoard();
        narration(false);
        cursor = 0;
    }

    personaggi::CharacterPtr boss_, junior_, tony_, tommy_, timmy_, child_;
    Turn turn_ = Turn::Junior;
    bool fresh_ = false;
};

}  // namespace

}  // namespace cap0

BRINDLEMOOR_SCENE(cap0::kHub.name, cap0::Hub);
