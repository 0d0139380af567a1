// Agata's end: the room is in its header, for the tests that follow her count.
#include "chapters/cap3/cap3_istitutoAgataDie.h"
#include "shell/scene_registry.h"

BRINDLEMOOR_SCENE(cap3::kAgataDies.name, cap3::AgataDies);
