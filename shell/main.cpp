// The program entry.
#include "shell/boot.h"

int main(int argc, char** argv) { return game::run(argc, argv); }
