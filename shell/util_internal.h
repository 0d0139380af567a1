// What the util files share among themselves (not for other modules).
#pragma once

#include <string>

namespace util::detail {

// One console line for a name read from a file that chooses nothing because it is unknown
// (what + " \"name\" is unknown; ignored"), once per name and kind in a run.
void reportUnknown(const std::string& what, const std::string& name);

// Makes util's slot (game::untilReset), whose reset puts util's public fields back as they were
// at load (the harness drops them before its engine goes away). Every entry point that changes
// one calls it; each family's own state lies in a slot of its own.
void touch();

// Whether reproducTheme has switched the music switch on.
bool themeSwitchOn();

// Each family's part of that reset: its public fields.
void resetStorage();
void resetSaved();
void resetAudio();
void resetFrame();

}  // namespace util::detail
