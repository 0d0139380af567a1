// The room template, its older form, cutscenes and title cards.
#include "play/room.h"

#include <cmath>

#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace play {

void leaveScene(const std::string& from, const std::string& to) {
    if (!engine::Engine::exists()) return;
    const std::string next = to;  // from may name the caller, which goes now
    engine::scenes().removeScene(from);
    engine::scenes().gotoScene(next);
}

Room* currentRoom() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<Room*>(engine::scenes().current());
}

// ---- Room ---------------------------------------------------------------------------------------------

Room::Room() : hotspots(std::make_shared<util::HotspotList>()) {}

Room::~Room() {
    // A room that was never destroyed (the engine shutting down) lets go of the shared pieces.
    if (!created_ || isDestroyed() || !engine::Engine::exists()) return;
    if (frameListener_) engine::eng().removeFrameListener(frameListener_);
    if (auto t = tapTarget_.lock()) t->removeTapListener(tapListener_);
}

double Room::heroX() const { return engine::centerX(); }

std::vector<engine::DisplayObjectPtr> Room::walkers() const {
    if (!hero) return {};
    return {hero};
}

engine::GroupPtr Room::newLayer() {
    auto g = engine::newGroup(view().get());
    layers_.push_back(g);
    return g;
}

void Room::create(const engine::SceneEvent&) {
    created_ = true;
    back_ = newLayer();
    back_->name = "roomBack";
    front_ = newLayer();
    front_->name = "roomFront";

    // The floor's step sound first, so that the resume point's write stores it too.
    if (const std::string ws = walkingSound(); !ws.empty()) util::setWalkingSound(ws);
    // 1.
    prev = util::getLastScene().value_or("");
    // 2.
    switch (resumePoint()) {
        case ResumePoint::Record:
            util::setLastScene(sceneName());
            break;
        case ResumePoint::SceneOnly:
            util::currScene = sceneName();
            break;
        case ResumePoint::Episode:
            util::setLastSceneExtra(episodeCode(), sceneName());
            break;
    }
    // 3. and 4.
    buildSet();
    addHotspots();
    // 5.
    alert = util::getAlert(front_);
    // 6.
    hero = createHero();
    if (hero) {
        front_->insert(hero);
        if (bg) util::SetItemYToBottom(hero.get(), bg.get(), heroFloorOffset());
        hero->x = heroX();
    }
    addCompanions();
    // 7.
    inventario::setSceneItems(hotspots);
    // 8.
    storyboard::init();
    storyboard::clean();
    if (auto tap = storyboard::tastoMsg()) {
        tapListener_ = tap->addTapListener([this](const engine::TapEvent&) {
            onTap();
            return true;
        });
        tapTarget_ = tap;
    }
    // 9.
    enter();
    // 10.
    if (!leaving_) music();
    // 11.
    if (!isDestroyed() && !leaving_) frameListener_ = engine::eng().addFrameListener([this] { onFrame(); });
}

void Room::enter() {
    for (const Entrance& e : entrances()) {
        if (e.from != prev || !hero) continue;
        personaggi::makeComingFrom(e.side, hero, bg, [this] { arrived(); }, e.offset, e.fade, e.timeMs);
        return;
    }
    if (hero) hero->x = heroX();
    arrived();
}

void Room::arrived() {
    if (isDestroyed() || leaving_) return;
    if (const int first = firstLine(); first > 0)
        startRun(first);
    else
        startWalking();
}

void Room::music() {
    if (const std::string t = theme(); !t.empty()) util::setTheme(t);
    if (const Ambience a = ambience(); !a.name.empty()) playAmbient(a.name, a.volume);
}

void Room::searchFocus() {
    if (alert && hero) util::searchItems(*hotspots, alert, hero, storyboard::focusFields());
}

void Room::onFrame() {
    if (isDestroyed() || gameOver_) return;
    searchFocus();
    everyFrame();
}

void Room::onTap() {
    if (!storyboard::tapEnabled()) return;
    if (personaggiConversation::showing() || personaggiConversation::isPerformingNow()) return;
    if (cursor > 0) {
        if (!runCue()) sayNext();
        return;
    }
    commentDismissed();
}

void Room::commentDismissed() {
    storyboard::setNarration(false);
    storyboard::clean();
    cursor = 0;
    storyboard::executeAction();
}

void Room::sayNext() {
    const int id = cursor;
    onLine(id);
    storyboard::chat(id);
    ++cursor;
}

void Room::startRun(int id) {
    storyboard::setNarration(true);
    cursor = id;
    sayNext();
}

void Room::endRun() {
    storyboard::clean();
    cursor = 0;
    startWalking();
}

void Room::on(int id, std::function<void()> cue) { cues_[id] = std::move(cue); }

void Room::endRunAt(int id) {
    on(id, [this] { endRun(); });
}

bool Room::runCue() {
    auto it = cues_.find(cursor);
    if (it == cues_.end()) return false;
    std::function<void()> cue = it->second;  // the cue may register others
    cue();
    return true;
}

void Room::startWalking() {
    if (isDestroyed()) return;
    if (!walkerList_) walkerList_ = std::make_shared<walker::WalkerList>();
    *walkerList_ = walkers();
    walker::createWalk(walkerList_);
    storyboard::setNarration(false);
    storyboard::enableAlertButton();
    inventario::enableButton();
}

util::HotspotPtr Room::examine(const engine::DisplayObjectPtr& obj, int index, std::function<void(util::Hotspot&)> action) {
    return util::addDetectableItem(*hotspots, obj, index, std::move(action));
}

util::HotspotPtr Room::examine(util::HotspotPtr h, int index, std::function<void(util::Hotspot&)> action) {
    return util::addDetectableItem(*hotspots, std::move(h), index, std::move(action));
}

util::HotspotPtr Room::takeable(const engine::DisplayObjectPtr& obj, const util::InventarioItem& item, int index,
                                int removeAfterTaken) {
    util::HotspotPtr h = util::addDetectableItem(*hotspots, obj, index, inventario::takeItem);
    h->inventarioObj = item;
    h->removeAfterTaken = removeAfterTaken;
    return h;
}

util::HotspotPtr Room::exitAt(double x, std::function<void()> fn) {
    return util::addDetectableItem(*hotspots, util::makeHotspot(x), std::nullopt, {},
                                   [fn = std::move(fn)](util::Hotspot&) {
                                       if (fn) fn();
                                   });
}

util::HotspotPtr Room::exitTo(double x, const std::string& scene, bool doorSound) {
    return exitAt(x, [this, scene, doorSound] {
        if (leaving_) return;
        if (doorSound) util::playOldDoor();
        leaveTo(scene);
    });
}

util::HotspotPtr Room::addHotspot(util::HotspotPtr h) {
    if (h) hotspots->push_back(h);
    return h;
}

bool Room::isTaken(const std::string& itemName) {
    const nlohmann::json v = util::getVar(itemName + "Taken");
    return v.is_boolean() ? v.get<bool>() : (v.is_number() ? v.get<double>() != 0 : false);
}

void Room::leaveTo(const std::string& scene) {
    if (leaving_ || isDestroyed() || !engine::Engine::exists()) return;
    leaving_ = true;
    leaveScene(sceneName(), scene);
}

void Room::fadeOutTo(const std::string& scene, double ms) {
    if (leaving_ || isDestroyed()) return;
    if (fadingTo_) return;
    fadingTo_ = true;
    util::fadeOut(front_, ms, util::Area(bg), [this, scene] {
        if (!isDestroyed()) leaveTo(scene);
    });
}

std::shared_ptr<engine::TextObject> Room::makeGameOverCard() {
    if (!gameOverCard_) gameOverCard_ = util::createGameOver(front_);
    return gameOverCard_;
}

void Room::gameOverAndRestart() {
    if (gameOver_ || leaving_ || isDestroyed()) return;
    gameOver_ = true;
    if (auto card = makeGameOverCard()) {
        card->alpha = 1;
        card->toFront();
    }
    util::addGameOver();
    timer(3000, [this] {
        restarting_ = true;
        fields["restarting"] = true;
        leaveTo(sceneName());
    });
}

engine::TimerHandle Room::timer(double ms, std::function<void()> fn, int iterations) {
    engine::TimerHandle t = util::makeTimer(ms, std::move(fn), iterations);
    if (t) timers_.push_back(t);
    return t;
}

engine::TimerHandle Room::plainTimer(double ms, std::function<void()> fn, int iterations) {
    if (!engine::Engine::exists()) return nullptr;
    engine::TimerHandle t = engine::timers().performWithDelay(ms, [fn = std::move(fn)](const engine::TimerEvent&) {
        if (fn) fn();
    }, iterations);
    plainTimers_.push_back(t);
    return t;
}

void Room::setStepSound(bool on) {
    walker::setSoundOn(on);
    stepSoundChanged_ = true;
}

void Room::turnArrows() {
    walker::setArrowOrientation(true);
    arrowsTurned_ = true;
}

void Room::playAmbient(const std::string& name, std::optional<double> volume) {
    util::playAmbient(name, -1, volume);
    ambientStarted_ = true;
}

void Room::destroy(const engine::SceneEvent&) {
    teardown();
    // 1.
    if (ambientStarted_) util::stopAmbient();
    if (engine::Engine::exists()) {
        for (auto& t : plainTimers_) engine::timers().cancel(t);
        for (auto& t : timers_) engine::timers().cancel(t);
    }
    plainTimers_.clear();
    timers_.clear();
    // 2.
    if (frameListener_ && engine::Engine::exists()) engine::eng().removeFrameListener(frameListener_);
    frameListener_ = 0;
    if (auto t = tapTarget_.lock()) t->removeTapListener(tapListener_);
    tapTarget_.reset();
    tapListener_ = 0;
    // 3.
    util::destroyFader();
    util::stopAnimals();
    if (gameOverCard_) util::stopBlinkingObj();
    // 4.
    storyboard::destroyAlertButton();
    walker::destroywalker();
    inventario::destroy();
    // 5.
    personaggi::CleanpersonaggiAttivi();
    // 6.
    personaggiConversation::hide();
    // 7.
    for (auto& g : layers_)
        if (g) g->removeSelf();
    layers_.clear();
    if (stepSoundChanged_) walker::setSoundOn(true);
    if (arrowsTurned_ && !restarting_) walker::setArrowOrientation(false);
}

// ---- The older form -----------------------------------------------------------------------------------

void OlderFormRoom::searchFocus() {
    if (!alert || !hero) return;
    util::HotspotPtr found;
    if (storyboard::alertEnabled) {
        for (const auto& h : *hotspots) {
            if (!h) continue;
            std::optional<double> x = h->x();
            if (x && std::abs(*x - hero->x) < 10) {
                found = h;
                break;
            }
        }
    }
    storyboard::focusedItem = found;
    if (found) {
        alert->x = hero->x;
        alert->y = hero->y - 35;
        alert->alpha = 1;
        alert->toFront();
    } else {
        alert->alpha = 0;
        alert->toBack();
    }
}

void OlderFormRoom::startWalking() {
    if (isDestroyed()) return;
    storyboard::clean();
    walker::createWalk({hero});
    storyboard::setNarration(false);
    storyboard::enableAlertButton();
}

void OlderFormRoom::narrationTap() {
    if (runCue()) return;
    if (cursor <= 0)
        endRun();
    else
        sayNext();
}

void OlderFormRoom::onTap() {
    if (!storyboard::tapEnabled()) return;
    if (personaggiConversation::isPerformingNow()) return;
    if (!storyboard::narrationOn) {
        storyboard::clean();
        return;
    }
    narrationTap();
    if (isDestroyed() || isLeaving()) return;
    util::HotspotPtr focused = storyboard::focusedItem;
    if (storyboard::pickit && focused && focused->action) focused->action(*focused);
}

// ---- Cutscenes --------------------------------------------------------------------------------------

void Cutscene::enter() {
    if (hero) hero->x = heroX();
    if (const int first = firstLine(); first > 0) startRun(first);
}

void Cutscene::onTap() {
    if (!storyboard::tapEnabled()) return;
    if (personaggiConversation::showing() || personaggiConversation::isPerformingNow()) return;
    if (cursor > 0) {
        if (runCue()) return;
        if (cursor >= lastCursor())
            finish();
        else
            sayNext();
        return;
    }
    commentDismissed();
}

void Cutscene::finish() {
    storyboard::setNarration(false);
    storyboard::clean();
    leaveTo(nextScene());
}

// ---- Title cards --------------------------------------------------------------------------------------

void TitleCard::create(const engine::SceneEvent&) {
    group = engine::newGroup(view().get());
    group->name = "titleCard";
    buildCard(group);
    util::getChapterTitle(conversation::getStory(titleId()), group);
    if (leaveTimerAtOnce()) startLeaveTimer();
    util::setPlayedFrom(chapter());
    util::setLastScene(sceneName());
    util::unlockedChapter(sceneName());
    util::setTheme(theme());
}

void TitleCard::startLeaveTimer(double ms) {
    if (leaveTimer_) return;
    leaveTimer_ = util::makeTimer(ms, [this] {
        if (leaving_ || isDestroyed()) return;
        leaving_ = true;
        leaveScene(sceneName(), firstScene());
    });
}

void TitleCard::destroy(const engine::SceneEvent&) {
    if (leaveTimer_ && engine::Engine::exists()) engine::timers().cancel(leaveTimer_);
    if (group) group->removeSelf();
}

}  // namespace play
