// The program's start: options, the engine, the scene table, the first scene.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Parses the command line, makes the engine, boots the game and runs it; the process exit code.
int run(int argc, char** argv);
// Registers every scene of the scene table and starts the game: the start-up with the splash and
// then "menu"; with --scene the start-up without the splash and then that scene.
void boot(engine::Engine& eng);

}  // namespace game
