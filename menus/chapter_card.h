// The chapter title cards cap2 to cap6 on the room template's title-card base. A card whose
// chapter has no first scene in this build yet stays up when its time is over: going to a scene
// that is not there prints one console line and changes nothing, as for any unknown scene.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/filter.h"
#include "play/room.h"

namespace menus {

class ChapterCard : public play::TitleCard {
protected:
    // The card's pictures, into group (the title band comes above them).
    virtual void buildPicture(const engine::GroupPtr& group) = 0;
    // False: the card starts its 7000 ms itself (startCardTimer) once its opening has run.
    virtual bool opensAtOnce() const { return true; }
    // After ms, the chapter's first scene (or, while it is not built, the console line).
    void startCardTimer(double ms = 7000);
    // A sepia filter on obj whose intensity goes from `from` to `to` over ms (ms 0: stays).
    static std::shared_ptr<engine::Filter> sepia(const engine::DisplayObjectPtr& obj, double from, double to = 0,
                                                 double ms = 0);

private:
    void buildCard(const engine::GroupPtr& group) final;
    bool leaveTimerAtOnce() const final;
    bool firstSceneBuilt() const;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace menus
