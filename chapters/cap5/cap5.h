// Chapter 5's kit: the hospice. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base.
#pragma once

#include "play/kit.h"
#include "play/room.h"

namespace cap5 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap5"};
inline constexpr play::SceneId kFirstScene{"cap5_ospizioIngresso"};
inline constexpr play::SceneId kEnd{"fineCap5"};
inline constexpr play::SceneId kNextChapter{"cap6"};

inline constexpr play::SceneId kScenes[] = {kTitleCard, kFirstScene, kEnd};

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 809;
}  // namespace lines

}  // namespace cap5
