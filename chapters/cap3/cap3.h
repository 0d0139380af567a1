// Chapter 3's kit: the institute. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base.
#pragma once

#include "play/kit.h"
#include "play/room.h"

namespace cap3 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap3"};
inline constexpr play::SceneId kFirstScene{"cap3_istitutoIngresso"};
inline constexpr play::SceneId kEnd{"fineCap3"};
inline constexpr play::SceneId kNextChapter{"cap4"};

inline constexpr play::SceneId kScenes[] = {kTitleCard, kFirstScene, kEnd};

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 374;
}  // namespace lines

}  // namespace cap3
