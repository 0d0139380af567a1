// The room template: the steps every room, cutscene, mini-game and title card shares, so that a
// room's file holds only what makes it that room: its set, its hotspots, its entrances and its
// lines as cues. See play/ROOMS.md for a walk through writing one.
//
// A scene is made afresh on every visit (its constructor is the module body) and left in two
// steps: its own scene is removed (destroy runs, the object goes at the end of the frame), then the
// next scene is entered by name. Nothing of a room survives it but the saved game and the
// inventory.
//
// play::Room runs, in create (the floor's step sound first, when the room has one):
//   1. prev = the saved resume scene, read before anything is recorded;
//   2. the room records itself (setLastScene; or only currScene, or the episode record);
//   3. buildSet()            - the set in back() and front(); bg is the background;
//   4. addHotspots()         - the hotspot list, in the order that decides ties;
//      script()              - the room's cues (after, before, endRunAfter, jumpAfter, pauseAfter);
//   5. the alert icon in front();
//   6. createHero(), inserted in front() and stood on bg's floor (heroFloorOffset), at heroX();
//      then addCompanions();
//   7. the hotspot list becomes the inventory's sceneItems;
//   8. the dialogue box's init and clean, and the room's tap handler on tastoMsg;
//   9. enter(): the entrance by prev (entrances(): from the left, right or a door; any other prev:
//      the hero at heroX() at once), then firstLine() or the start-walking step;
//  10. music(): theme() and ambience();
//  11. the per-frame handler: the hotspot search, then everyFrame().
// and in destroy: teardown(); the ambience; the room's tweens, plain timers and registry timers;
// the per-frame and tap handlers; the fader and the animals; the action button, the walking
// controls and the inventory; the active characters; the choice menu; the room's groups (the step
// sound and the arrows back when the room changed them).
//
// The tap handler is the template's own (rooms never replace it): it reads a tap on the dialogue
// by the room's tapRules() and its cues. Nothing happens unless a line is on the board, while a
// choice menu shows or answers, or while the room holds its taps. With the cursor above 0 (a
// scripted run) the cue registered after the line on the board runs, else the next line is said;
// with the cursor at 0 or below (a hotspot's comment) the comment is dismissed and the hotspot's
// action runs. (The cursor is the next line to say, so a cue after line k waits at cursor k + 1.)
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/easing.h"
#include "engine/filter.h"
#include "engine/scene.h"
#include "engine/sheets.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "play/kit.h"
#include "play/personaggi.h"
#include "play/walker.h"
#include "shell/hotspot.h"
#include "shell/scene_registry.h"

namespace play {

// Removes the scene from and goes to the scene to, in that order (for scenes that are not rooms),
// handing it data as its parameters ({"step": "Tony"}, {"goToExtra": true}).
void leaveScene(const std::string& from, const std::string& to, nlohmann::json data = nullptr);

// Plays a sequence of a sprite from its start (a name the sheet lacks keeps the current one).
void playSequence(const std::shared_ptr<engine::SpriteObject>& s, const std::string& name);

// How a room walks the hero in when the previous scene was from.
struct Entrance {
    Entrance() = default;
    // {from, side, offset, fade, timeMs}, the later ones optional.
    Entrance(std::string from_, std::string side_, double offset_ = 0, bool fade_ = true,
             std::optional<double> timeMs_ = std::nullopt)
        : from(std::move(from_)), side(std::move(side_)), offset(offset_), fade(fade_), timeMs(timeMs_) {}
    Entrance(SceneId from_, std::string side_, double offset_ = 0, bool fade_ = true,
             std::optional<double> timeMs_ = std::nullopt)
        : Entrance(from_.str(), std::move(side_), offset_, fade_, timeMs_) {}

    std::string from;              // the previous scene's name
    std::string side;              // "l" from the left edge, "r" from the right edge, "c" a door in the middle
    double offset = 0;             // x offset of the 50-unit walk
    bool fade = true;              // the room fades in from black over 500 ms
    std::optional<double> timeMs;  // 1500 when unset
};

// Where a room records itself as the resume point.
enum class ResumePoint {
    Record,     // setLastScene: Continue comes back here (almost every room)
    SceneOnly,  // only currScene (the labyrinth, the game's ending, most bonus episodes)
    Episode,    // setLastSceneExtra under episodeCode() (the prequel)
};

// How the room reads a tap on the dialogue. The defaults are the template's rule; rooms whose
// lines the story reads otherwise say so here, as data.
struct TapRules {
    // A tap while narration is off: read as usual, ignored, or it only clears the board.
    enum class Quiet { Proceed, Ignore, Clear };
    Quiet quiet = Quiet::Proceed;
    // Dismissing a hotspot's comment (the cursor at 0 or below):
    //   Act   - narration off, the board cleared, cursor 0, the hotspot's pending action;
    //   Clear - only the board cleared;
    //   Walk  - the board cleared, cursor 0 and the start-walking step (endRun).
    enum class Comment { Act, Clear, Walk };
    Comment comment = Comment::Act;
    // After the tap's step: nothing more; the action button's pending action (executeAction); or,
    // in the older rooms, the focused hotspot's action whenever the action button has acted once.
    enum class Then { Nothing, PendingAction, FocusedAction };
    Then then = Then::Nothing;
    // The older rooms: a line said in a run also plays the focused hotspot's sound.
    bool lineSound = false;
};

class Room : public engine::Scene {
public:
    static constexpr game::SceneKind sceneKind = game::SceneKind::Room;
    Room();
    ~Room() override;

    void create(const engine::SceneEvent&) final;
    void destroy(const engine::SceneEvent&) final;

    // What tests and the harness read.
    const std::string& previousScene() const { return prev; }
    int dialogueCursor() const { return cursor; }
    const util::HotspotListPtr& hotspotList() const { return hotspots; }
    const personaggi::CharacterPtr& heroObject() const { return hero; }
    const engine::DisplayObjectPtr& background() const { return bg; }
    bool isRestarting() const { return restarting_; }
    bool isLeaving() const { return leaving_; }
    bool isGameOver() const { return gameOver_; }
    bool tapsHeld() const { return tapsHeld_; }
    // The set behind and the group in front (the hero, the alert icon, props before him).
    const engine::GroupPtr& back() const { return back_; }
    const engine::GroupPtr& front() const { return front_; }

protected:
    // ---- Hooks: what makes the room that room ---------------------------------------------------

    virtual ResumePoint resumePoint() const { return ResumePoint::Record; }
    virtual std::string episodeCode() const { return ""; }
    // The floor's step sound (util::jr_walk_wood indoors, util::jr_walk_outside outdoors); "" leaves it.
    virtual std::string walkingSound() const { return ""; }
    // Step 3: the set, in back() and front() (or groups of newLayer()); sets bg. Rebuild lasting
    // state from the saved game here (leave out what is taken, show solved puzzles solved).
    virtual void buildSet() = 0;
    // Step 4: the hotspots, in tie order: things to examine, things to take, things that react at
    // once, exits (examine, takeable, exitTo, addHotspot).
    virtual void addHotspots() {}
    // The room's lines as cues (after, before, endRunAfter, jumpAfter, pauseAfter), after the hotspots.
    virtual void script() {}
    // How a tap on the dialogue is read (see TapRules).
    virtual TapRules tapRules() const { return {}; }
    // Step 6: the hero (personaggi::createYoungJr, createDetective...); nullptr for a room without
    // one. The template inserts it in front(), stands it on bg's floor and places it at heroX().
    virtual personaggi::CharacterPtr createHero() { return nullptr; }
    virtual double heroFloorOffset() const { return 0; }
    virtual double heroX() const;
    // After the hero: companions and whatever else needs him (add walking companions to walkers()).
    virtual void addCompanions() {}
    // Who walks with the hero in the start-walking step (the hero first).
    virtual std::vector<engine::DisplayObjectPtr> walkers() const;
    // Step 9: the neighbours the hero walks in from.
    virtual std::vector<Entrance> entrances() const { return {}; }
    // The greeting said on arrival instead of the start-walking step (0: none).
    virtual int firstLine() const { return 0; }
    // The whole entrance step (override for a room that starts in its own way).
    virtual void enter();
    // Step 10: the stored music theme and a looping ambience ("" for none), and music() for more.
    virtual std::string theme() const { return ""; }
    struct Ambience {
        std::string name;
        std::optional<double> volume;
    };
    virtual Ambience ambience() const { return {}; }
    virtual void music();
    // Step 11: the room's own work every frame, after the hotspot search.
    virtual void everyFrame() {}
    // The room's own teardown, run first in destroy.
    virtual void teardown() {}
    // The per-frame hotspot search (the older rooms keep their own).
    virtual void searchFocus();

    // ---- The room's pieces ----------------------------------------------------------------------

    // A further group of the room, above those made before it, removed in destroy.
    engine::GroupPtr newLayer();

    // A picture centred at x, y in group (back() when none).
    std::shared_ptr<engine::ImageObject> image(const std::string& path, double x, double y,
                                               const engine::GroupPtr& group = nullptr);
    // A picture standing on bg's floor at x: its bottom edge dy below the floor line (negative:
    // higher), as util::SetItemYToBottom places it.
    std::shared_ptr<engine::ImageObject> standing(const std::string& path, double x, double dy = 0,
                                                  const engine::GroupPtr& group = nullptr);
    // A sprite of the sheet at path, cut by its frame grid in the image manifest, with its
    // sequences, at x, y in group (back() when none); it shows its first sequence, not playing.
    std::shared_ptr<engine::SpriteObject> sprite(const std::string& path, std::vector<engine::Sequence> sequences,
                                                 double x, double y, const engine::GroupPtr& group = nullptr);
    // A linear (or eased) transition of the target's properties over ms, then onDone; the room owns
    // it: destroy cancels it, so onDone never runs on a room that is gone.
    engine::TransitionHandle tween(const std::shared_ptr<engine::Tweenable>& target, engine::TweenProps props, double ms,
                                   std::function<void()> onDone = {}, engine::easing::Fn easing = nullptr);
    engine::TransitionHandle tween(const std::shared_ptr<engine::Tweenable>& target, engine::TweenProps props,
                                   engine::TweenOptions options);

    engine::DisplayObjectPtr bg;                 // the background: the floor line and the fades
    personaggi::CharacterPtr hero;
    util::HotspotListPtr hotspots;               // also the inventory's sceneItems
    std::shared_ptr<engine::ImageObject> alert;  // the icon over the hotspot in reach
    int cursor = 0;                              // the next line the room says (0 or -1: none)
    std::string prev;                            // the previous scene, as read in step 1

    // Whether the previous scene was that one.
    bool cameFrom(SceneId scene) const { return prev == scene.name; }

    // ---- Lines ----------------------------------------------------------------------------------

    // Says a line now, outside the cursor (a reply, a remark): {1}, {2}, {3} filled from args.
    void say(int id, const std::vector<std::string>& args = {});
    // Says the cursor's line, then cursor + 1.
    void sayNext();
    // A scripted run from id: narration on, cursor = id, sayNext.
    void startRun(int id);
    // The end of a run: the board cleared, cursor 0, the start-walking step.
    void endRun();
    // A hotspot's comment or a short run put away: narration off, the board cleared, cursor 0, and
    // the pending action of the action button (the hotspot's action) runs.
    void dismissLine();
    // The run rests: the board cleared and narration off, the cursor kept (the run goes on from
    // there when the room next says a line).
    void pauseRun();
    // The board cleared (narration and cursor as they are).
    void clearBoard();
    // Narration on (walking off) or off (walking on).
    void narration(bool on);
    // The action button's examining on or off.
    void actionButton(bool on);
    // The hotspot in reach now (nullptr when none).
    util::HotspotPtr focused() const;
    // The id of the line on the board (0 when none), and whether any of its text stands there yet.
    static int lineShown();
    static bool lineOnBoard();
    // While held, taps on the dialogue do nothing (the room is changing its set); a cue that holds
    // them also ends its own tap there.
    void holdTaps(bool held = true) { tapsHeld_ = held; }
    // The next tap that reaches the room runs fn first; fn returns true when it took the tap, false
    // to let the room's rules read it as usual (a reply that reopens the pockets when dismissed).
    void onNextTap(std::function<bool()> fn) { nextTap_ = std::move(fn); }

    // ---- Cues ----------------------------------------------------------------------------------
    // A run's lines are consecutive ids; cues say what happens between two of them.

    // On the tap that dismisses line `line` of a run, cue runs instead of saying the next line.
    void after(int line, std::function<void()> cue);
    // Just before line `line` shows, whoever says it (the room or a choice menu's answer), fn runs;
    // then the line is said. fn must not say lines itself.
    void before(int line, std::function<void()> fn);
    // The run ends (endRun) on the tap after line `line`.
    void endRunAfter(int line);
    // The run goes on with line `to` on the tap after line `line`.
    void jumpAfter(int line, int to);
    // The run rests (pauseRun) on the tap after line `line`.
    void pauseAfter(int line);
    bool hasCueAfter(int line) const { return cues_.count(line + 1) > 0; }

    // The start-walking step: createWalk with walkers(), narration off, the action button and the
    // inventory button on. Rooms call it again at the end of each scripted run.
    virtual void startWalking();

    // ---- Hotspots -------------------------------------------------------------------------------

    // A thing to examine: obj with comment index and an action run after the comment.
    util::HotspotPtr examine(const engine::DisplayObjectPtr& obj, int index, std::function<void(util::Hotspot&)> action = {});
    // The same for a hotspot made beforehand (a plain record: util::makeHotspot(x)).
    util::HotspotPtr examine(util::HotspotPtr h, int index, std::function<void(util::Hotspot&)> action = {});
    // A thing to take: comment index, item, and what goes when taken (1 picture and hotspot, 2 only
    // the hotspot). Rooms leave it out of the set while item.isTaken().
    util::HotspotPtr takeable(const engine::DisplayObjectPtr& obj, const Item& item, int index, int removeAfterTaken = 1);
    // A hotspot whose action button runs fn at once (no comment): a conditional exit, a puzzle.
    util::HotspotPtr actAt(const engine::DisplayObjectPtr& obj, std::function<void()> fn);
    // A plain record at x whose action button leaves at once (no comment) by fn.
    util::HotspotPtr exitAt(double x, std::function<void()> fn);
    // The usual exit: the creaking door, then leaveTo(scene).
    util::HotspotPtr exitTo(double x, SceneId scene, bool doorSound = true);
    // Any hotspot, appended as it is.
    util::HotspotPtr addHotspot(util::HotspotPtr h);
    // The hotspot out of the list (and its picture off the screen unless keep).
    void removeHotspot(const util::HotspotPtr& h, bool keep = false);
    // Whether the saved game says the item was taken ("<name>Taken").
    static bool isTaken(const Item& item) { return item.isTaken(); }

    // ---- Leaving --------------------------------------------------------------------------------

    // Removes this scene, then goes to scene, handing it data as its parameters (a bonus episode's
    // turn, the menu's {"goToExtra": true}). Only the first call of a visit does anything.
    void leaveTo(SceneId scene, nlohmann::json data = nullptr);
    // Fades to black over ms over bg, then leaveTo (taps meanwhile do not start it again).
    void fadeOutTo(SceneId scene, double ms = 1000, nlohmann::json data = nullptr);
    // A bonus episode's end: the scene removes itself, the main menu opens on the extras menu
    // ({"goToExtra": true}, the episode record off again), then the achievement at that catalogue
    // position is unlocked (0: none). Only the first call of a visit does anything.
    void endEpisode(int achievement);
    // A text parameter the scene was opened with (nullopt when it has none of that name).
    std::optional<std::string> textParam(const std::string& name) const;
    // The game-over card (made at create by makeGameOverCard, or now), one more game over counted,
    // the room's per-frame work stopped, and after 3000 ms the scene starts again from its saved
    // state (restarting set, so that turned arrows stay turned). Only the first call does anything.
    void gameOverAndRestart();
    std::shared_ptr<engine::TextObject> makeGameOverCard();
    // Starts the scene again from its saved state now (restarting set).
    void restart();

    // ---- Timers and switches that destroy undoes ------------------------------------------------

    // A registry timer of the room (the return to the menu cancels it too); cancelled in destroy.
    engine::TimerHandle timer(double ms, std::function<void()> fn, int iterations = 1);
    // A plain timer, outside the registry; cancelled in destroy.
    engine::TimerHandle plainTimer(double ms, std::function<void()> fn, int iterations = 1);
    // The walking controls' step sound off (or on); destroy switches it on again.
    void setStepSound(bool on);
    // The arrows turned up and down for a vertical mini-game; destroy turns them back unless the
    // room is restarting itself.
    void turnArrows();
    // A looping ambience that destroy stops.
    void playAmbient(const std::string& name, std::optional<double> volume = {});

    // Set while the room leaves for itself (mirrored in the scene's fields as "restarting").
    bool restarting_ = false;

private:
    friend class MiniGame;
    void arrived();
    void onFrame();
    void onTap();
    bool runCue();
    void runBefore(int id);
    std::map<int, std::function<void()>> cues_, beforeLine_;
    std::function<bool()> nextTap_;
    engine::GroupPtr back_, front_;
    std::vector<engine::GroupPtr> layers_;
    walker::WalkerListPtr walkerList_;
    std::vector<engine::TimerHandle> timers_, plainTimers_;
    std::vector<std::weak_ptr<engine::Transition>> tweens_;
    std::shared_ptr<engine::TextObject> gameOverCard_;
    int frameListener_ = 0;
    int tapListener_ = 0;
    std::weak_ptr<engine::RectObject> tapTarget_;
    bool leaving_ = false;
    bool fadingTo_ = false;
    bool gameOver_ = false;
    bool ambientStarted_ = false;
    bool stepSoundChanged_ = false;
    bool arrowsTurned_ = false;
    bool created_ = false;
    bool tapsHeld_ = false;
};

// The older form of the template (the chapter-1 bathroom, balcony and top room, the chapter-2
// labyrinth entrance): its own focus search, without the disabled and focusOff tests and with the
// icon 35 units above the hero; a start-walking step without the inventory; and a tap on the
// dialogue read by the older rules: while narration is off it only clears the board, a comment's
// dismissal ends the run, and the focused hotspot's action runs after every tap once the action
// button has acted.
class OlderFormRoom : public Room {
protected:
    TapRules tapRules() const override;
    void searchFocus() override;
    void startWalking() override;
};

// A cutscene or a chapter's end: a room without walking. It records the resume point, says
// firstLine() and advances one line a tap (cues as in any room); the tap after lastLine() clears
// the board and leaves for nextScene().
class Cutscene : public Room {
protected:
    virtual int lastLine() const = 0;
    virtual SceneId nextScene() const = 0;
    void enter() override;
    void startWalking() override {}
    // The end: narration off and the board cleared, then leaveTo(nextScene()).
    void finish();
};

// A scene with its own controls and rules (a runner, a labyrinth, a crossing, a fight): a room
// whose input is its own. It owns its listeners on the shared buttons and the switches of the
// shared singletons it changes, and destroy gives every one of them back as it found it, so the
// next room starts with a normal bar whatever the game did.
class MiniGame : public Room {
protected:
    // A touch listener on a shared object (an arrow, the action button), removed in destroy.
    int listenTouch(const std::shared_ptr<engine::DisplayObject>& obj, std::function<bool(const engine::TouchEvent&)> fn);
    // walker::canWalk for the game's time (destroy puts back the value it had).
    void setCanWalk(bool on);
    // storyboard::alertBlocked for the game's time.
    void blockAction(bool blocked = true);
    // storyboard::buttonsBgAlpha (the band above the play strip) for the game's time.
    void setBandAlpha(double alpha);
    // A mini-game's taps on the dialogue only clear the board by default.
    TapRules tapRules() const override;
    void teardown() final;
    // The game's own teardown (run first in destroy, before the switches are given back).
    virtual void endGame() {}

private:
    std::vector<std::pair<std::weak_ptr<engine::DisplayObject>, int>> touches_;
    std::optional<bool> canWalkWas_, alertBlockedWas_;
    std::optional<double> bandAlphaWas_;
};

// A chapter's title card (cap1 to cap6): the chapter unlocked and recorded as the resume point,
// the played-from chapter, the title band, the theme, and after 7000 ms the chapter's first scene.
// A card whose chapter has no first scene in this build yet stays up when its time is over.
class TitleCard : public engine::Scene {
public:
    static constexpr game::SceneKind sceneKind = game::SceneKind::TitleCard;
    void create(const engine::SceneEvent&) final;
    void destroy(const engine::SceneEvent&) final;
    bool firstSceneBuilt() const;

protected:
    virtual int chapter() const = 0;         // 1 to 6 (setPlayedFrom)
    virtual int titleId() const = 0;         // the chapter title's text id
    virtual std::string theme() const = 0;   // the chapter's theme
    virtual SceneId firstScene() const = 0;
    // The card's picture, into group (the band and the title come above it).
    virtual void buildCard(const engine::GroupPtr& /*group*/) {}
    // False: the card starts startLeaveTimer itself (after its opening animation).
    virtual bool leaveTimerAtOnce() const { return true; }
    void startLeaveTimer(double ms = 7000);
    // A sepia filter on obj whose intensity goes from `from` to `to` over ms (ms 0: it stays).
    static std::shared_ptr<engine::Filter> sepia(const engine::DisplayObjectPtr& obj, double from, double to = 0,
                                                 double ms = 0);
    engine::GroupPtr group;

private:
    engine::TimerHandle leaveTimer_;
    bool leaving_ = false;
};

// The room now shown, when it is one.
Room* currentRoom();
// The scene now shown as a T (a room's or a card's own class), nullptr when it is another.
template <class T>
T* currentRoomAs();

}  // namespace play

#include "engine/engine.h"

template <class T>
T* play::currentRoomAs() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<T*>(engine::scenes().current());
}
