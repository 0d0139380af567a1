// A player's actions in a room, on top of harness::Game: press the action button, hold and
// release a walking arrow, tap the dialogue, wait for a line, and read what the dialogue box
// shows and where the hero stands.
//
//     harness::Game g;
//     harness::Player p(g);
//     g.gotoScene("cap1_basement");
//     p.walkTo(200);                  // hold the arrow until the hero stands there
//     p.pressAction();                // examine what is in reach
//     p.waitForLine();                // the line typed and past its guard
//     EXPECT_EQ(p.currentLine(), "...");
//     p.tapMessage();                 // the room's advance handler takes the tap
//
// Every action queues real touches at the buttons' places and runs the frames that dispatch them,
// so the game sees exactly what a finger would do. A phone follows two fingers: the Player turns
// multitouch on, so the action button can be pressed while an arrow is held.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "shell/hotspot.h"
#include "tests/harness/harness.h"

namespace harness {

class Player {
public:
    explicit Player(Game& game);

    Game& game() { return game_; }

    // Presses and releases the action button (two frames: down, up). While no line is shown this
    // examines the hotspot in reach; while a line is shown the tap goes to the dialogue.
    void pressAction();
    // Taps the dialogue's tap area (the same place as the action button: two frames).
    void tapMessage();
    // Whether the line on the board (id when above 0) is ready for the next tap: typed in full and
    // past its first 510 ms, so that the tap reaches the room.
    bool lineReady(int id = 0) const;
    // Waits until lineReady(id). False when it did not come within maxFrames.
    bool waitForLine(int id = 0, int maxFrames = 30 * 60);
    // waitForLine, then tapMessage: the next line of a run (or the end of a comment).
    bool nextLine(int maxFrames = 30 * 30);
    // Waits for the line (id when above 0) and taps it away.
    bool dismiss(int id = 0, int maxFrames = 30 * 60);
    // Taps the lines on the board away until line id is ready (taps the scene ignores while it
    // changes its set are tried again). False when id did not come within maxFrames.
    bool tapUntilLine(int id, int maxFrames = 30 * 120);

    // Puts a finger on an arrow ("l" or "r"; the up and down arrows of a vertical mini-game are
    // "l" and "r" too) and keeps it there (one frame). releaseArrow lifts it (one frame).
    void holdArrow(const std::string& side);
    void releaseArrow();
    bool isHoldingArrow() const { return held_.has_value(); }
    // Holds the arrow towards x until the hero stands within tolerance of it, then releases; false
    // when the hero stopped short of it (a bound, walking off) or maxFrames ran out.
    bool walkTo(double x, double tolerance = 3, int maxFrames = 30 * 60);
    // Holds the arrow until line id shows (a find in the dark, a trap), then lets go.
    bool walkUntilLine(const std::string& side, int id, int maxFrames = 30 * 30);
    // Frames until the hero walks freely: walking on, the arrows on, no narration and no line up.
    bool waitUntilWalking(int maxFrames = 30 * 10);
    // Waits until the scene shown is name, then one frame more (its create and first frame ran).
    bool waitForScene(const std::string& name, int maxFrames = 30 * 30);

    // Walks to x, lets the focus search run, presses the action button and, when id is above 0,
    // waits for that comment (an exit's button leaves at once). With a hotspot: its x, once the
    // hero may walk, and it must be the one in reach there.
    bool look(double x, int id = 0);
    bool look(const util::HotspotPtr& spot, int id = 0);
    // look, then the tap that dismisses the comment (and so runs the hotspot's action).
    bool lookAndDismiss(const util::HotspotPtr& spot, int id);
    // The first hotspot of the room shown whose object is named name, or whose fields["name"] is
    // name; nullptr when none.
    util::HotspotPtr hotspot(const std::string& name) const;
    // What the game shows now, for a failed step's message: the scene, the line on the board and
    // where the hero stands.
    std::string where() const;

    // What the dialogue box shows now: the line's text as typed so far ("" when none) and the
    // speaker's label ("Junior:", "" for narration).
    std::string currentLine() const;
    std::string talkerLabel() const;
    // The id of the line shown (0 when none) and whether the whole line is up.
    int lineId() const;
    bool isLineComplete() const;

    // The hero: the first of the walkers list, else the last registered "Junior"; nullptr when
    // there is neither. heroX is its x (NaN when there is no hero).
    engine::DisplayObjectPtr hero() const;
    double heroX() const;

    // ---- Items, choice menus and the saved game (play_harness_items.cpp) -------------------------
    // Presses the inventory button (two frames); true when the panel is open afterwards.
    bool openInventory();
    // Opens the panel when it is closed, finds the item's picture (paging through a long list) and
    // drags it to the hotspot's place (its x and y; a plain record without a y: the canvas centre
    // line) or to a point, and lets go there. False when the item is not on the panel.
    bool dragItemTo(const std::string& itemName, const util::HotspotPtr& target, int steps = 10);
    bool dragItemTo(const std::string& itemName, engine::Point at, int steps = 10);
    // Taps the choice menu's row of that text id, or the row in that slot (1 to 3 from the top).
    // False when there is no such row on screen.
    bool chooseOption(int textId);
    bool chooseRow(int slot);
    // The names in the stored inventory of the current mode, in order (what a restart finds).
    std::vector<std::string> inventoryNames() const;
    // A variable of the saved game now in use (null when unset).
    nlohmann::json savedVar(const std::string& key) const;

private:
    void touchAt(engine::TouchPhase phase, const engine::DisplayObjectPtr& obj, int id);
    Game& game_;
    std::optional<std::string> held_;
    engine::Point heldAt_{};
};

// Finger ids the Player uses (the action button, the arrows).
inline constexpr int kActionFinger = 0;
inline constexpr int kArrowFinger = 1;

}  // namespace harness
