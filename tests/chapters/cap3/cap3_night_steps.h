// The player's steps through the rest of chapter 3, after the way in (cap3_steps.h): the grounds'
// puzzle chain, the night entrance and the libraries, the office's safe, Agnese's room, the crypt's
// inside, Agata's end, the chapter's end and the bar, made only of what a player does. Each step
// starts where the one before it ended, checks the saved game it leaves behind and that the game
// got where it leads; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap3steps::playShedToTheNightEntrance(p));  // the shed -> the night entrance
//     ASSERT_NO_FATAL_FAILURE(cap3steps::playBar(p));                     // the bar -> chapter 4's card
#pragma once

#include <string>
#include <vector>

#include "tests/chapters/cap3/cap3_steps.h"

namespace cap3steps {

// ---- Small steps -----------------------------------------------------------------------------------

// Walks to the way out at x (the edges' exits stop a few units short of them), takes it, waits for
// the next scene and settles there (or, for a room that greets him with a line, only lets its
// entrance play).
void leaveBy(harness::Player& p, double x, const play::SceneId& to, bool settleThere = true);
// Until he may walk, putting away the courtyard's word about the mud and the shed's about the
// banana when the walk in brings them.
void settle(harness::Player& p);
// A character's menu opened through the "talk to" comment at x.
void openMenuAt(harness::Player& p, double x);
// The closing row chosen and its answer heard, until he may walk again.
void closeMenu(harness::Player& p, int bye);
// The item dragged from the pockets onto the hotspot, and the line it brings put away.
void dropOn(harness::Player& p, const std::string& item, const util::HotspotPtr& onto, int line);
// Whether the pockets hold the item.
bool holds(harness::Player& p, const std::string& item);

// ---- The grounds by day ----------------------------------------------------------------------------

// The courtyard, entered from Agnese's room: the open mud soils his shoes on the way to the park;
// the park's ball, the pond washes the shoes, and up the path into the custodian's shed.
void playCourtyardToTheShed(harness::Player& p);
// The puzzle chain, from the shed with the ball in his pockets: the tape knocked down, the tap
// mended, the janitor's scarves, the well's money, the custodian's canvas, the cemetery, the hills
// and the crypt's gate, the canvas over the mud, and through the middle door into the night entrance.
void playShedToTheNightEntrance(harness::Player& p);

// ---- By night --------------------------------------------------------------------------------------

// The night entrance's nuns go their rounds, he follows them into the stealth corridor and crosses
// it unseen into the first library.
void playNightEntranceAndStealth(harness::Player& p);
// The first library: its two books read, and on into the second.
void playFirstLibrary(harness::Player& p);
// The second library: to its far door, the grey figure's crossing, and after her into the third.
void followTheFigure(harness::Player& p);
// The third library: the book falls; picked up, its ghost has his say; on into the office.
void pickUpTheFallenBook(harness::Player& p);
// The office's first look: his line on arrival, the safe that wants a code, back to the third library.
void firstLookAtTheOffice(harness::Player& p);
// The combination book read to the end; the digits as the screen shows them.
std::vector<int> readTheCode(harness::Player& p);
// In the office: the safe looked at, so that the combination lock opens.
void openTheLock(harness::Player& p);
// The lock dialled to the code: the safe's lines, and through the portrait into Agnese's room.
void openTheSafe(harness::Player& p, const std::vector<int>& code);

// ---- The end -------------------------------------------------------------------------------------

// Agnese's room behind the portrait: his lines, the false teeth from the chair, the bed, into the crypt.
void playAgnesesRoom(harness::Player& p);
// Inside the crypt: the teeth in the coffin's lock, the lid aside, into the coffin.
void playCryptInside(harness::Player& p);
// Agata's end: her lines and rise, taken and let go, then Agata and the photo looked at.
void playAgatasEnd(harness::Player& p);
// The chapter's end in the boss's office: the report, the photo, then the bar.
void playChapterEnd(harness::Player& p);
// The bar: its lines, the two menus (the rows given), her glasses, the photo, chapter 4's card.
void playBar(harness::Player& p, int first = 554, int second = 560);

}  // namespace cap3steps
