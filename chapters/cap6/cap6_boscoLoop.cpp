/*
 * Turns the walker's march into movement of the scenery, frame by frame, and uses the same march
 * to time the story. everyFrame() scrolls the layer copies that buildSet() placed and keeps two
 * counters, distance_ from the start and follow_ from the ghosts' arrival. Passing either limit
 * disables walking and starts a run of lines, and script() says what comes after it. The hidden
 * weather_ rectangle is the area for the snow, the entrance and the closing fade, so buildSet()
 * has to come first.
 */
#include "chapters/cap6/cap6_boscoLoop.h"

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"

namespace cap6 {

using namespace lines;

const std::vector<EndlessForest::Layer>& EndlessForest::layers() {
    // The position in this table is also the index into copies_ and the number in each picture's
    // name, so buildSet() and scroll() must walk it alike.
    static const std::vector<Layer> all = {
        // The creepers hang like a veil.
        {"img/liane.png", 0.6, Start::Pair, false, false, false, 0.8},
        {"img/bgBoscoNeve3.png", 0.5, Start::Pair},
        {"img/bgBoscoNeve5.png", 0.7, Start::Pair, true},
        {"img/bgBoscoNeve4.png", 0, Start::Centre},
        {"img/bgBoscoNeve4Sangue.png", 1.7, Start::Pair},
        {"img/bgBoscoNeve2.png", 1.7, Start::Pair, false, true},
        // The near trunks pass by one at a time: the first at the left edge, the second waiting
        // beyond the right one.
        {"img/bgBoscoNeve6.png", 2, Start::Left, false, false, true},
        {"img/bgBoscoNeve7.png", 2.3, Start::PastRight, false, false, true},
    };
    return all;
}

double EndlessForest::wrap(double x, double left, double right) {
    // With bounds -200 and 600 the span is 800: -203 becomes 597, and -200 becomes 600, which then
    // stays because the right-hand test is strict. One call shifts by one span at most, so a
    // single step must be shorter than that.
    const double span = right - left;
    if (x <= left) return x + span;
    if (x > right) return x - span;
    return x;
}

std::string EndlessForest::theme() const { return util::amb_snowForrest; }

void EndlessForest::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    cursor = kForestArrival;
    bg = image("img/bgBoscoNeve1.png", cx, cy);
    bg->name = "forestSky";
    bg->setFillColor(0.1, 0.1, 0.5);
    play::setFlag(*bg, "noDark");
    const double w = bg->width();
    // A picture as wide as the sky is just out of sight when its centre is half a width beyond the
    // canvas, so its jump between the bounds goes unseen.
    left_ = -w / 2;
    right_ = engine::contentWidth() + w / 2;
    for (size_t i = 0; i < layers().size(); ++i) {
        const Layer& l = layers()[i];
        const engine::GroupPtr& group = l.inFront ? top() : back();
        std::vector<std::shared_ptr<engine::ImageObject>> copies;
        switch (l.start) {
            case Start::Pair:
                copies = {image(l.image, 0, cy, group), image(l.image, w, cy, group)};
                if (l.mirrorA) copies[0]->xScale = -1;
                if (l.mirrorB) copies[1]->xScale = -1;
                break;
            case Start::Centre: copies = {image(l.image, cx, cy, group)}; break;
            case Start::Left: copies = {image(l.image, 0, cy, group)}; break;
            case Start::PastRight: copies = {image(l.image, w + 100, cy, group)}; break;
        }
        for (auto& c : copies) {
            c->name = "forestLayer" + std::to_string(i);
            c->alpha = l.alpha;
        }
        copies_.push_back(std::move(copies));
    }
    util::endark(back(), 0.3);
    util::endark(top(), 0.5);
    weather_ = engine::newRect(top().get(), cx, cy, 2000, 200);
    weather_->name = "weatherArea";
    weather_->isVisible = false;
}

void EndlessForest::script() {
    endRunAfter(kForestArrival);
    endRunAfter(kGhostsCome);
    after(kGhostsFarEnough, [this] { onToTheRope(); });
}

void EndlessForest::addCompanions() {
    snowAround(util::Area(weather_), hero);
    play::setFlag(*hero, "stay");
    // The order counts: ghostsBehind() puts index 0 furthest away and index 3 nearest, and the
    // names, the turns below and the rocking table go by the same indexes.
    ghosts_ = {personaggi::createAnacleto(), personaggi::createAgnese("Agnese"), personaggi::createEliseo(),
               personaggi::createReina()};
    const char* names[] = {"ghostAnacleto", "ghostAgnese", "ghostEliseo", "ghostReina"};
    for (size_t i = 0; i < ghosts_.size(); ++i) {
        auto& g = ghosts_[i];
        g->name = names[i];
        front()->insert(g);
        util::SetItemYToBottom(g.get(), bg.get(), -100);
        g->x = hero->x;
        g->setFillColor(0, 1, 0.5);
        g->alpha = 0;
    }
    personaggi::turn(ghosts_[1]);
    personaggi::turn(ghosts_[3]);
    play::playSequence(ghosts_[3], "stay");
    top()->toFront();
}

void EndlessForest::enter() {
    personaggi::makeComingFrom("c", hero, weather_, [this] { startRun(kForestArrival); });
}

void EndlessForest::startWalking() {
    // Once onToTheRope() has begun, a request to walk is ignored, so the scripted walk keeps the
    // hero.
    if (!onTheWay_) Room::startWalking();
}

void EndlessForest::everyFrame() {
    const int m = walker::isMarching();
    distance_ += m;
    if (distance_ < 0) {
        // Marching left from the start goes nowhere and leaves no debt.
        distance_ = 0;
        // The early return skips scroll() and the last line of this method, so the drift has to be
        // cleared here.
        util::setWalkingDir(0);
        return;
    }
    scroll(m);
    if (!ghostsCame_ && distance_ > kGhostsAfter) ghostsCome();
    // ghostsCome() sets following_ just above, so the frame that brings the ghosts already counts.
    // Marching left takes the count down again. Clearing following_ at the limit makes the last
    // run start only once.
    if (following_) {
        follow_ += m;
        if (follow_ > kRopeAfter) {
            following_ = false;
            walker::disableWalk();
            startRun(kGhostsFarEnough);
        }
    }
    util::setWalkingDir(m * kDrift);
}

// Marching right moves the wood to the left, each layer by its own factor.
void EndlessForest::scroll(int march) {
    // At factor 1.7 one frame of march 1 takes a copy from 100 to 98.3, and a march of -1 takes it
    // to 101.7.
    if (march == 0) return;
    for (size_t i = 0; i < layers().size(); ++i)
        if (const double f = layers()[i].factor; f != 0)
            for (auto& c : copies_[i]) c->x = wrap(c->x - march * f, left_, right_);
}

void EndlessForest::ghostsCome() {
    ghostsCame_ = true;
    walker::disableWalk();
    startRun(kGhostsCome);
    // This brings the ghosts in line with a hero facing right; the callback below only flips them
    // when he turns, so they must agree with him from here on.
    if (play::text(*hero, "dir") == "r")
        for (auto& g : ghosts_) personaggi::turn(g);
    ghostsBehind(0);
    // How each one rocks as it floats: its time, its sway and how far it bobs.
    const double rocking[4][3] = {{1500, 5, 5}, {2000, 5, 10}, {2500, 5, 5}, {1500, 5, 10}};
    for (size_t i = 0; i < ghosts_.size(); ++i) {
        auto& g = ghosts_[i];
        tween(g, {{"alpha", 0.5}}, 500);
        g->data["time"] = rocking[i][0];
        g->data["swingValue"] = rocking[i][1];
        g->data["yDelta"] = rocking[i][2];
        util::swingAnimal(g, true);
    }
    // Whenever he turns, they drift round to stay at his back.
    walker::setOnTurned(hero, [this] {
        for (auto& g : ghosts_) personaggi::turn(g);
        ghostsBehind(500);
    });
    following_ = true;
    util::playSoundEffect("sinisterPiano");
}

// The row behind the hero: Reina nearest, Anacleto furthest, 40 units apart.
void EndlessForest::ghostsBehind(double ms) {
    // With the hero at 240 facing right the ghosts stand at 80, 120, 160 and 200; facing left, at
    // 400, 360, 320 and 280.
    const double o = play::text(*hero, "dir") == "r" ? -kGhostSpacing : kGhostSpacing;
    for (size_t i = 0; i < ghosts_.size(); ++i) {
        const double x = hero->x + (4 - double(i)) * o;
        if (ms <= 0)
            ghosts_[i]->x = x;
        else
            tween(ghosts_[i], {{"x", x}}, ms);
    }
}

void EndlessForest::onToTheRope() {
    onTheWay_ = true;
    // The fade takes 1900 ms and the walk 2000, so the picture is dark before the scene changes.
    personaggi::walkTo(hero, "r", hero->x + 100, 2000, [this] { leaveTo(kRope); });
    util::fadeOut(top(), 1900, util::Area(weather_));
    inventario::destroy();
    play::playSequence(hero, personaggi::getJrPrefix() + "walk");
    util::playWalkSound(2);
    narration(false);
    clearBoard();
    cursor = 0;
}

void EndlessForest::tidyUp() {
    util::swingAnimal(nullptr, false);
    util::stopAnimals();
    // The callback holds a pointer to this scene, so it must not stay with the walker after the
    // scene has gone.
    if (hero) walker::setOnTurned(hero, {});
    util::setWalkingDir(0);
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kEndlessForest.name, cap6::EndlessForest);
