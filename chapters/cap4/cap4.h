// Chapter 4's kit: the lake. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base.
#pragma once

#include "play/kit.h"
#include "play/room.h"

namespace cap4 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap4"};
inline constexpr play::SceneId kFirstScene{"cap4_lagoPanoramica"};
inline constexpr play::SceneId kEnd{"fineCap4"};
// Chapter 5 begins with its prologue, before its title card.
inline constexpr play::SceneId kNextChapter{"cap5_ospizioNonni"};

inline constexpr play::SceneId kScenes[] = {kTitleCard, kFirstScene, kEnd};

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 576;
}  // namespace lines

}  // namespace cap4
