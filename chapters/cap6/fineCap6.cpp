// The game's ending. Under a sky of a thousand twinkling stars the four friends sit by two candles
// with their bottles and have their last words; the game's title rises out of the dark, the set
// fades, and the credits climb the screen. After twenty seconds of credits a tap goes back to the
// main menu; whoever stays a full minute meets four old ghosts. The ending records no resume point:
// Continue goes back to the epilogue.
#include "chapters/cap6/fineCap6.h"

#include <array>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap6 {

using namespace lines;

namespace {
constexpr engine::Color kGold{1, 0.8, 0, 1};
}  // namespace

double Ending::heroX() const { return engine::centerX() + 40; }

void Ending::buildSet() {
    // The story has been seen through; the settings keep it.
    util::settingsTable[kGameFinishedSetting] = true;
    util::saveSetting();

    const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
    const int w = engine::contentWidth(), h = engine::contentHeight();
    auto& rng = engine::eng();
    stars_.reserve(kStars);
    for (int i = 0; i < kStars; ++i) {
        Star s;
        s.dot = engine::newRect(back().get(), rng.randomInt(1, w), rng.randomInt(1, h), 1, 1);
        s.dot->setFillColor(1, 1, 1);
        s.alpha = rng.randomInt(1, 100);
        s.dot->alpha = s.alpha / 100.0;
        stars_.push_back(std::move(s));
    }
    auto band = engine::newRect(back().get(), cx, floor + kBandHeight / 2, w, kBandHeight);
    band->name = "endingBand";
    band->setFillColor(0, 0, 0);
    set_.push_back(band);
    bg = picture_ = image("img/finale.png", cx, cy);
    picture_->name = "endingPicture";
    set_.push_back(picture_);
    auto foreground = image("img/finaleLayer2.png", cx, cy, top());
    foreground->name = "endingFront";
    set_.push_back(foreground);
    for (const double dx : {-50.0, 50.0}) {
        auto [glow, candle] = util::createShiningCandela(cx + dx, foreground->y + 30, top());
        set_.push_back(glow);
        set_.push_back(candle);
    }
    titleLayer_ = newLayer();
    titleLayer_->name = "endingTitle";
    title_ = util::newGameText(titleLayer_.get(), conversation::getStory(kGameTitle), kTitleSize, 0, 0,
                               engine::TextAlign::Center, cx, cy, kGold);
    title_->name = "gameTitle";
    title_->alpha = 0;
    // A screen too narrow for the title gets it smaller, whole.
    if (const double room = w - 20; title_->width() > room) title_->xScale = title_->yScale = room / title_->width();
}

personaggi::CharacterPtr Ending::friendWithBottle(personaggi::CharacterPtr c, double x, double high) {
    front()->insert(c);
    play::setText(c, "prefix", "bottle");
    play::playSequence(c, "bottle");
    c->x = x;
    util::SetItemYToBottom(c.get(), picture_.get(), -high);
    set_.push_back(c);
    return c;
}

void Ending::addCompanions() {
    const double cx = engine::centerX();
    hero->name = "endingJunior";
    play::setText(hero, "prefix", "bottle");
    play::playSequence(hero, "bottle");
    personaggi::turn(hero);
    set_.push_back(hero);
    personaggi::turn(friendWithBottle(personaggi::createTimmy(), cx - 30, 50));
    personaggi::turn(friendWithBottle(personaggi::createTommyVeg(), cx - 100, 30));
    auto tonya = personaggi::createTonya();
    personaggi::createPersonaggio(tonya, "Tonya");
    tonya->xScale = tonya->yScale = 1.1;
    friendWithBottle(tonya, cx + 123, 25);
}

// Taps on the dialogue's place count here whether a line is on the board or not: after the last
// line the board is gone, and the title and the credits still go on by taps.
void Ending::enter() {
    startRun(kEndFirst);
    if (auto tap = storyboard::tastoMsg()) {
        tapTarget_ = tap;
        tapListener_ = tap->addTapListener([this](const engine::TapEvent&) {
            onMessageTap();
            return true;
        });
    }
}

void Ending::onMessageTap() {
    if (isDestroyed() || isLeaving()) return;
    if (cursor == kEndFirst + 1) {
        cursor = kFriendsTalk;
        sayNext();
    } else if (cursor > kFriendsTalk && cursor <= kFriendsTalkEnd) {
        if (cursor == kFriendsSkipFrom + 1) cursor = kFriendsSkipTo;
        sayNext();
    } else if (cursor == kGameTitle) {
        clearBoard();
        cursor = 0;
        titleFading_ = true;
    } else if (titleShown_ && !creditsStarted_) {
        startCredits();
    } else if (mayLeave_) {
        leaveTo(kAfterTheEnd);
    }
}

void Ending::everyFrame() {
    for (Star& s : stars_) {
        s.alpha += s.step;
        if (s.alpha >= 100) {
            s.alpha = 100;
            s.step = -1;
        } else if (s.alpha <= 0) {
            s.alpha = 0;
            s.step = 1;
        }
        s.dot->alpha = s.alpha / 100.0;
    }
    if (titleFading_ && !titleShown_) {
        ++titleAlpha_;
        title_->alpha = titleAlpha_ / 100.0;
        if (titleAlpha_ >= 100) titleShown_ = true;
    }
}

void Ending::startCredits() {
    creditsStarted_ = true;
    for (const auto& obj : set_) tween(obj, {{"alpha", 0}}, kSetFadeMs);
    tween(title_, {{"alpha", 0}}, kTitleFadeMs);
    timer(kCreditEveryMs, [this] { credit(++creditsShown_); }, kLastCredit - kFirstCredit + 1);
    timer(kLeaveAfterMs, [this] { mayLeave_ = true; });
    timer(kGhostsAfterMs, [this] { ghostsCome(); });
}

void Ending::credit(int n) {
    const double w = engine::contentWidth();
    auto line = util::newGameText(titleLayer_.get(), conversation::getStory(kFirstCredit - 1 + n), kCreditSize, w - 20,
                                  0, engine::TextAlign::Center, engine::centerX(), util::bottom() + 20, kGold);
    line->name = "credit" + std::to_string(n);
    credits_.push_back(line);
    tween(line, {{"y", 0}, {"alpha", 0}}, kCreditRiseMs);
}

void Ending::ghostsCome() {
    struct Ghost {
        personaggi::CharacterPtr sprite;
        double dx, legMs, travel;
        bool turned;
    };
    auto reina = personaggi::createReina();
    personaggi::createPersonaggio(reina, "Reina");
    const std::array<Ghost, 4> ghosts{{{personaggi::createAnacleto(), -150, 3500, 5, false},
                                       {personaggi::createAgnese("Agata"), -50, 4000, 10, true},
                                       {personaggi::createEliseo(), 50, 5500, 5, false},
                                       {reina, 150, 3500, 10, true}}};
    for (const Ghost& g : ghosts) {
        auto& s = g.sprite;
        front()->insert(s);
        if (g.turned) personaggi::turn(s);
        if (s == reina) play::playSequence(s, "stay");
        s->play();
        s->setFillColor(0, 1, 0.5);
        s->alpha = 0;
        s->x = engine::centerX() + g.dx;
        s->y = engine::centerY();
        s->data["swingValue"] = 5;
        s->data["time"] = g.legMs;
        s->data["yDelta"] = g.travel;
        tween(s, {{"alpha", kGhostAlpha}}, kGhostFadeMs);
        util::swingAnimal(s, true);
        ghosts_.push_back(s);
    }
}

void Ending::tidyUp() {
    if (auto tap = tapTarget_.lock(); tap && tapListener_ != 0) tap->removeTapListener(tapListener_);
    tapListener_ = 0;
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kEnd.name, cap6::Ending);
