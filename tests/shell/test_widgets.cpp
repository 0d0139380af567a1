// The shared interface pieces, driven headless: framed buttons under a finger, toasts and hints on
// the virtual clock, the chapter title across a scene change, and the small controls.
#include <gtest/gtest.h>

#include <optional>

#include "engine/filter.h"
#include "shell/util_effects.h"
#include "shell/util_widgets.h"
#include "tests/shell/test_widgets_fixture.h"

using namespace uitest;
using engine::TouchPhase;

namespace {

// Drives the util widgets with simulated touches and a stepped clock, then reads back the display
// objects they built. Buttons and small controls go into a layer made anew for each test, while
// toasts and hints go on the engine's stage and so outlive a change of scene. The timing tests
// stop one frame short of a deadline, check that nothing has happened, and then take the last
// frame. Widgets are looked up by name on the stage or through the parts their makers return.
class ShellWidgetsTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the layer is made after whatever UiTest prepares.
        // The layer has no parent given here.
        UiTest::SetUp();
        layer = engine::newGroup(nullptr);
        layer->name = "testLayer";
    }

    // The x and y given are also the centre that buttonBg uses for its frame, so the touch tests
    // can aim at the same point.
    std::shared_ptr<engine::TextObject> label(const std::string& s, double boxW, double x, double y) {
        engine::TextOptions o;
        o.text = s;
        o.font = util::getfont();
        o.fontSize = 16;
        o.width = boxW;
        o.height = 30;
        o.align = engine::TextAlign::Center;
        return engine::newText(layer.get(), o, x, y);
    }

    // Frames of the clock: a timer of ms made now fires in exactly this many frames.
    static int framesFor(double ms) { return static_cast<int>(std::ceil(ms / engine::kFrameMs - 1e-9)); }

    engine::GroupPtr layer;
};

// Compares each channel with a tolerance, because colours held as floating point need not match a
// decimal literal to the last bit.
bool colorIs(const engine::Color& c, double r, double g, double b, double a) {
    return std::abs(c.r - r) < 1e-9 && std::abs(c.g - g) < 1e-9 && std::abs(c.b - b) < 1e-9 && std::abs(c.a - a) < 1e-9;
}

}  // namespace

// ---- Framed button ---------------------------------------------------------------------------------

TEST_F(ShellWidgetsTest, ButtonBgFramesTheTextInItsParentWithBarsOutsideAndTheTextInFront) {
    auto text = label("OK", 180, 300, 200);
    auto parts = util::buttonBg(text, {});
    ASSERT_TRUE(parts.bg && parts.leftBar && parts.rightBar);
    EXPECT_EQ(parts.bg->parent(), layer.get());
    // The frame is the text box of 180 plus 4, and each bar sits 94 from the centre: half of 184
    // plus 2. The bars are 26 high, 4 less than the frame.
    EXPECT_EQ(parts.bg->width(), 184);
    EXPECT_EQ(parts.bg->height(), 30);
    EXPECT_EQ(parts.bg->x, 300);
    EXPECT_EQ(parts.bg->y, 200);
    EXPECT_TRUE(colorIs(parts.bg->fill, 0, 0, 0, 0.4));
    EXPECT_TRUE(colorIs(parts.bg->stroke, 0.6, 0.5, 0.15, 0.4));
    EXPECT_EQ(parts.bg->strokeWidth, 2);
    EXPECT_EQ(parts.leftBar->x, 300 - 94);
    EXPECT_EQ(parts.rightBar->x, 300 + 94);
    EXPECT_EQ(parts.leftBar->width(), 2);
    EXPECT_EQ(parts.leftBar->height(), 26);
    EXPECT_EQ(layer->children().back(), text) << "the text is drawn over its frame";
    EXPECT_EQ(util::bgOf(text.get()), parts.bg);
    // The link goes one way, from the text to its frame; asking the frame itself gives null.
    EXPECT_EQ(util::bgOf(parts.bg.get()), nullptr);
}

// A press has to begin on the frame, stay on it and end on it. The frame here is 30 high, so a
// slide of 5 stays inside and one of 60 leaves. Coming back after leaving doesn't revive the
// press.
TEST_F(ShellWidgetsTest, ButtonCallsBackOnlyForAReleaseThatNeverLeftTheFrame) {
    struct Step {
        TouchPhase phase;
        double dx, dy;  // from the frame's centre
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        int calls;
    } cases[] = {
        {"press and release", {{TouchPhase::Began, 0, 0}, {TouchPhase::Ended, 0, 0}}, 1},
        {"a small slide inside", {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 30, 5}, {TouchPhase::Ended, 30, 5}}, 1},
        {"out and released outside", {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 0, 60}, {TouchPhase::Ended, 0, 60}}, 0},
        {"out and back in",
         {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 0, 60}, {TouchPhase::Moved, 0, 0}, {TouchPhase::Ended, 0, 0}}, 0},
        {"pressed elsewhere, released on it",
         {{TouchPhase::Began, 0, 80}, {TouchPhase::Moved, 0, 0}, {TouchPhase::Ended, 0, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto text = label("Go", 100, 250, 150);
        int calls = 0;
        auto parts = util::buttonBg(text, [&](const engine::TouchEvent& e) {
            ++calls;
            EXPECT_EQ(e.phase, TouchPhase::Ended);
        });
        for (const auto& s : c.steps) g.touch(s.phase, 250 + s.dx, 150 + s.dy);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(parts.bg->isFocused);
        EXPECT_TRUE(colorIs(parts.bg->fill, 0, 0, 0, 0.4)) << "the resting colour is back";
        // The finger must be let go in every case, also when no call was made, or later touches
        // would still be sent to this frame.
        EXPECT_EQ(g.eng().input().focus(0), nullptr);
        // The next case puts its button on the same spot, so this text and frame are taken away to
        // leave the touches to the new one.
        text->removeSelf();
        parts.bg->removeSelf();
    }
}

TEST_F(ShellWidgetsTest, PressTurnsTheFrameGoldAndLeavingRestoresItAtOnce) {
    auto text = label("Go", 100, 250, 150);
    int calls = 0;
    auto parts = util::buttonBg(text, [&](const engine::TouchEvent&) { ++calls; });
    // Focus is held twice, as a flag on the frame and as the input system's target for touch 0, so
    // both are checked.
    g.touch(TouchPhase::Began, 250, 150);
    EXPECT_TRUE(colorIs(parts.bg->fill, 0.6, 0.5, 0.15, 0.3));
    EXPECT_TRUE(parts.bg->isFocused);
    EXPECT_EQ(g.eng().input().focus(0), parts.bg.get());
    // 80 below the centre is well outside the 15 of half a frame height. The colour is checked
    // before the release, because leaving alone must restore it.
    g.touch(TouchPhase::Moved, 250, 230);
    EXPECT_TRUE(colorIs(parts.bg->fill, 0, 0, 0, 0.4)) << "restored as soon as the finger leaves";
    EXPECT_FALSE(parts.bg->isFocused);
    g.touch(TouchPhase::Ended, 250, 230);
    EXPECT_EQ(calls, 0);
}

TEST_F(ShellWidgetsTest, DisabledButtonShowsFaintOrangeAndStillCallsBackAndCustomColourRestores) {
    auto text = label("Continue", 120, 250, 150);
    int calls = 0;
    auto parts = util::buttonBg(text, [&](const engine::TouchEvent&) { ++calls; });
    // The flag changes just the colour of a press. The callback still runs, so an action that
    // should be refused has to look at the flag itself.
    parts.bg->disabled = true;
    // A custom colour replaces the usual resting one: after the release the frame takes this fill
    // and not the black at 0.4.
    parts.bg->customColor = [](util::ButtonFrame& f) { f.setFillColor(0.2, 0.3, 0.4, 0.5); };
    g.touch(TouchPhase::Began, 250, 150);
    EXPECT_TRUE(colorIs(parts.bg->fill, 1, 0.5, 0.15, 0.1));
    g.touch(TouchPhase::Ended, 250, 150);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(colorIs(parts.bg->fill, 0.2, 0.3, 0.4, 0.5));
}

TEST_F(ShellWidgetsTest, AButtonThatRemovesItselfInItsActionIsSafe) {
    auto text = label("Close", 120, 250, 150);
    int calls = 0;
    auto parts = util::buttonBg(text, [&](const engine::TouchEvent&) {
        ++calls;
        // The layer holds the button whose touch is still being handled. The parts variable keeps
        // its own reference to the frame, which is why it can still be asked about removal
        // afterwards.
        layer->removeSelf();
    });
    g.tap(250, 150);
    g.advance(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(parts.bg->isRemoved());
}

// ---- Toasts ----------------------------------------------------------------------------------------

TEST_F(ShellWidgetsTest, ToastLiesOnTheStageAboveEverySceneFramedAroundItsText) {
    g.gotoScene("uitest_room");
    auto toast = util::newToast("Hello", 200, 150, 250, 20, {}, true);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->parent(), g.eng().stage().get());
    // The last child of a group is drawn on top, so being last on the stage puts the toast over
    // the scene.
    EXPECT_EQ(g.eng().stage()->children().back(), toast);
    auto frame = std::dynamic_pointer_cast<engine::RectObject>(g.find("toastFrame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->x, 200);
    // The toast was asked for at y 150 but lies 50 higher. Its frame is 100 wider and 10 higher
    // than the text box of 250 by 20.
    EXPECT_EQ(frame->y, 100);
    EXPECT_EQ(frame->width(), 350);
    EXPECT_EQ(frame->height(), 30);
    EXPECT_TRUE(colorIs(frame->fill, 0, 0, 0, 0.7));
    auto bars = g.findAll("toastBar");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->x, 200 - 176);
    EXPECT_EQ(bars[1]->x, 200 + 176);
    EXPECT_EQ(bars[0]->height(), 26);
    auto text = std::dynamic_pointer_cast<engine::TextObject>(g.find("toastText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(text->options().fontSize, 10);
    EXPECT_EQ(text->width(), 250);
    EXPECT_EQ(text->height(), 20);
    EXPECT_EQ(text->y, 100);
}

TEST_F(ShellWidgetsTest, ToastGoesAfterItsTimeOnlyWhenAutoRemoveIsTrue) {
    const struct {
        std::optional<bool> autoRemove;
        double ms;
        bool goes;
    } cases[] = {
        {std::nullopt, 3000, false},
        {true, 3000, true},
        {true, 1000, true},
        {false, 3000, false},  // false keeps the toast: its caller removes it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "autoRemove " << (c.autoRemove ? (*c.autoRemove ? "true" : "false") : "none")
                                        << " ms " << c.ms);
        auto toast = util::newToast("x", 100, 100, 100, 20, {}, c.autoRemove, c.ms);
        // For 3000 ms this runs 89 frames, and the single frame after the check brings the count
        // to 90, the one in which the timer fires.
        g.advance(framesFor(c.ms) - 1);
        EXPECT_FALSE(toast->isRemoved()) << "still there a frame before its time";
        g.advance(1);
        EXPECT_EQ(toast->isRemoved(), c.goes);
        // Another 60 frames show that a toast meant to stay isn't just removed late.
        g.advance(60);
        EXPECT_EQ(toast->isRemoved(), c.goes);
        toast->removeSelf();
    }
}

TEST_F(ShellWidgetsTest, EachToastKeepsItsOwnCompletionSoAnotherToastCannotCancelIt) {
    int first = 0, second = 0;
    auto a = util::newToast("a", 100, 100, 100, 20, [&] { ++first; }, true);
    // The starts are 1000 ms apart, so the completions are due at 3000 and 4000 ms. One timer
    // shared by both toasts would lose the first when the second is made.
    g.advanceMs(1000);
    auto b = util::newToast("b", 100, 100, 100, 20, [&] { ++second; }, true);
    g.advanceMs(2000);
    EXPECT_EQ(first, 1) << "the first toast's completion runs at its own 3000 ms";
    EXPECT_EQ(second, 0);
    g.advanceMs(1000);
    EXPECT_EQ(second, 1);
    g.advanceMs(5000);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ShellWidgetsTest, AToastRemovedByItsCallerBeforeItsTimeDoesNotComplete) {
    int first = 0, second = 0;
    auto a = util::newToast("a", 100, 100, 100, 20, [&] { ++first; }, true);
    auto b = util::newToast("b", 100, 100, 100, 20, [&] { ++second; });
    g.advanceMs(1000);
    // Removing the toast by hand also cancels its completion. The second toast has no autoRemove,
    // yet its completion runs at 3000 ms and the toast stays on the stage.
    a->removeSelf();  // its window was closed by the other one
    g.advanceMs(3000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "a toast without autoRemove still completes";
    EXPECT_FALSE(b->isRemoved());
}

TEST_F(ShellWidgetsTest, ToastTimersOutliveTheReturnToTheMenu) {
    g.gotoScene("uitest_room");
    int done = 0;
    auto toast = util::newToast("bye", 100, 100, 100, 20, [&] { ++done; }, true);
    // The flag and the timer stop imitate leaving a game for the menu. The flag is global, so it
    // is set back once the scene has changed.
    util::exiting = true;
    util::stopAllTimers();
    g.gotoScene("uitest_other");
    util::exiting = false;
    g.advanceMs(3000);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(toast->isRemoved());
}

TEST_F(ShellWidgetsTest, StartUpsPressTwiceToastRunsItsCompletionAndGoesAfterThreeSeconds) {
    int done = 0;
    auto toast = util::newToast(conversation::getStory(235), engine::centerX(), engine::centerY(), 250, 20,
                                [&] { ++done; }, true, 3000);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->name, "toast");
    g.advanceMs(3000);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(toast->isRemoved());
}

TEST_F(ShellWidgetsTest, HintsShownTwiceGoEachFiveSecondsAfterItsOwnStart) {
    util::showHint("Look under the rug.");
    g.advanceMs(1000);
    util::showHint("Look under the rug.");
    auto hints = onStage("hint");
    ASSERT_EQ(hints.size(), 2u);
    for (const auto& h : hints) {
        auto& grp = static_cast<engine::Group&>(*h);
        auto frame = grp.child(0);
        EXPECT_EQ(frame->x, engine::centerX());
        EXPECT_EQ(frame->y, engine::centerY() + 50);
        EXPECT_EQ(frame->width(), 400);
        EXPECT_EQ(frame->height(), 40);
    }
    // With the first 1000 ms this ends one frame before 5000 ms, when both hints must still be
    // there. The second, started 1000 ms later, goes at 6000 ms.
    g.advanceMs(4000 - engine::kFrameMs);
    EXPECT_EQ(onStage("hint").size(), 2u);
    g.advanceMs(engine::kFrameMs);
    EXPECT_EQ(onStage("hint").size(), 1u) << "the first goes 5000 ms after it was shown";
    g.advanceMs(1000);
    EXPECT_TRUE(onStage("hint").empty());
}

TEST_F(ShellWidgetsTest, ChapterTitleBandsTheSceneAndItsToastOutlivesTheScene) {
    g.gotoScene("uitest_room");
    auto room = g.eng().scenes().current()->view();
    util::getChapterTitle("The House", room);
    auto band = g.find("chapterBand");
    auto title = std::dynamic_pointer_cast<engine::TextObject>(g.find("chapterTitle"));
    ASSERT_TRUE(band && title);
    // The band and title are children of the room's view and go with it, while the toast below is
    // on the stage. This difference in parent is why just the toast survives the scene change.
    EXPECT_EQ(band->parent(), room.get());
    EXPECT_EQ(title->parent(), room.get());
    EXPECT_EQ(band->width(), engine::contentWidth() + 100);
    EXPECT_EQ(band->height(), 40);
    EXPECT_EQ(band->y, engine::centerY() - 10);
    EXPECT_TRUE(colorIs(band->fill, 0, 0, 0, 0.5));
    EXPECT_EQ(title->text(), "The House");
    EXPECT_EQ(title->options().fontSize, 20);
    EXPECT_EQ(title->y, engine::centerY() - 10);
    EXPECT_TRUE(colorIs(title->fill, 1, 1, 1, 1));

    auto toasts = onStage("chapterToast");
    ASSERT_EQ(toasts.size(), 1u);
    auto& grp = static_cast<engine::Group&>(*toasts[0]);
    EXPECT_EQ(grp.child(0)->width(), 350);
    EXPECT_EQ(grp.child(0)->height(), 75);
    EXPECT_EQ(grp.child(0)->y, engine::centerY() + 55);
    auto text = std::dynamic_pointer_cast<engine::TextObject>(grp.children().back());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), conversation::getStory(20102));

    g.advanceMs(2000);
    g.gotoScene("uitest_other");
    EXPECT_TRUE(band->isRemoved());
    // 2000 ms passed before the scene change, so this stops one frame short of 10000 ms, counted
    // from the title and not from the new scene.
    g.advanceMs(8000 - engine::kFrameMs);
    EXPECT_EQ(onStage("chapterToast").size(), 1u);
    g.advanceMs(engine::kFrameMs);
    EXPECT_TRUE(onStage("chapterToast").empty()) << "10000 ms after the title card, in whatever scene";
}

// ---- Small controls ----------------------------------------------------------------------------------

TEST_F(ShellWidgetsTest, ExitButtonClicksAndShowsOnWithoutPlayingItAndLetsThePuzzleCloseToo) {
    auto button = util::createExitButton(layer);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->parent(), layer.get());
    EXPECT_EQ(button->x, engine::contentWidth() - 50);
    EXPECT_EQ(button->y, util::bottom() - 30);
    EXPECT_EQ(button->width(), 32);
    EXPECT_EQ(button->height(), 32);
    EXPECT_EQ(button->sequence(), "off");
    EXPECT_EQ(button->sheetFrame(), 2);
    EXPECT_FALSE(button->isPlaying());
    EXPECT_TRUE(colorIs(button->fill, 1, 1, 0.8, 1));
    EXPECT_TRUE(button->hasSequence("blink"));

    int closed = 0;
    button->addTapListener([&](const engine::TapEvent&) {
        ++closed;
        // The button has its own tap handling besides this listener. Both must run for one tap:
        // the sound and the "on" picture come from the button, the closing from here.
        return false;
    });
    tapObject(button);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(playsOn("sound/cancelButton.wav", kCommonChannel), 1);
    EXPECT_EQ(button->sequence(), "on");
    EXPECT_FALSE(button->isPlaying());
}

TEST_F(ShellWidgetsTest, RadioButtonShowsUnselectedFirstAndSelectedOnFrameTwo) {
    auto radio = util::createRadioButton(layer, 40, 60);
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->x, 40);
    EXPECT_EQ(radio->y, 60);
    EXPECT_EQ(radio->sequence(), "unselected");
    EXPECT_EQ(radio->sheetFrame(), 1);
    // Choosing a sequence shows its frame at once, with no need to play it or advance the clock.
    radio->setSequence("selected");
    EXPECT_EQ(radio->sheetFrame(), 2);
}

TEST_F(ShellWidgetsTest, SelectorHoldsItsTextsAndArrowsInItsOwnGroup) {
    auto sel = util::createSelettore(layer);
    ASSERT_TRUE(sel.group && sel.title && sel.value && sel.leftArrow && sel.rightArrow);
    // Places inside the group are relative to it, so the arrows at -50 and 50 and the value at y
    // 25 move along when a caller places the group.
    EXPECT_EQ(sel.group->parent(), layer.get());
    EXPECT_EQ(sel.group->numChildren(), 4);
    EXPECT_EQ(sel.title->text(), "");
    EXPECT_EQ(sel.title->options().fontSize, 14);
    EXPECT_EQ(sel.title->width(), 200);
    EXPECT_TRUE(colorIs(sel.title->fill, 0.8, 0.8, 0.8, 1));
    EXPECT_EQ(sel.value->y, 25);
    EXPECT_EQ(sel.value->options().fontSize, 12);
    EXPECT_TRUE(colorIs(sel.value->fill, 0.6, 0.5, 0.15, 1));
    EXPECT_EQ(sel.leftArrow->x, -50);
    EXPECT_EQ(sel.rightArrow->x, 50);
    EXPECT_EQ(sel.leftArrow->y, 25);
    // Each arrow carries its step in data, -1 or 1, so one handler can serve both by reading it
    // from the arrow that was tapped.
    EXPECT_EQ(sel.leftArrow->data["dir"], -1);
    EXPECT_EQ(sel.rightArrow->data["dir"], 1);
    EXPECT_EQ(sel.leftArrow->xScale, 1);
    EXPECT_EQ(sel.rightArrow->xScale, -1) << "the right arrow is the left one mirrored";
    for (const auto& a : {sel.leftArrow, sel.rightArrow}) {
        ASSERT_TRUE(a->filter());
        EXPECT_EQ(a->filter()->kind(), engine::FilterKind::Pixelate);
        EXPECT_EQ(a->filter()->param("numPixels"), 2);
    }
}

TEST_F(ShellWidgetsTest, GameOverIsHiddenAtTheCentreAndBlinksTowardRedFirst) {
    auto t = util::createGameOver(layer);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "GAME OVER");
    EXPECT_EQ(t->options().fontSize, 50);
    EXPECT_EQ(t->x, engine::centerX());
    EXPECT_EQ(t->y, engine::centerY());
    // The blink changes the fill and not the alpha, so it already runs while the text is hidden,
    // and the text stays unseen until a caller raises alpha.
    EXPECT_EQ(t->alpha, 0);
    EXPECT_EQ(util::blinkingObj(), t);
    g.advanceMs(500);
    EXPECT_NEAR(t->fill.r, 1, 1e-6) << "the first step goes to (1, 0, 0)";
    EXPECT_NEAR(t->fill.g, 0, 1e-6);
    // The blinking object is kept by util, not by the layer, so the test stops it instead of
    // leaving it for the next one.
    util::stopBlinkingObj();
}

TEST_F(ShellWidgetsTest, CaptionIsTurnedHiddenAndBelowTheCentre) {
    auto t = util::createFumetto(layer, "POW!");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "POW!");
    EXPECT_EQ(t->options().fontSize, 30);
    EXPECT_EQ(t->rotation, 10);
    // The caption is made in place but hidden, so showing it is up to the caller.
    EXPECT_EQ(t->alpha, 0);
    EXPECT_EQ(t->x, engine::centerX());
    EXPECT_EQ(t->y, engine::centerY() + 50);
    EXPECT_EQ(t->parent(), layer.get());
}

TEST_F(ShellWidgetsTest, ImagePlacerUsesTheNaturalSizeCentredWhereAsked) {
    auto img = util::createNewImage("img/cup.png", 10, 20, layer);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->parent(), layer.get());
    EXPECT_EQ(img->x, 10);
    EXPECT_EQ(img->y, 20);
    // No size was passed in, so 48 by 48 comes from the picture itself. The check for missing
    // assets then rules out that the file wasn't found.
    EXPECT_EQ(img->width(), 48);
    EXPECT_EQ(img->height(), 48);
    EXPECT_TRUE(g.missingAssets().empty());
}
