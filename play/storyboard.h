// The dialogue box and the button bar of every scene outside the menus.
//
// One line at a time shows on the message board at the top of the canvas: the text record of an
// id (conversation::getBattuta), its placeholders filled, the speaker's label in the speaker's
// colour, the speaker's mouth moving, and the text typed one character a frame with a looped chat
// sound. The bar at the bottom holds the left arrow, the inventory button, the exit button, the
// action button and the right arrow (the arrows belong to the walking controls). Every frame in
// play the box raises four black bands that frame the 200-unit play strip and brings the bar back
// to the front.
//
// Taps on the action button's place reach, below the action button (which takes touches only), a
// guard rect that swallows taps for the first 510 ms of a line and completes a line still being
// typed, and below it tastoMsg, on which rooms and the choice menu hang their advance handlers:
//
//     int tapId = storyboard::tastoMsg()->addTapListener([this](const engine::TapEvent&) { ...; return true; });
//     ...  storyboard::tastoMsg()->removeTapListener(tapId);   // in destroy
//
// Everything is built once, on first use, and lives for the run (game::resetAll drops it).
// Calls go one way: this module asks the characters (personaggi::talk and the label colours) and
// the walking controls (setNarration); they never call back into it. The hotspot search
// (util::searchItems) and the characters' entrance only read and write the public fields below.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "shell/hotspot.h"
#include "shell/util_hotspots.h"

namespace storyboard {

// ---- Public fields (other modules read and write them) --------------------------------------------

// The action button examines only while true; the hotspot search finds nothing while false.
inline bool alertEnabled = true;
// While true the action button does nothing (and closing the inventory does not re-enable it).
inline bool alertBlocked = false;
// While true the hotspot search finds nothing (an entrance sets it).
inline bool focusOff = false;
// True while a line or a scripted run owns the screen and walking is off; set through setNarration.
inline bool narrationOn = true;
// Set by every acting release of the action button that is not a changeScene one; never cleared.
inline bool pickit = false;
// The hotspot the hero stands at, written every frame by the hotspot search.
inline util::HotspotPtr focusedItem;
// Alpha of the black band above the play strip (full-screen mini-games lower it).
inline double buttonsBgAlpha = 1;

// The fields the hotspot search takes: util::searchItems(list, alert, hero, storyboard::focusFields()).
util::FocusFields focusFields();

// ---- The objects (built on first use) -------------------------------------------------------------

// Holds, bottom to top, tastoMsg, the board, the line text, the speaker label, the next-line arrow
// and the guard rect; lies on the stage and is raised as a whole.
engine::GroupPtr storyboardGrp();
std::shared_ptr<engine::ImageObject> msgBoard();   // "img/msg_x2.png"
std::shared_ptr<engine::TextObject> msgtext();     // the line shown; its text decides tapEnabled
std::shared_ptr<engine::TextObject> talkerLabel(); // the speaker's label ("Junior:")
std::shared_ptr<engine::SpriteObject> arrow();     // the next-line arrow: alpha 1 when the line is whole
std::shared_ptr<engine::RectObject> tastoMsg();    // the dialogue's tap area over the action button
std::shared_ptr<engine::RectObject> guardRect();   // above tastoMsg: swallows early taps, completes typing
std::shared_ptr<engine::SpriteObject> tastoAlert();       // the action (examine) button
// The inventory button; the inventory keeps its "enabled" and "opened" flags (play/fields.h).
std::shared_ptr<engine::SpriteObject> tastoInventario();
std::shared_ptr<engine::SpriteObject> tastoExit();        // the exit button

// ---- Lines ----------------------------------------------------------------------------------------

// Shows a line: the record of id (of 742 instead while the saved "acquaInBocca" is true), every
// "{i}" replaced by args[i - 1] (placeholders without a value stay), the speaker label with ":" in
// the speaker's colour (none for narration: the line then stands higher), the speakers' mouths
// moving, typed one UTF-8 character a frame with the chat loop. Taps are swallowed for 510 ms.
// An id with no record anywhere shows nothing (the board is left as it was).
void tellStory(int id, const std::vector<std::string>& args = {});
// One hook run at the start of every tellStory with its id, whoever says the line (a room, a
// choice menu's answer): the room now shown keeps its "before this line" cues here. nullptr: none.
void setBeforeLineHook(std::function<void(int)> hook);
// tellStory when id is above 0; 0 or below shows nothing.
void chat(int id, const std::vector<std::string>& args = {});
// Clears the board: typing cancelled, line and label "", arrow and board hidden, every talking
// character stopped, the chat loop stopped.
void clean();
// True while any text of a line stands on the board; scene tap handlers return at once otherwise.
bool tapEnabled();

// narrationOn = on; on stops and disables walking, off enables it.
void setNarration(bool on);
// Scene start: narration on, the options panel closed, focusedItem cleared, the exit button "off".
void init();
// Runs focusedItem's action when its comment was started by the action button and not yet acted
// on; then forgets that mark in every case (a second call does nothing).
void executeAction();

void enableAlertButton();   // alertEnabled = true
void disableAlertButton();  // alertEnabled = false
void destroyAlertButton();  // disableAlertButton (every scene's destroy)
// The bands and the bar to the front (also run every frame while in play).
void buttonsUp();
// The exit button back to "off".
void tastoAudioOff();
// Plays a button's "disabled" sequence once.
void inventarioDisabledAnimation(const std::shared_ptr<engine::SpriteObject>& button);
// Builds the line text and the speaker label (done on first use); renewMsg and destroy do nothing.
void initMsg();
void renewMsg();
void destroy();

// ---- The line's state, read-only (tests, the harness) -------------------------------------------------

const std::string& fullText();  // the whole current line ("" when none)
bool isTyping();                // characters are still being typed
bool isGuarded();               // within the first 510 ms of a line
bool hasPendingAction();        // a comment of the action button waits for executeAction
int currentId();                // the id of the line shown (0 when none)

}  // namespace storyboard
