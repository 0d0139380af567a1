// The room template, its older form, cutscenes, mini-games and title cards.
#include "play/room.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/filter.h"
#include "play/conversation_menu.h"
#include "play/exiter.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/achievements.h"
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

// The one way from scene to scene for rooms, cutscenes and title cards. Callers set their own
// leaving flag first and touch no member afterwards, because the scene named by from is removed
// inside this call. Null data leaves the scene parameters at their defaults.
void leaveScene(const std::string& from, const std::string& to, nlohmann::json data) {
    if (!engine::Engine::exists()) return;
    if (!engine::scenes().isRegistered(to)) {
        // A way out into a part of the story that is not in this build: rather than leave the player
        // on no scene at all, back to the menu as the exit button does. The room stays the resume
        // point, so Continue comes back to it.
        engine::log("Room: the scene \"" + to + "\" is not in this build; back to the menu");
        exiter::exitPlease();
        return;
    }
    const std::string next = to;  // from may name the caller, which goes now
    engine::scenes().removeScene(from);
    engine::SceneParams params;
    if (!data.is_null()) params.data = std::move(data);
    engine::scenes().gotoScene(next, std::move(params));
}

void playSequence(const std::shared_ptr<engine::SpriteObject>& s, const std::string& name) {
    if (!s) return;
    s->setSequence(name);
    s->play();
}

Room* currentRoom() { return currentRoomAs<Room>(); }

// ---- Room ---------------------------------------------------------------------------------------------

Room::Room() : hotspots(std::make_shared<util::HotspotList>()) {}

// The frame, tap and before-line callbacks all capture this, so they must not outlive the room. A
// room that was never created has registered none of them, and a destroyed one has already given
// them back in destroy.
Room::~Room() {
    // A room that was never destroyed (the engine shutting down) lets go of the shared pieces.
    if (!created_ || isDestroyed() || !engine::Engine::exists()) return;
    if (frameListener_) engine::eng().removeFrameListener(frameListener_);
    if (auto t = tapTarget_.lock()) t->removeTapListener(tapListener_);
    storyboard::setBeforeLineHook(nullptr);
}

double Room::heroX() const { return engine::centerX(); }

std::vector<engine::DisplayObjectPtr> Room::walkers() const {
    if (!hero) return {};
    return {hero};
}

// Layers are recorded in creation order so that destroy can remove them. create makes back_ before
// front_, which puts the hero and the alert in front of the set.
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
        // prev has been read before this switch moves the resume point on to the present room;
        // enter needs the scene the player came from to choose an entrance.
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
    // The set comes first because hotspots are built on its objects, and script follows so that
    // its cues are in place before enter can show a first line.
    addHotspots();
    script();
    // 5.
    alert = util::getAlert(front_);
    // 6.
    hero = createHero();
    // A room may have no hero. Here he gets his height from the floor of bg and a provisional x;
    // enter then either keeps heroX or replaces it with an entrance walk.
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
    // The hook and the tap listener are set before enter, since enter may start a run at once and
    // its first line can already have a before callback.
    storyboard::setBeforeLineHook([this](int id) { runBefore(id); });
    if (auto tap = storyboard::tastoMsg()) {
        tapListener_ = tap->addTapListener([this](const engine::TapEvent&) {
            onTap();
            return true;
        });
        // Held weakly: the dialogue button belongs to the storyboard, and the room only needs it
        // again to take its listener off, if it still exists.
        tapTarget_ = tap;
    }
    // 9.
    enter();
    // 10.
    if (!leaving_) music();
    // 11.
    if (!isDestroyed() && !leaving_) frameListener_ = engine::eng().addFrameListener([this] { onFrame(); });
}

// The first entrance whose from equals prev wins, so the order of the list matters when a scene
// appears twice. With an entrance, arrived waits for the end of the walk; with no match or no hero
// it runs immediately.
void Room::enter() {
    for (const Entrance& e : entrances()) {
        if (e.from != prev || !hero) continue;
        personaggi::makeComingFrom(e.side, hero, bg, [this] { arrived(); }, e.offset, e.fade, e.timeMs);
        return;
    }
    if (hero) hero->x = heroX();
    arrived();
}

// The end of the entrance walk may come after the room has begun to leave, hence the test. A first
// line of 0 or less means there is no opening run and the player gets control directly.
void Room::arrived() {
    if (isDestroyed() || leaving_) return;
    if (const int first = firstLine(); first > 0)
        startRun(first);
    else
        startWalking();
}

// An empty theme or ambience name makes no call at all, so what is already playing is left as it
// is.
void Room::music() {
    if (const std::string t = theme(); !t.empty()) util::setTheme(t);
    if (const Ambience a = ambience(); !a.name.empty()) playAmbient(a.name, a.volume);
}

void Room::searchFocus() {
    if (alert && hero) util::searchItems(*hotspots, alert, hero, storyboard::focusFields());
}

// A game over stops both the focus search and everyFrame, while the card stays up until the
// restart.
void Room::onFrame() {
    if (isDestroyed() || gameOver_) return;
    searchFocus();
    everyFrame();
}

// ---- The tap on the dialogue ----------------------------------------------------------------------------

void Room::onTap() {
    // The gates go from general to particular: no line to tap, a conversation menu in charge, taps
    // held by the room, then the one-shot nextTap_. Only a tap that passes them all reaches the
    // room's tap rules.
    if (!storyboard::tapEnabled()) return;
    if (personaggiConversation::showing() || personaggiConversation::isPerformingNow()) return;
    if (tapsHeld_) return;
    if (nextTap_) {
        // Moved out and cleared before the call, so that the callback can set a new nextTap_
        // without it being wiped. Returning true uses the tap up; false lets it go on to the
        // ordinary rules.
        auto fn = std::move(nextTap_);
        nextTap_ = nullptr;
        if (fn() || isDestroyed() || leaving_) return;
    }
    const TapRules rules = tapRules();
    // With narration off, Ignore and Clear both end the tap here, so the rules.then step below is
    // not reached. Any other value of quiet falls through.
    if (!storyboard::narrationOn) {
        if (rules.quiet == TapRules::Quiet::Ignore) return;
        if (rules.quiet == TapRules::Quiet::Clear) {
            storyboard::clean();
            return;
        }
    }
    // During a run cursor is the line to show next, one past the line on the board; 0 means no
    // run, just a single comment. A cue registered for this point replaces the next line instead
    // of preceding it.
    if (cursor > 0) {
        if (!runCue()) {
            sayNext();
            if (rules.lineSound && storyboard::pickit) {
                if (util::HotspotPtr f = focused(); f && f->makeSound) f->makeSound();
            }
        }
    } else {
        switch (rules.comment) {
            case TapRules::Comment::Act: dismissLine(); break;
            case TapRules::Comment::Clear: storyboard::clean(); break;
            case TapRules::Comment::Walk: endRun(); break;
        }
    }
    // A cue, a line or an action may have left the room or begun to hold taps, and then no
    // follow-up action may run.
    if (isDestroyed() || leaving_ || tapsHeld_) return;
    switch (rules.then) {
        case TapRules::Then::Nothing: break;
        case TapRules::Then::PendingAction: storyboard::executeAction(); break;
        case TapRules::Then::FocusedAction:
            if (util::HotspotPtr f = focused(); storyboard::pickit && f && f->action) {
                auto action = f->action;  // the action may replace itself
                action(*f);
            }
            break;
    }
}

// The cue is not erased, so it runs again whenever the cursor comes back to the same value. True
// tells onTap that the cue has taken the place of sayNext.
bool Room::runCue() {
    auto it = cues_.find(cursor);
    if (it == cues_.end()) return false;
    std::function<void()> cue = it->second;  // the cue may register others
    cue();
    return true;
}

// ---- Lines ----------------------------------------------------------------------------------------------

void Room::say(int id, const std::vector<std::string>& args) { storyboard::chat(id, args); }

void Room::sayNext() {
    const int id = cursor;
    storyboard::chat(id);
    ++cursor;
}

void Room::runBefore(int id) {
    auto it = beforeLine_.find(id);
    if (it == beforeLine_.end()) return;
    std::function<void()> fn = it->second;  // the cue may register others
    fn();
}

void Room::startRun(int id) {
    storyboard::setNarration(true);
    cursor = id;
    sayNext();
}

// Unlike pauseRun this forgets the position. Narration is turned off inside startWalking, which
// also gives the controls back.
void Room::endRun() {
    storyboard::clean();
    cursor = 0;
    startWalking();
}

// The state is reset before executeAction, because the action may start a run of its own; clearing
// cursor afterwards would lose that run's place.
void Room::dismissLine() {
    storyboard::setNarration(false);
    storyboard::clean();
    cursor = 0;
    storyboard::executeAction();
}

void Room::pauseRun() {
    storyboard::clean();
    storyboard::setNarration(false);
}

void Room::clearBoard() { storyboard::clean(); }

void Room::narration(bool on) { storyboard::setNarration(on); }

void Room::actionButton(bool on) {
    if (on)
        storyboard::enableAlertButton();
    else
        storyboard::disableAlertButton();
}

util::HotspotPtr Room::focused() const { return storyboard::focusedItem; }

int Room::lineShown() { return storyboard::currentId(); }

bool Room::lineOnBoard() { return storyboard::tapEnabled(); }

void Room::after(int line, std::function<void()> cue) { cues_[line + 1] = std::move(cue); }

// Keyed by the line itself, unlike after, since the hook passes the id about to be shown. One
// callback per line; the last registered stays.
void Room::before(int line, std::function<void()> fn) { beforeLine_[line] = std::move(fn); }

void Room::endRunAfter(int line) {
    after(line, [this] { endRun(); });
}

void Room::jumpAfter(int line, int to) {
    after(line, [this, to] {
        cursor = to;
        sayNext();
    });
}

void Room::pauseAfter(int line) {
    after(line, [this] { pauseRun(); });
}

// The same list object is refilled on each call, so holders of the shared pointer see the new
// contents. walkers is asked again each time, which lets a room change who walks between two runs.
void Room::startWalking() {
    if (isDestroyed()) return;
    if (!walkerList_) walkerList_ = std::make_shared<walker::WalkerList>();
    *walkerList_ = walkers();
    walker::createWalk(walkerList_);
    storyboard::setNarration(false);
    storyboard::enableAlertButton();
    inventario::enableButton();
}

// ---- Pieces -----------------------------------------------------------------------------------------------

std::shared_ptr<engine::ImageObject> Room::image(const std::string& path, double x, double y,
                                                 const engine::GroupPtr& group) {
    return util::createNewImage(path, x, y, group ? group : back_);
}

// The y of 0 is only a placeholder; the real one is worked out from bg and dy, so bg has to be
// made before any standing piece.
std::shared_ptr<engine::ImageObject> Room::standing(const std::string& path, double x, double dy,
                                                    const engine::GroupPtr& group) {
    auto img = image(path, x, 0, group);
    util::SetItemYToBottom(img.get(), bg.get(), dy);
    return img;
}

std::shared_ptr<engine::SpriteObject> Room::sprite(const std::string& path, std::vector<engine::Sequence> sequences,
                                                   double x, double y, const engine::GroupPtr& group) {
    auto s = engine::newSprite((group ? group : back_).get(), path, std::move(sequences));
    s->x = x;
    s->y = y;
    return s;
}

engine::TransitionHandle Room::tween(const std::shared_ptr<engine::Tweenable>& target, engine::TweenProps props,
                                     double ms, std::function<void()> onDone, engine::easing::Fn easing) {
    engine::TweenOptions o;
    o.time = ms;
    o.onComplete = std::move(onDone);
    // An empty easing keeps the default of TweenOptions instead of overwriting it with nothing.
    if (easing) o.easing = easing;
    return tween(target, std::move(props), std::move(o));
}

// Moves started here are remembered so that destroy can cancel them before their completion
// callbacks reach a room that is gone. Returns null for a missing target or a destroyed room, so
// callers must allow for that.
engine::TransitionHandle Room::tween(const std::shared_ptr<engine::Tweenable>& target, engine::TweenProps props,
                                     engine::TweenOptions options) {
    if (!target || isDestroyed()) return nullptr;
    // Forget the finished ones now and then, so a long visit keeps a short list.
    std::erase_if(tweens_, [](const std::weak_ptr<engine::Transition>& t) { return t.expired(); });
    engine::TransitionHandle t = engine::transitions().to(target, std::move(props), std::move(options));
    // Only a weak reference is kept: the list does not prolong the life of a finished move, and
    // the sweep above recognises such a move by its expired entry.
    if (t) tweens_.push_back(t);
    return t;
}

// ---- Hotspots ---------------------------------------------------------------------------------------------

util::HotspotPtr Room::examine(const engine::DisplayObjectPtr& obj, int index, std::function<void(util::Hotspot&)> action) {
    return util::addDetectableItem(*hotspots, obj, index, std::move(action));
}

util::HotspotPtr Room::examine(util::HotspotPtr h, int index, std::function<void(util::Hotspot&)> action) {
    return util::addDetectableItem(*hotspots, std::move(h), index, std::move(action));
}

// Taking is the hotspot's ordinary action; the item's record travels in the hotspot itself, where
// takeItem receives it along with removeAfterTaken.
util::HotspotPtr Room::takeable(const engine::DisplayObjectPtr& obj, const Item& item, int index, int removeAfterTaken) {
    util::HotspotPtr h = util::addDetectableItem(*hotspots, obj, index, inventario::takeItem);
    h->inventarioObj = item.record();
    h->removeAfterTaken = removeAfterTaken;
    return h;
}

util::HotspotPtr Room::actAt(const engine::DisplayObjectPtr& obj, std::function<void()> fn) {
    return util::addDetectableItem(*hotspots, obj, std::nullopt, {}, [fn = std::move(fn)](util::Hotspot&) {
        if (fn) fn();
    });
}

// The hotspot has a position but no display object, so a way out needs nothing drawn at x.
util::HotspotPtr Room::exitAt(double x, std::function<void()> fn) {
    return util::addDetectableItem(*hotspots, util::makeHotspot(x), std::nullopt, {},
                                   [fn = std::move(fn)](util::Hotspot&) {
                                       if (fn) fn();
                                   });
}

util::HotspotPtr Room::exitTo(double x, SceneId scene, bool doorSound) {
    return exitAt(x, [this, scene, doorSound] {
        // leaveTo makes the same test, but only after the door sound; testing here keeps a
        // repeated press from playing it again.
        if (leaving_) return;
        if (doorSound) util::playOldDoor();
        leaveTo(scene);
    });
}

util::HotspotPtr Room::addHotspot(util::HotspotPtr h) {
    if (h) hotspots->push_back(h);
    return h;
}

// Goes through the inventory module, which create gave this same shared list, instead of erasing
// the entry here.
void Room::removeHotspot(const util::HotspotPtr& h, bool keep) {
    if (h) inventario::removeSceneItem(h, keep);
}

// ---- Leaving ----------------------------------------------------------------------------------------------

void Room::leaveTo(SceneId scene, nlohmann::json data) {
    // leaving_ is a latch that nothing in the room clears, so the first departure wins and later
    // ones do nothing. It is set before leaveScene because that call takes the room down.
    if (leaving_ || isDestroyed() || !engine::Engine::exists()) return;
    leaving_ = true;
    leaveScene(sceneName(), scene.str(), std::move(data));
}

void Room::fadeOutTo(SceneId scene, double ms, nlohmann::json data) {
    if (leaving_ || isDestroyed()) return;
    // leaving_ stays false during the fade, so the room goes on running and another leaveTo can
    // still overtake it; the leaveTo at the end of the fade then does nothing. This separate flag
    // only prevents a second fade.
    if (fadingTo_) return;
    fadingTo_ = true;
    util::fadeOut(front_, ms, util::Area(bg), [this, scene, data] {
        if (!isDestroyed()) leaveTo(scene, data);
    });
}

void Room::endEpisode(int achievement) {
    if (leaving_ || isDestroyed()) return;
    leaveTo(kMainMenu, {{"goToExtra", true}});
    // The room may be gone by now, so this uses the parameter and free functions only. An
    // achievement of 0 or less unlocks nothing.
    if (achievement > 0) achievements::unlock(achievements::keyAt(achievement));
}

// Empty when the scene got no data object, when the key is absent, or when its value is not a
// text: a number such as 3 is not converted.
std::optional<std::string> Room::textParam(const std::string& name) const {
    const auto& data = params().data;
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(name);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Made on first demand and then reused. destroy takes an existing card as the sign that a blinking
// object has to be stopped.
std::shared_ptr<engine::TextObject> Room::makeGameOverCard() {
    if (!gameOverCard_) gameOverCard_ = util::createGameOver(front_);
    return gameOverCard_;
}

void Room::restart() {
    if (leaving_ || isDestroyed() || !engine::Engine::exists()) return;
    // Both marks are set before leaveScene, since destroy runs on the way out and reads
    // restarting_ to decide whether the arrows stay turned.
    restarting_ = true;
    fields["restarting"] = true;
    leaving_ = true;
    leaveScene(sceneName(), sceneName());
}

void Room::gameOverAndRestart() {
    if (gameOver_ || leaving_ || isDestroyed()) return;
    // Set at once, so that several causes of defeat in the same moment give one card and one
    // restart.
    gameOver_ = true;
    if (auto card = makeGameOverCard()) {
        card->alpha = 1;
        card->toFront();
    }
    util::addGameOver();
    // A room timer, so leaving by another way within the three seconds cancels the restart.
    timer(3000, [this] { restart(); });
}

engine::TimerHandle Room::timer(double ms, std::function<void()> fn, int iterations) {
    // makeTimer may give no timer, for instance during the return to the menu; then nothing is
    // recorded and the caller gets null.
    engine::TimerHandle t = util::makeTimer(ms, std::move(fn), iterations);
    if (t) timers_.push_back(t);
    return t;
}

// Goes straight to the engine's timers rather than through util::makeTimer, but is recorded in the
// same way, so destroy cancels it too.
engine::TimerHandle Room::plainTimer(double ms, std::function<void()> fn, int iterations) {
    if (!engine::Engine::exists()) return nullptr;
    engine::TimerHandle t = engine::timers().performWithDelay(ms, [fn = std::move(fn)](const engine::TimerEvent&) {
        if (fn) fn();
    }, iterations);
    plainTimers_.push_back(t);
    return t;
}

// The step sound setting belongs to the walking controls and outlives the room; the flag makes
// destroy turn it on again.
void Room::setStepSound(bool on) {
    walker::setSoundOn(on);
    stepSoundChanged_ = true;
}

// The turned arrows are undone in destroy, except on a restart, where the same room follows.
void Room::turnArrows() {
    walker::setArrowOrientation(true);
    arrowsTurned_ = true;
}

void Room::playAmbient(const std::string& name, std::optional<double> volume) {
    util::playAmbient(name, -1, volume);
    // Without this flag destroy leaves the ambient sound alone, so a room that started none does
    // not cut off one that is already playing.
    ambientStarted_ = true;
}

void Room::destroy(const engine::SceneEvent&) {
    // The derived class cleans up first, while the layers, timers and listeners it may refer to
    // still exist.
    teardown();
    // 1.
    if (ambientStarted_) util::stopAmbient();
    if (engine::Engine::exists()) {
        // Moves and timers are cancelled before anything is taken apart, because their callbacks
        // capture the room and use the pieces removed further down.
        for (auto& w : tweens_)
            if (auto t = w.lock()) engine::transitions().cancel(t);
        for (auto& t : plainTimers_) engine::timers().cancel(t);
        for (auto& t : timers_) engine::timers().cancel(t);
    }
    tweens_.clear();
    plainTimers_.clear();
    timers_.clear();
    nextTap_ = nullptr;
    // 2.
    if (frameListener_ && engine::Engine::exists()) engine::eng().removeFrameListener(frameListener_);
    frameListener_ = 0;
    if (auto t = tapTarget_.lock()) t->removeTapListener(tapListener_);
    tapTarget_.reset();
    tapListener_ = 0;
    storyboard::setBeforeLineHook(nullptr);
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
    // A restart keeps the arrows turned for the new instance of the room; any other departure puts
    // them back.
    if (arrowsTurned_ && !restarting_) walker::setArrowOrientation(false);
}

// ---- The older form -----------------------------------------------------------------------------------

TapRules OlderFormRoom::tapRules() const {
    TapRules r;
    r.quiet = TapRules::Quiet::Clear;
    r.comment = TapRules::Comment::Walk;
    r.then = TapRules::Then::FocusedAction;
    return r;
}

// Simpler than the base search: the first hotspot in the list within reach is taken, not the
// nearest, so list order decides between neighbours. While alertEnabled is false nothing is found,
// which also clears the focus and hides the alert.
void OlderFormRoom::searchFocus() {
    if (!alert || !hero) return;
    util::HotspotPtr found;
    if (storyboard::alertEnabled) {
        for (const auto& h : *hotspots) {
            if (!h) continue;
            std::optional<double> x = h->x();
            // The distance is horizontal only and the limit is exclusive: with the hero at 200, a
            // hotspot at 209 is found and one at 210 is not. A hotspot without an x is passed
            // over.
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

// Differs from the base in three ways: it clears the board itself, only the hero walks whatever
// walkers returns, and the inventory button is not enabled.
void OlderFormRoom::startWalking() {
    if (isDestroyed()) return;
    storyboard::clean();
    walker::createWalk({hero});
    storyboard::setNarration(false);
    storyboard::enableAlertButton();
}

// ---- Cutscenes --------------------------------------------------------------------------------------

void Cutscene::enter() {
    // Registered before the run starts, so it also works when the first line is the last:
    // startRun(5) leaves cursor at 6, exactly where after(5) put the cue. Entrances are not
    // consulted, and the player is not given control.
    after(lastLine(), [this] { finish(); });
    if (hero) hero->x = heroX();
    if (const int first = firstLine(); first > 0) startRun(first);
}

void Cutscene::finish() {
    storyboard::setNarration(false);
    storyboard::clean();
    leaveTo(nextScene());
}

// ---- Mini-games -------------------------------------------------------------------------------------

TapRules MiniGame::tapRules() const {
    // A tap only closes the line on the board; unlike in the older rooms it neither starts the
    // walking controls nor fires the focused hotspot.
    TapRules r;
    r.quiet = TapRules::Quiet::Clear;
    r.comment = TapRules::Comment::Clear;
    return r;
}

// The listener is noted with its object so that teardown can take it off objects that outlive the
// game. 0 means there was no object and nothing was attached.
int MiniGame::listenTouch(const std::shared_ptr<engine::DisplayObject>& obj,
                          std::function<bool(const engine::TouchEvent&)> fn) {
    if (!obj) return 0;
    const int id = obj->addTouchListener(std::move(fn));
    touches_.emplace_back(obj, id);
    return id;
}

void MiniGame::setCanWalk(bool on) {
    // Only the first call saves the old value. If walking was allowed and the game sets false,
    // true, false, the saved value remains true. blockAction and setBandAlpha work the same way.
    if (!canWalkWas_) canWalkWas_ = walker::canWalk;
    walker::canWalk = on;
}

void MiniGame::blockAction(bool blocked) {
    if (!alertBlockedWas_) alertBlockedWas_ = storyboard::alertBlocked;
    storyboard::alertBlocked = blocked;
}

void MiniGame::setBandAlpha(double alpha) {
    if (!bandAlphaWas_) bandAlphaWas_ = storyboard::buttonsBgAlpha;
    storyboard::buttonsBgAlpha = alpha;
}

void MiniGame::teardown() {
    // The game's own ending comes before the restores, so any gate it changes here is still put
    // back to its value from before the game.
    endGame();
    for (auto& [obj, id] : touches_)
        if (auto o = obj.lock()) o->removeTouchListener(id);
    touches_.clear();
    if (canWalkWas_) walker::canWalk = *canWalkWas_;
    if (alertBlockedWas_) storyboard::alertBlocked = *alertBlockedWas_;
    if (bandAlphaWas_) storyboard::buttonsBgAlpha = *bandAlphaWas_;
    // With the saved values forgotten, a second teardown would restore nothing over settings made
    // since.
    canWalkWas_.reset();
    alertBlockedWas_.reset();
    bandAlphaWas_.reset();
}

// ---- Title cards --------------------------------------------------------------------------------------

bool TitleCard::firstSceneBuilt() const {
    return engine::Engine::exists() && engine::scenes().isRegistered(firstScene().str());
}

void TitleCard::create(const engine::SceneEvent&) {
    group = engine::newGroup(view().get());
    group->name = "titleCard";
    buildCard(group);
    util::getChapterTitle(conversation::getStory(titleId()), group);
    // Cards that answer false have to call startLeaveTimer themselves, or nothing here moves them
    // on to the chapter.
    if (leaveTimerAtOnce()) startLeaveTimer();
    util::setPlayedFrom(chapter());
    util::setLastScene(sceneName());
    util::unlockedChapter(sceneName());
    util::setTheme(theme());
}

void TitleCard::startLeaveTimer(double ms) {
    // Only the first successful call counts: a later one with another delay changes nothing, as
    // the handle is kept even after the timer has fired.
    if (leaveTimer_) return;
    leaveTimer_ = util::makeTimer(ms, [this] {
        if (leaving_ || isDestroyed()) return;
        if (!firstSceneBuilt()) {
            // The chapter is not in this build yet: instead of leaving the player on the card, it
            // takes him back to the menu as the exit button does, with one console line. The card
            // stays the resume point, so Continue shows it again and goes on once the chapter is there.
            leaving_ = true;
            engine::log("Title card: the first scene \"" + firstScene().str() + "\" of chapter " +
                        std::to_string(chapter()) + " is not in this build; back to the menu");
            exiter::exitPlease();
            return;
        }
        leaving_ = true;
        leaveScene(sceneName(), firstScene().str());
    });
}

std::shared_ptr<engine::Filter> TitleCard::sepia(const engine::DisplayObjectPtr& obj, double from, double to, double ms) {
    if (!obj) return nullptr;
    auto f = engine::makeFilter(engine::FilterKind::Sepia);
    f->setParam("intensity", from);
    obj->setFilter(f);
    // With ms of 0 or less the intensity stays at from and to is not used. Otherwise the move acts
    // on the filter, not on the object, so the object's own properties stay free for other moves.
    if (ms > 0) {
        engine::TweenOptions o;
        o.time = ms;
        engine::transitions().to(f, {{"intensity", to}}, o);
    }
    return f;
}

void TitleCard::destroy(const engine::SceneEvent&) {
    // The timer's callback captures the card, so it must not fire once the card is gone.
    if (leaveTimer_ && engine::Engine::exists()) engine::timers().cancel(leaveTimer_);
    if (group) group->removeSelf();
}

}  // namespace play
