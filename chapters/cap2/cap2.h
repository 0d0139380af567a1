// Chapter 2's kit: the forest and the old villa. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base.
#pragma once

#include "play/kit.h"
#include "play/room.h"

namespace cap2 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap2"};
inline constexpr play::SceneId kFirstScene{"cap2_anacletoForrest"};
inline constexpr play::SceneId kEnd{"fineCap2"};
inline constexpr play::SceneId kNextChapter{"cap3"};

inline constexpr play::SceneId kScenes[] = {kTitleCard, kFirstScene, kEnd};

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 267;
}  // namespace lines

}  // namespace cap2
