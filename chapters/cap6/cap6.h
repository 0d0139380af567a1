// Chapter 6's kit: the street, the villa and the woods. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base.
#pragma once

#include "play/kit.h"
#include "play/room.h"

namespace cap6 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap6"};
inline constexpr play::SceneId kFirstScene{"cap6_stradaTonya"};
inline constexpr play::SceneId kEnd{"fineCap6"};
// The game ends on the main menu.
inline constexpr play::SceneId kAfterTheEnd{"menu"};

inline constexpr play::SceneId kScenes[] = {kTitleCard, kFirstScene, kEnd};

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 1135;
}  // namespace lines

}  // namespace cap6
