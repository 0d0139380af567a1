// The combination lock popup.
#include "play/locker.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "play/popup_game.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"

namespace locker {

namespace {

// One object serves each opening of the lock, so show resets what the last one left. The wheels
// report touches to onWheel, which only records them; the decision to open is taken by the
// repeating check.
class Locker : public play::PopupGame {
public:
    Locker() : PopupGame(Restore::AtOnce) {}

    void show(std::vector<int> code, std::function<void()> onOpen) {
        code_ = std::move(code);
        onOpen_ = std::move(onOpen);
        // With this false until a wheel is let go, a code of 0, 0, 0 cannot open the lock by
        // itself at rest.
        released_ = false;
        // 2.
        engine::GroupPtr g = open();
        const double cx = engine::centerX(), cy = engine::centerY();
        auto face = engine::newImage(g.get(), "img/lockerPointer.png", cx, cy);
        face->name = "lockerFace";
        face->addTapListener([](const engine::TapEvent&) { return true; });
        face->addTouchListener([](const engine::TouchEvent&) { return true; });
        // Digit centres lie 50 apart from 25 to 475. Digit 3 sits at 175, so a content offset of
        // -150 brings it to 25, where digit 0 is at rest; digitAt relies on this spacing.
        for (int d = 0; d < 10; ++d) positions_[static_cast<size_t>(d)] = 25 + 50 * d;
        const double top = cy - face->height() / 2 + 20;
        const double xs[3] = {cx - 75, cx, cx + 75};
        for (int i = 0; i < 3; ++i) {
            engine::ScrollViewOptions o;
            o.left = xs[i] - 25;
            o.top = top;
            o.width = 50;
            o.height = 55;
            o.horizontalScrollDisabled = true;
            o.hideBackground = true;
            o.hideScrollBar = true;
            o.friction = 0.8;
            o.listener = [this](const engine::ScrollEvent& e) { onWheel(e); };
            auto w = engine::ScrollView::create(g.get(), o);
            w->name = "lockerWheel" + std::to_string(i + 1);
            for (int d = 0; d < 10; ++d) {
                engine::TextOptions t;
                t.text = std::to_string(d);
                t.font = "Minecraft";
                t.fontSize = 60;
                t.align = engine::TextAlign::Center;
                // Made without a parent, because insertContent below places it in the wheel's
                // scrolling content.
                auto digit = engine::newText(nullptr, t, 20, positions_[static_cast<size_t>(d)]);
                digit->name = "lockerDigit";
                w->insertContent(digit);
            }
            wheels_[static_cast<size_t>(i)] = w;
        }
        addExitButton();
        // 3.
        ownTimer(1000, [this](const engine::TimerEvent&) { check(); }, 0);
    }

    std::shared_ptr<engine::ScrollView> wheel(int n) const {
        if (n < 1 || n > 3 || !group()) return nullptr;
        return wheels_[static_cast<size_t>(n - 1)];
    }

protected:
    void onRemoved() override {
        // Drops the references to the scroll views, which this object would otherwise keep after
        // the popup has gone.
        wheels_ = {};
        positions_ = {};
    }

private:
    void check() {
        if (!acceptsInput() || !released_) return;
        for (int i = 0; i < 3; ++i) {
            // A code shorter than three gives -1 here. The range test below must reject it, since
            // shownDigit also returns -1 for a wheel between digits and the two would match.
            const int want = static_cast<size_t>(i) < code_.size() ? code_[static_cast<size_t>(i)] : -1;
            if (want < 0 || want > 9 || shownDigit(i + 1) != want) return;
        }
        solved(onOpen_);
    }

    void onWheel(const engine::ScrollEvent& e) {
        // Shared by the three wheels: touching any of them again holds the check back until that
        // touch ends.
        released_ = e.phase == "ended";
        if (e.phase == "began") startY_ = e.y;
        // Compares touch positions, not content offsets: from 200 to 189 ticks, from 200 to 190
        // does not.
        if (e.phase == "ended" && std::abs(e.y - startY_) > 10) {
            util::playSoundEffect("ticking");
            util::makeTimer(300, [] { util::stopEffect(); }, 2);
        }
    }

    std::vector<int> code_;
    std::function<void()> onOpen_;
    std::array<std::shared_ptr<engine::ScrollView>, 3> wheels_{};
    std::array<double, 10> positions_{};
    bool released_ = false;
    double startY_ = 0;
};

Locker& get() { return play::popupInstance<Locker>(); }

}  // namespace

void show(std::vector<int> code, std::function<void()> onOpen) {
    // Callers open the lock only while it is closed; a call while it shows is skipped.
    if (!engine::Engine::exists() || get().isShowing()) return;
    get().show(std::move(code), std::move(onOpen));
}

void hide() { get().hide(); }

bool isShowing() { return get().isShowing(); }

std::shared_ptr<engine::ScrollView> wheel(int n) { return get().wheel(n); }

// Returns -1 both for a wheel that is not there and for one between digits.
int shownDigit(int n) {
    auto w = wheel(n);
    return w ? digitAt(w->contentPosition().y) : -1;
}

// The bands are 26 wide and 50 apart, so at most one digit fits. An offset of -160 is 10 from
// digit 3 and shows it; -125 is 25 from both 2 and 3 and shows none.
int digitAt(double y) {
    for (int d = 0; d <= 9; ++d)
        if (std::abs(y + 50 * d) < 13) return d;
    return -1;
}

}  // namespace locker
