// The street set of the chapter's first scenes (the title card, the abduction and the spot where
// Tonya was taken): the snowy street in front of the bar, dark bands across the sky, the ceiling
// light, the "BAR" sign whose neon blinks, falling snow and the neon's buzz.
//
// The neon is bright for 25 frames and dim (alpha 0.2) for 25, each change a 200 ms fade. Its
// frame counter lives as long as the game does, so a later set picks the cycle up where the last
// scene left it instead of starting it again.
#pragma once

#include <memory>

#include "engine/display.h"

namespace cap6 {

class StreetSet {
public:
    StreetSet() = default;
    StreetSet(const StreetSet&) = delete;
    StreetSet& operator=(const StreetSet&) = delete;
    // A set dropped without its scene's teardown (the game shutting down) leaves nothing running.
    ~StreetSet();

    // The background, the dark atmosphere, the sign and its text into back, the ceiling light into
    // front; the snow, the blink and the buzz start.
    void show(const engine::GroupPtr& back, const engine::GroupPtr& front);
    // The blink, the buzz and the snow stop (once per show: a second call must not stop the next
    // scene's snow or ambience). The pictures go with the caller's groups.
    void hide();
    // Tonya standing in front of the bar (centre x - 60, her feet 10 above the street's floor),
    // registered as "Donna", into group.
    std::shared_ptr<engine::SpriteObject> standTonya(const engine::GroupPtr& group) const;

    std::shared_ptr<engine::ImageObject> bg;       // the street ("cap6Background")
    std::shared_ptr<engine::RectObject> insegna;   // the black sign ("cap6Sign")
    std::shared_ptr<engine::TextObject> bar;       // its neon text ("cap6Bar")
    std::shared_ptr<engine::SpriteObject> light;   // the ceiling light

private:
    int blink_ = 0;
    bool shown_ = false;
};

// The neon's frame counter (0 to 49): bright below 25, dim from 25.
int streetBlinkCounter();

}  // namespace cap6
