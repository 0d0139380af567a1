// The orderly return to the main menu, run by the exit button's second press (game::goToMainMenu
// reaches it through util's hook table).
//
// It first waits for the saved game's writes on their way to reach the disk (util::flushSaves),
// then, in 100 ms steps of a plain timer, while a file is still being saved or read (util::canExit);
// does nothing while no scene is recorded (util::currScene ""); otherwise, in this order: the timer
// registry closes (util::exiting), the choice menu is cleaned, the hero's costume prefix forgotten,
// every registry timer and every transition cancelled, the chat, walking, effect and ambience sounds
// stopped, the snow prints, snow and rain stopped, the inventory torn down, the OK click played, the
// scene named by currScene removed (its destroy runs), any popup puzzle overlay and choice menu
// still up taken down, the fader removed, the dialogue box cleared and opened again for the next
// room (alertEnabled true, focusOff false, no focused hotspot), and the scene "menu" entered; the
// registry opens again. The menu reads the saved game again, so Continue resumes from the room.
#pragma once

namespace exiter {

void exitPlease();

}  // namespace exiter
