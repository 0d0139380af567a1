// The room template: the steps every room, cutscene and title card shares, so that a room's file
// holds only what makes it that room (its set, its hotspots, its entrances, its special dialogue
// ids, its own animations). See play/ROOMS.md for a walk through writing one.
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
//   5. the alert icon in front();
//   6. createHero(), inserted in front() and stood on bg's floor (heroFloorOffset), at heroX();
//      then addCompanions();
//   7. the hotspot list becomes the inventory's sceneItems;
//   8. the dialogue box's init and clean, and the room's tap handler on tastoMsg;
//   9. enter(): the entrance by prev (entrances(): from the left, right or a door; any other prev:
//      the hero at heroX() at once), then firstLine() or the start-walking step;
//  10. music(): theme() and ambience();
//  11. the per-frame handler: the hotspot search, then everyFrame().
// and in destroy: teardown(); the ambience; the room's plain timers and its registry timers; the
// per-frame and tap handlers; the fader and the animals; the action button, the walking controls
// and the inventory; the active characters; the choice menu; the room's groups (the step sound and
// the arrows back when the room changed them).
//
// The tap handler (on tastoMsg, once the dialogue box lets a tap through): nothing unless a line
// is on the board or while a choice menu shows or answers; with the cursor above 0 (a scripted
// run), the cue registered for that cursor runs (on(id, ...)), else the next line is said; with the
// cursor at 0 or below (a hotspot's comment), narration off, the board cleared and the hotspot's
// action run (commentDismissed()). A cue for k runs on the tap that dismisses line k - 1.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "play/personaggi.h"
#include "play/walker.h"
#include "shell/hotspot.h"

namespace play {

// Removes the scene from and goes to the scene to, in that order (for scenes that are not rooms).
void leaveScene(const std::string& from, const std::string& to);

// How a room walks the hero in when the previous scene was from.
struct Entrance {
    Entrance() = default;
    // {from, side, offset, fade, timeMs}, the later ones optional.
    Entrance(std::string from_, std::string side_, double offset_ = 0, bool fade_ = true,
             std::optional<double> timeMs_ = std::nullopt)
        : from(std::move(from_)), side(std::move(side_)), offset(offset_), fade(fade_), timeMs(timeMs_) {}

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

class Room : public engine::Scene {
public:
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
    // state from the saved game here (leave out what isTaken, show solved puzzles solved).
    virtual void buildSet() = 0;
    // Step 4: the hotspots, in tie order: things to examine, things to take, things that react at
    // once, exits (examine, takeable, exitTo, addHotspot).
    virtual void addHotspots() {}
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
    // The tap handler as a whole, and its comment step (cursor 0 or below).
    virtual void onTap();
    virtual void commentDismissed();
    // A line said by sayNext, before it is said (rooms that react to ids as they are shown).
    virtual void onLine(int /*id*/) {}
    // The room's own teardown, run first in destroy.
    virtual void teardown() {}
    // The per-frame hotspot search (the older rooms keep their own).
    virtual void searchFocus();

    // ---- The room's pieces ----------------------------------------------------------------------

    // A further group of the room, above those made before it, removed in destroy.
    engine::GroupPtr newLayer();

    engine::DisplayObjectPtr bg;                 // the background: the floor line and the fades
    personaggi::CharacterPtr hero;
    util::HotspotListPtr hotspots;               // also the inventory's sceneItems
    std::shared_ptr<engine::ImageObject> alert;  // the icon over the hotspot in reach
    int cursor = 0;                              // the next line the room says (0 or -1: none)
    std::string prev;                            // the previous scene, as read in step 1

    // ---- Dialogue -------------------------------------------------------------------------------

    // chat(cursor), then cursor + 1.
    void sayNext();
    // A scripted run from id: narration on, cursor = id, sayNext.
    void startRun(int id);
    // The end of a run: the board cleared, cursor 0, the start-walking step.
    void endRun();
    // The cue for a cursor value: runs on the tap that dismisses line id - 1.
    void on(int id, std::function<void()> cue);
    // A cue that ends the run.
    void endRunAt(int id);
    bool hasCue(int id) const { return cues_.count(id) > 0; }
    // Runs the cue of the cursor; false when there is none.
    bool runCue();

    // The start-walking step: createWalk with walkers(), narration off, the action button and the
    // inventory button on. Rooms call it again at the end of each scripted run.
    virtual void startWalking();

    // ---- Hotspots -------------------------------------------------------------------------------

    // A thing to examine: obj with comment index and an action run after the comment.
    util::HotspotPtr examine(const engine::DisplayObjectPtr& obj, int index, std::function<void(util::Hotspot&)> action = {});
    // The same for a hotspot made beforehand (a plain record: util::makeHotspot(x)).
    util::HotspotPtr examine(util::HotspotPtr h, int index, std::function<void(util::Hotspot&)> action = {});
    // A thing to take: comment index, item, and what goes when taken (1 picture and hotspot, 2 only
    // the hotspot). Rooms leave it out of the set while isTaken(item.name).
    util::HotspotPtr takeable(const engine::DisplayObjectPtr& obj, const util::InventarioItem& item, int index,
                              int removeAfterTaken = 1);
    // A plain record at x whose action button leaves at once (no comment) by fn.
    util::HotspotPtr exitAt(double x, std::function<void()> fn);
    // The usual exit: the creaking door, then leaveTo(scene).
    util::HotspotPtr exitTo(double x, const std::string& scene, bool doorSound = true);
    // Any hotspot, appended as it is.
    util::HotspotPtr addHotspot(util::HotspotPtr h);
    // Whether the saved game says the item was taken ("<name>Taken").
    static bool isTaken(const std::string& itemName);

    // ---- Leaving --------------------------------------------------------------------------------

    // Removes this scene, then goes to scene. Only the first call of a visit does anything.
    void leaveTo(const std::string& scene);
    // Fades to black over ms over bg, then leaveTo (taps meanwhile do not start it again).
    void fadeOutTo(const std::string& scene, double ms = 1000);
    // The game-over card (made at create by makeGameOverCard, or now), one more game over counted,
    // the room's per-frame work stopped, and after 3000 ms the scene starts again from its saved
    // state (restarting set, so that turned arrows stay turned). Only the first call does anything.
    void gameOverAndRestart();
    std::shared_ptr<engine::TextObject> makeGameOverCard();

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
    void arrived();
    void onFrame();
    std::map<int, std::function<void()>> cues_;
    engine::GroupPtr back_, front_;
    std::vector<engine::GroupPtr> layers_;
    walker::WalkerListPtr walkerList_;
    std::vector<engine::TimerHandle> timers_, plainTimers_;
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
};

// The older form of the template (the chapter-1 bathroom, balcony and top room, the chapter-2
// labyrinth entrance): its own focus search, without the disabled and focusOff tests and with the
// icon 35 units above the hero; a start-walking step without the inventory; and a tap handler that,
// while narration is on, applies the cursor rules (cues; without one: the board cleared and walking
// started at cursor 0 or below, the next line said above it) and then runs the focused hotspot's
// action whenever pickit is set. While narration is off a tap only clears the board.
class OlderFormRoom : public Room {
protected:
    void onTap() override;
    void searchFocus() override;
    void startWalking() override;
    // The cursor step of a tap with narration on.
    virtual void narrationTap();
};

// A cutscene or a chapter's end: a room without walking. It records the resume point, says
// firstLine() and advances one line a tap (cues as in any room); the tap that reaches
// lastCursor() clears the board and leaves for nextScene().
class Cutscene : public Room {
protected:
    virtual int lastCursor() const = 0;
    virtual std::string nextScene() const = 0;
    void enter() override;
    void onTap() override;
    void startWalking() override {}
    // The end: narration off and the board cleared, then leaveTo(nextScene()).
    void finish();
};

// A chapter's title card (cap1 to cap6): the chapter unlocked and recorded as the resume point,
// the played-from chapter, the title band, the theme, and after 7000 ms the chapter's first scene.
class TitleCard : public engine::Scene {
public:
    void create(const engine::SceneEvent&) final;
    void destroy(const engine::SceneEvent&) final;

protected:
    virtual int chapter() const = 0;         // 1 to 6 (setPlayedFrom)
    virtual int titleId() const = 0;         // the chapter title's text id
    virtual std::string theme() const = 0;   // the chapter's theme
    virtual std::string firstScene() const = 0;
    // The card's picture, into group (the band and the title come above it).
    virtual void buildCard(const engine::GroupPtr& /*group*/) {}
    // False: the card starts startLeaveTimer itself (after its opening animation).
    virtual bool leaveTimerAtOnce() const { return true; }
    void startLeaveTimer(double ms = 7000);
    engine::GroupPtr group;

private:
    engine::TimerHandle leaveTimer_;
    bool leaving_ = false;
};

// The room now shown, when it is one.
Room* currentRoom();

}  // namespace play
