// The walking corridor: an endless corridor scrolling past while Junior and the first nun walk on
// the spot side by side and he picks topics from a choice menu. Each of the three topics is
// followed by its own follow-up before the main list comes back; after the third follow-up they
// walk on and the corridor fades into the bells corridor.
#include "chapters/cap3/cap3_istitutoLoop.h"

#include <algorithm>

#include "play/conversation_menu.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace cap3 {

namespace {

using namespace lines;

// The follow-up of each main topic.
int followUpOf(int topic) {
    switch (topic) {
        case kTopicDisappearances: return kTopicDisappearancesMore;
        case kTopicInstitute: return kTopicInstituteMore;
        case kTopicAgnese: return kTopicAgneseMore;
        default: return 0;
    }
}

}  // namespace

void WalkingCorridor::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    // Back wall A and back wall B, side by side, then (after the characters) the columns.
    wallA_ = engine::newGroup(back().get());
    wallA_->name = "wallA";
    bg = image("img/istitutoBgLoop.png", cx, cy, wallA_);
    bg->name = "loopWallA";
    util::createClosedDoor(bg, 150, nullptr, wallA_);
    for (double x : {225.0, 250.0, 275.0}) standing("img/edera.png", x, 0, wallA_);
    image("img/istitutoFinestra.png", cx + 120, cy - 20, wallA_);
    standing("img/panchina.png", cx + 120, 0, wallA_);
    image("img/crocifisso.png", W, cy - 30, wallA_)->setFillColor(0.5);

    wallB_ = engine::newGroup(back().get());
    wallB_->name = "wallB";
    auto wallB = image("img/istitutoBgLoop.png", cx, cy, wallB_);
    wallB->name = "loopWallB";
    for (double x : {10.0, 30.0, 50.0}) standing("img/edera.png", x, 0, wallB_);
    standing("img/panchina.png", 100, 0, wallB_);
    for (double x : {250.0, W + 50}) image("img/istitutoFinestra.png", x, cy - 20, wallB_);
    auto arch = standing("img/arcoIstituto.png", cx + 150, 0, wallB_);
    arch->setFillColor(0.2);
    wallWidth_ = bg->width();
    wallB_->x = wallA_->x + wallWidth_;

    columnsA_ = newLayer();
    columnsA_->name = "columnsA";
    auto cols = image("img/colonneIstitutoLoop.png", cx, cy, columnsA_);
    columnsWidth_ = cols->width();
    columnsB_ = newLayer();
    columnsB_->name = "columnsB";
    image("img/colonneIstitutoLoop.png", cx, cy, columnsB_);
    columnsB_->x = columnsA_->x + columnsWidth_;
    top_ = newLayer();
    top_->name = "loopTop";
}

double WalkingCorridor::heroX() const { return engine::centerX() - 25; }

void WalkingCorridor::addCompanions() {
    nun_ = personaggi::createSuora1();
    front()->insert(nun_);
    nun_->x = engine::centerX() + 25;
    util::SetItemYToBottom(nun_.get(), bg.get(), -15);
    // Both walk on the spot, facing right; his facing field then says left, so that the menu
    // (which turns its first character when both face one way) leaves him as he is.
    for (const auto& c : {hero, nun_}) {
        play::setText(c, "prefix", "walk");
        play::playSequence(c, "walkstay");
    }
    personaggi::turn(hero);
    play::setText(hero, "dir", "l");
}

void WalkingCorridor::enter() {
    mains_ = {kTopicDisappearances, kTopicInstitute, kTopicAgnese};
    next_ = mains_;
    util::fadeIn(top_, 1500, util::Area(bg), [this] { openMenu(); });
    scroll_ = timer(10, [this] { scroll(); }, 0);
}

void WalkingCorridor::scroll() {
    wallA_->x -= 1;
    wallB_->x -= 1;
    columnsA_->x -= 2;
    columnsB_->x -= 2;
    walker::playWalkSound(0);
    // A layer gone off to the left comes round to the right of its partner.
    if (wallA_->x <= -wallWidth_) wallA_->x = wallB_->x + wallWidth_;
    if (wallB_->x <= -wallWidth_) wallB_->x = wallA_->x + wallWidth_;
    if (columnsA_->x <= -wallWidth_) columnsA_->x = columnsB_->x + columnsWidth_;
    if (columnsB_->x <= -wallWidth_) columnsB_->x = columnsA_->x + columnsWidth_;
}

void WalkingCorridor::openMenu() {
    using Option = personaggiConversation::conversationOption;
    std::vector<Option> options;
    for (int topic : next_) options.emplace_back(topic, true, true, false, [this](int index) { picked_ = index; });
    personaggiConversation::show(std::move(options), hero, nun_, [this] { menuClosed(); });
}

void WalkingCorridor::menuClosed() {
    if (std::find(mains_.begin(), mains_.end(), picked_) != mains_.end()) {
        std::erase(mains_, picked_);
        next_ = {followUpOf(picked_)};
        timer(500, [this] { openMenu(); });
    } else if (!mains_.empty()) {
        next_ = mains_;
        timer(500, [this] { openMenu(); });
    } else {
        walkOn();
    }
}

void WalkingCorridor::walkOn() {
    if (scroll_) engine::timers().cancel(scroll_);
    scroll_ = nullptr;
    for (const auto& c : {hero, nun_}) tween(c, {{"x", c->x + 100}}, 2000);
    util::destroyFader();
    fadeOutOver(top_, 1500, kBellsCorridor);
}

}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kWalkingCorridor.name, cap3::WalkingCorridor);
