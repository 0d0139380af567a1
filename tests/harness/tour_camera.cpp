/*
 * Takes pictures during a played tour from a listener that runs on the game's frames. On each call
 * watch() compares the current scene, line, focused hotspot, panel and menu with what it
 * remembered, and calls shot() when one of them has changed in a way worth keeping. shot() numbers
 * the picture, saves it and adds describe()'s text to the log. Some memory is cleared at each
 * change of scene and some lasts for the whole tour, which decides what can be pictured twice.
 */
#include "tests/harness/tour_camera.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_frame.h"

namespace harness::tour {

namespace fs = std::filesystem;

std::string screensDir() {
    const char* d = std::getenv("BRINDLEMOOR_SCREENS");
    return d ? d : "";
}

Options deviceOptions(Options o) {
    if (const char* l = std::getenv("BRINDLEMOOR_SCREENS_LANG"); l && *l) o.lang = l;
    if (const char* d = std::getenv("BRINDLEMOOR_SCREENS_DEVICE")) {
        int w = 0, h = 0;
        // Both numbers must be read and be above zero: "1024x768" sets the two sizes, while "1024"
        // alone reads one number and leaves the base screen as it was.
        if (std::sscanf(d, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            o.deviceWidth = w;
            o.deviceHeight = h;
        }
    }
    return o;
}

Camera::Camera(Game& g, Player& p, const std::string& name, Lines lines)
    : g_(g), p_(p), dir_(fs::path(screensDir()) / name), lines_(lines) {
    fs::create_directories(dir_);
    // The log is opened for appending, so a second run adds to it, while picture numbers start
    // again at 001 and console.txt is written over.
    log_.open(dir_ / "shots.txt", std::ios::app);
    // The listener holds this camera's address, so the destructor has to remove it, and the game
    // must outlive the camera.
    listener_ = g_.eng().addFrameListener([this] { watch(); });
}

Camera::~Camera() {
    g_.eng().removeFrameListener(listener_);
    saveConsole();
}

void Camera::wantLines(std::set<int> ids) { wanted_.insert(ids.begin(), ids.end()); }

// frames is a divisor in watch(), so it must not be zero. A second call for the same scene
// replaces the first.
void Camera::every(const std::string& scene, int frames) { periodic_[scene] = frames; }

void Camera::watchFor(std::string what, std::function<bool()> showing) {
    watched_.push_back({std::move(what), std::move(showing)});
}

void Camera::saveConsole() {
    std::ofstream c(dir_ / "console.txt");
    for (const auto& l : g_.console()) c << l << "\n";
}

void Camera::shot(const std::string& what) {
    char num[16];
    std::snprintf(num, sizeof num, "%03d", ++count_);
    std::string file = std::string(num) + "-" + g_.currentScene() + "-" + what + ".png";
    // A slash in a scene or speaker name would be taken as a folder, so it is replaced before the
    // path is built.
    for (char& c : file)
        if (c == '/' || c == ' ' || c == ':') c = '_';
    g_.screenshot((dir_ / file).string());
    log_ << file << "\n" << describe() << "\n";
    // Flushed after each picture, so the log keeps its entries if the test dies midway.
    log_.flush();
}

void Camera::line(int id) {
    if (p_.waitForLine(id)) shot("line" + std::to_string(id));
}

std::string Camera::describe() const {
    std::ostringstream o;
    o << "  frame " << g_.frame();
    if (storyboard::currentId() > 0)
        o << "  line " << storyboard::currentId() << " [" << p_.talkerLabel() << "] \"" << storyboard::fullText() << "\"";
    o << "\n";
    play::Room* r = play::currentRoom();
    const engine::DisplayObject* bg = r && r->background() ? r->background().get() : nullptr;
    for (const auto& c : personaggi::personaggiAttivi()) {
        if (!c || !c->isOnStage()) continue;
        const engine::Bounds b = c->contentBounds();
        o << "  " << c->data.value("name", c->name) << " x " << c->x << " feet " << b.yMax;
        if (bg) o << " (floor " << bg->contentBounds().yMax << ")";
        o << " alpha " << c->alpha << " dir " << c->data.value("dir", std::string("?")) << "\n";
    }
    if (storyboard::focusedItem && storyboard::focusedItem->x())
        o << "  focus x " << *storyboard::focusedItem->x() << " comment " << storyboard::focusedItem->index << "\n";
    return o.str();
}

void Camera::watch() {
    const std::string scene = g_.currentScene();
    // Speakers, the longest line and the panel and menu pictures start afresh in each scene;
    // shownLines_ and focused_ are kept, so coming back to a room does not repeat those.
    if (scene != scene_) {
        scene_ = scene;
        enteredAt_ = g_.frame();
        settled_ = false;
        speakers_.clear();
        longest_ = 0;
        inventoryShot_ = menuShot_ = false;
        shot("entered");
    }
    // Settled: a second in, or the first line, or the hero free to walk.
    if (!settled_ && (g_.frame() - enteredAt_ > 60 || storyboard::currentId() > 0 ||
                      (!storyboard::narrationOn && walker::canWalk && g_.frame() - enteredAt_ > 20))) {
        settled_ = true;
        shot("settled");
    }
    // With a period of 90, pictures come 90 and 180 frames after the entry, named t3s and t6s,
    // since the name counts 30 frames to a second.
    if (auto it = periodic_.find(scene);
        it != periodic_.end() && g_.frame() > enteredAt_ && (g_.frame() - enteredAt_) % it->second == 0)
        shot("t" + std::to_string((g_.frame() - enteredAt_) / 30) + "s");

    const int id = storyboard::currentId();
    // A finished line stays up for many frames; lastLine_ lets it through once, and is cleared
    // when no line shows so that the same line can count again later.
    if (id > 0 && p_.isLineComplete() && id != lastLine_) {
        lastLine_ = id;
        const std::string label = p_.talkerLabel();
        const size_t len = storyboard::fullText().size();
        // A wanted line is taken before the other rules and does not enter speakers_, so that
        // speaker's next line still counts as the first.
        if (wanted_.count(id))
            shot("line" + std::to_string(id));
        else if (lines_ == Lines::Each) {
            if (shownLines_.insert(id).second) shot("line" + std::to_string(id));
        } else if (lines_ == Lines::Speakers) {
            if (speakers_.insert(label).second)
                shot("line" + std::to_string(id) + "-" + (label.empty() ? "narration" : label));
            else if (len > longest_ + 20)
                shot("line" + std::to_string(id) + "-long");
        }
        // Raised by each completed line, pictured or not. After lines of 40 and 55 characters the
        // mark is 55, so a known speaker's line needs at least 76 to be called long.
        longest_ = std::max(longest_, len);
    }
    if (id == 0) lastLine_ = 0;

    const auto& f = storyboard::focusedItem;
    if (f && f.get() != lastFocus_ && alertShown()) {
        // Remembered only once the alert icon is visible, so a focus whose icon appears some
        // frames later is still caught. The key holds x too, so two hotspots sharing a comment
        // index in one scene each get a picture.
        lastFocus_ = f.get();
        if (focused_.insert(scene + "/" + std::to_string(f->index) + "/" + std::to_string(int(f->x().value_or(-1))))
                .second)
            shot("focus" + std::to_string(f->index));
    }
    if (!f) lastFocus_ = nullptr;

    // The panel slides in: the picture a few frames after it opened.
    if (inventario::opened() && !inventoryShot_ && inventoryOpenedAt_ < 0) inventoryOpenedAt_ = g_.frame();
    if (!inventario::opened()) inventoryOpenedAt_ = -1;
    if (inventoryOpenedAt_ >= 0 && !inventoryShot_ && g_.frame() - inventoryOpenedAt_ >= 4) {
        // Stays set until the scene changes, so opening the panel again in the same scene gives no
        // second picture.
        inventoryShot_ = true;
        shot("inventory");
    }
    // The menu two frames after it opened, when the room has hidden the alert icon.
    if (personaggiConversation::showing() && personaggiConversation::phase() == 0) {
        if (menuSince_ < 0) menuSince_ = g_.frame();
        if (!menuShot_ && g_.frame() - menuSince_ >= 2) {
            menuShot_ = true;
            shot("choiceMenu");
        }
    } else {
        menuSince_ = -1;
        // Unlike the inventory's, this mark is cleared when the menu goes or leaves phase 0, so
        // the next menu in the scene is pictured too.
        menuShot_ = false;
    }
    for (auto& w : watched_) {
        const bool now = w.showing();
        if (now && !w.was) shot(w.what);
        // Keeping the last answer gives one picture for each change from false to true, not one
        // for each frame it stays true.
        w.was = now;
    }
}

bool Camera::alertShown() const {
    auto a = g_.find("alert");
    // An icon that is still almost transparent does not count as shown yet.
    return a && a->isOnStage() && a->isVisible && a->alpha > 0.05;
}

}  // namespace harness::tour
