/*
 * Drives the scroll view and the text field through the engine as a player would, with touches
 * given to Input and with keys and text queued for the next frame. The scroll tests follow a touch
 * from a row to the view that takes it over, then the drag, the glide and the limits of the
 * content. The text tests follow typed bytes through focus, caret and length limits to the events
 * a listener gets. Most of this runs with drawing off; the final test draws, and reads pixels back
 * from a screenshot. Many checks need a step between two inputs, since speed, glides and queued
 * text advance by frames.
 */
#include "engine/widgets.h"

#include <SDL_image.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/utf8.h"

using namespace engine;

namespace {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        o.draw = false;
        e = std::make_unique<Engine>(o);
        e->step();
    }
    // Runs before the fixture's members are destroyed, so the engine goes first and widgets still
    // held by a derived fixture are released after it. Their destructors have to cope with that.
    void TearDown() override { e.reset(); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) e->step();
    }
    Input& in() { return e->input(); }
    std::unique_ptr<Engine> e;
};

// ---- Scroll view ----

// The chapter list's layout: a 150-high view at top 80 with six 80-high rows 85 apart from y 40.
class ScrollViewTest : public WidgetTest {
protected:
    // The base comes first, because the view and in() need a running engine.
    void SetUp() override {
        WidgetTest::SetUp();
        ScrollViewOptions o;
        o.left = 0, o.top = 80, o.width = 569, o.height = 150;
        o.hideBackground = true, o.hideScrollBar = true, o.horizontalScrollDisabled = true;
        o.listener = [this](const ScrollEvent& s) { phases.push_back(s.phase), lastYStart = s.yStart; };
        view = ScrollView::create(nullptr, o);
        for (int i = 0; i < 6; ++i) {
            auto row = std::make_shared<RectObject>(400, 80);
            row->x = 284;
            // y is the row's centre, so the rows reach from 0 to 80, from 85 to 165 and so on. The
            // last is centred on 40 + 85 * 5 = 465 and ends at 505.
            row->y = 40 + 85 * i;
            row->name = "row" + std::to_string(i);
            // The row owns its listener, so a shared pointer captured there would keep the row
            // alive for good.
            std::weak_ptr<RectObject> weak = row;
            // The game's row handler: hand the touch over after more than 10 units vertically.
            row->addTouchListener([this, i, weak](const TouchEvent& t) {
                auto r = weak.lock();
                // From here on the touch belongs to this row, even when the finger leaves it.
                if (t.phase == TouchPhase::Began) in().setFocus(r, t.id);
                if (t.phase == TouchPhase::Moved && std::abs(t.y - t.yStart) > 10) view->takeFocus(t);
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
                    // Cancelled counts as a selection too, so an empty list shows that the row got
                    // neither ending after a handover.
                    selected.push_back(i);
                    in().setFocus(nullptr, t.id);
                }
                return true;
            });
            view->insertContent(row);
            rows.push_back(row);
        }
    }
    std::shared_ptr<ScrollView> view;
    std::vector<std::shared_ptr<RectObject>> rows;
    std::vector<int> selected;
    std::vector<std::string> phases;
    double lastYStart = 0;
};

}  // namespace

TEST_F(ScrollViewTest, ASmallMoveOnARowIsATouchOfTheRow) {
    in().touch(TouchPhase::Began, 284, 120);
    in().touch(TouchPhase::Moved, 284, 112);  // 8 units: still the row's
    in().touch(TouchPhase::Ended, 284, 112);
    frames(5);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_EQ(view->contentPosition().y, 0);
    EXPECT_TRUE(phases.empty());
}

TEST_F(ScrollViewTest, AMoveOfMoreThanTenHandsTheTouchToTheView) {
    in().touch(TouchPhase::Began, 284, 200);  // row 1 (content y 125 .. 165 +- 40)
    in().touch(TouchPhase::Moved, 284, 195);
    in().touch(TouchPhase::Moved, 284, 188);  // 12 units: handed over here
    frames(1);
    in().touch(TouchPhase::Moved, 284, 148);
    frames(1);
    // Scrolling counts from the handover at 188, not from the first contact: 148 - 188 = -40. The
    // 12 units before it move nothing.
    EXPECT_DOUBLE_EQ(view->contentPosition().y, -40);
    // A move without distance, followed by a frame, brings the measured speed down to zero.
    // Without it the release would start a glide and the -40 below would not hold.
    in().touch(TouchPhase::Moved, 284, 148);
    frames(1);  // the finger rests: no speed left
    in().touch(TouchPhase::Ended, 284, 148);
    frames(10);
    EXPECT_TRUE(selected.empty());  // the row heard nothing more of the touch
    EXPECT_DOUBLE_EQ(view->contentPosition().y, -40);
    EXPECT_EQ(phases.front(), "began");
    EXPECT_EQ(phases.back(), "ended");
    // The handover keeps the original starting point, although the drag itself began at 188.
    EXPECT_DOUBLE_EQ(lastYStart, 200);  // where the touch began, on the row
    // The rows moved with the content: row 1 now lies 40 units higher.
    in().touch(TouchPhase::Began, 284, 80 + 125 - 40);
    in().touch(TouchPhase::Ended, 284, 80 + 125 - 40);
    EXPECT_EQ(selected, std::vector<int>{1});
}

TEST_F(ScrollViewTest, ContentStaysWithinItsRange) {
    in().touch(TouchPhase::Began, 300, 150);
    frames(1);
    in().touch(TouchPhase::Moved, 300, 149);  // handed over after the threshold? no: 1 unit; the row keeps it
    // This move is itself the handover, 150 units from the start, so the drag is measured from
    // 300.
    in().touch(TouchPhase::Moved, 300, 300);  // a pull down past the top
    frames(1);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
    // 1200 units up from the handover, while the content can move by 355 at most.
    in().touch(TouchPhase::Moved, 300, -900);  // far up, past the bottom
    frames(1);
    // Six rows reach down to 465 + 40 = 505; the view is 150 high.
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 150 - 505);
    in().touch(TouchPhase::Ended, 300, -900);
    frames(30);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 150 - 505);
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);  // no horizontal scrolling
}

TEST_F(ScrollViewTest, ARowOutsideTheBoxTakesNoTouch) {
    // Row 0 sits at canvas y 120; scroll it out of the box (above its top at 80).
    view->scrollToPosition(0, -170);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, -170);
    bool above = false;
    auto catcher = newRect(nullptr, 284, 40, 569, 80);  // below the view in depth? no: on top of the stage
    // Placed behind the view, so it hears of the touch only if the view and its rows let it pass.
    catcher->toBack();
    catcher->addTouchListener([&](const TouchEvent&) { return above = true; });
    // Row 1 is now centred on 80 + 125 - 170 = 35 and reaches from -5 to 75. A touch at 60 is
    // therefore on a row but above the top of the box at 80, and the box decides.
    in().touch(TouchPhase::Began, 284, 60);  // where row 0 now lies, outside the box
    in().touch(TouchPhase::Ended, 284, 60);
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(above);
}

TEST_F(ScrollViewTest, AReleaseWhileMovingGlidesWithFriction) {
    in().touch(TouchPhase::Began, 284, 200);
    in().touch(TouchPhase::Moved, 284, 185);
    // Ends the frame of the handover, so the 10 units that follow are the whole movement of the
    // next frame and set the release speed.
    frames(1);
    in().touch(TouchPhase::Moved, 284, 175);  // 10 units this frame
    in().touch(TouchPhase::Ended, 284, 175);
    double y0 = view->contentPosition().y;
    frames(1);
    double y1 = view->contentPosition().y;
    frames(1);
    double y2 = view->contentPosition().y;
    // The first frame after the release still moves at the full 10 units; friction shows from the
    // second on, with 10 * 0.972 = 9.72.
    EXPECT_NEAR(y1 - y0, -10, 1e-9);
    EXPECT_NEAR(y2 - y1, -10 * 0.972, 1e-9);
    EXPECT_TRUE(view->isMoving());
    // Unhindered, such a glide adds up to about 10 / 0.028 = 357 units, slightly more than the 355
    // the content can move. So the glide has to end and also keep to the range.
    frames(400);
    EXPECT_FALSE(view->isMoving());
    EXPECT_GE(view->contentPosition().y, 150 - 505);
}

TEST_F(ScrollViewTest, ScrollToPositionAndEnds) {
    // With a time the move is spread over frames, so nothing has changed right after the call. Ten
    // frames are about 333 ms, enough for the 300. Without a time it jumps at once.
    view->scrollTo("bottom", 300);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
    frames(10);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 150 - 505);
    view->scrollTo("top");
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
    view->scrollToPosition(-50, 30);  // clamped; no horizontal move
    EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);
}

TEST_F(ScrollViewTest, InsertOnTheViewFillsTheContent) {
    auto extra = std::make_shared<RectObject>(400, 80);
    // A seventh row, centred on 550 and ending at 590.
    extra->y = 40 + 85 * 6;
    view->insert(extra);
    // insert() passes the object on to the content group, so it scrolls with the rows and isn't
    // fixed to the frame.
    EXPECT_EQ(extra->parent(), view->content().get());
    view->scrollTo("bottom");
    EXPECT_DOUBLE_EQ(view->contentPosition().y, 150 - 590);  // the content grew by a row
}

TEST_F(ScrollViewTest, RemovedWhileGlidingIsHarmless) {
    in().touch(TouchPhase::Began, 284, 200);
    in().touch(TouchPhase::Moved, 284, 170);
    frames(1);
    in().touch(TouchPhase::Moved, 284, 150);
    in().touch(TouchPhase::Ended, 284, 150);
    // Removed with about 20 units of speed left. The fixture still holds the view and its rows for
    // the first ten frames and then lets go, so both stages are stepped through. There is nothing
    // to compare; the test passes by getting to its end.
    view->removeSelf();
    frames(10);
    view.reset();
    rows.clear();
    frames(10);
}

TEST_F(WidgetTest, ScrollViewLetsTouchesThroughObjectsWithoutListeners) {
    ScrollViewOptions o;
    o.left = 100, o.top = 50, o.width = 50, o.height = 55;
    o.hideBackground = true, o.hideScrollBar = true, o.horizontalScrollDisabled = true, o.friction = 0.8;
    // The list is filled through a reference, so it is declared ahead of the view that keeps the
    // listener.
    std::vector<std::string> phases;
    o.listener = [&](const ScrollEvent& s) { phases.push_back(s.phase); };
    auto wheel = ScrollView::create(nullptr, o);
    for (int d = 0; d < 10; ++d) {
        auto digit = std::make_shared<RectObject>(30, 50);  // a digit, no listener of its own
        digit->x = 20;
        digit->y = 25 + 50 * d;
        wheel->insertContent(digit);
    }
    // The digit under the finger has no listener, so the view gets the touch directly and the drag
    // counts from the first contact: 13 - 75 = -62.
    in().touch(TouchPhase::Began, 120, 75);
    in().touch(TouchPhase::Moved, 120, 13);
    frames(1);
    in().touch(TouchPhase::Moved, 120, 13);
    frames(1);
    in().touch(TouchPhase::Ended, 120, 13);
    frames(5);
    // At -62 the box shows the content from 62 to 117. Digit 1 reaches from 50 to 100, so it fills
    // most of that.
    EXPECT_DOUBLE_EQ(wheel->contentPosition().y, -62);  // the locker's wheel shows 1 here
    EXPECT_EQ(phases.front(), "began");
    EXPECT_EQ(phases.back(), "ended");
}

// ---- Text field ----

namespace {

class TextFieldTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        TextFieldOptions o;
        o.x = -100, o.y = -100, o.width = 200, o.height = 20;  // off-screen, as the game places it
        o.listener = [this](const TextFieldEvent& ev) { events.push_back(ev); };
        field = TextField::create(nullptr, o);
    }
    // Queued text reaches the field during a step, so each call is one frame and, when the field
    // has the focus, one editing event.
    void type(const std::string& s) {
        e->queueText(s);
        frames(1);
    }
    // Press, text and release fall into the same frame. alsoTyped marks a key that produces a
    // character, which the field has to tell from the same key name without text.
    void key(const std::string& name, const std::string& alsoTyped = "") {
        e->queueKey(name, KeyEvent::Phase::Down);
        if (!alsoTyped.empty()) e->queueText(alsoTyped);
        e->queueKey(name, KeyEvent::Phase::Up);
        frames(1);
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (auto& ev : events) out.push_back(ev.phase);
        return out;
    }
    std::shared_ptr<TextField> field;
    std::vector<TextFieldEvent> events;
};

}  // namespace

TEST_F(TextFieldTest, TypesOnlyWhileFocusedAndReportsEachPhase) {
    type("ignored");
    EXPECT_EQ(field->text(), "");
    field->setKeyboardFocus(true);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(TextField::focused(), field.get());
    type("ze ");
    type("pruno");
    EXPECT_EQ(field->text(), "ze pruno");
    field->setKeyboardFocus(false);
    EXPECT_FALSE(field->hasFocus());
    // The texts typed before and after the focus left no event, or the list would be longer.
    EXPECT_EQ(phases(), (std::vector<std::string>{"began", "editing", "editing", "ended"}));
    EXPECT_EQ(events[2].oldText, "ze ");
    EXPECT_EQ(events[2].newCharacters, "pruno");
    // The caret's place before the insertion: "ze " is three characters.
    EXPECT_EQ(events[2].startPosition, 3u);
    EXPECT_EQ(events[2].text, "ze pruno");
    type("x");
    EXPECT_EQ(field->text(), "ze pruno");
}

TEST_F(TextFieldTest, EditsWholeCharactersOfMultiByteText) {
    field->setKeyboardFocus(true);
    type("h\xc3\xa9");                 // hé
    type("\xe6\x97\xa5\xe6\x9c\xac");  // 日本
    EXPECT_EQ(utf8::length(field->text()), 4u);
    key("Backspace");
    EXPECT_EQ(field->text(), "h\xc3\xa9\xe6\x97\xa5");
    EXPECT_EQ(events.back().numDeleted, 1u);
    // Positions count characters. In bytes the same place would be 1 + 2 + 3 = 6.
    EXPECT_EQ(events.back().startPosition, 3u);
    key("left");  // the arrow alone: the caret moves
    key("left");
    EXPECT_EQ(field->caret(), 1u);
    type("\xc3\xbc");  // ü between h and é
    EXPECT_EQ(field->text(), "h\xc3\xbc\xc3\xa9\xe6\x97\xa5");
    // The caret stands after the new letter, at 2, so Delete takes the é behind it and the caret
    // stays.
    key("Delete");
    EXPECT_EQ(field->text(), "h\xc3\xbc\xe6\x97\xa5");
    key("Home");
    key("Backspace");  // nothing before the caret
    EXPECT_EQ(field->text(), "h\xc3\xbc\xe6\x97\xa5");
    key("End");
    EXPECT_EQ(field->caret(), 3u);
    EXPECT_TRUE(utf8::isValid(field->text()));
}

TEST_F(TextFieldTest, KeysThatTypeAreTextAndKeysThatDoNotEdit) {
    field->setKeyboardFocus(true);
    type("bc");
    // Text wins over the key name: the caret doesn't step left, or the "a" would have landed
    // between b and c.
    key("left", "a");  // the A key: its name is the walking key's, but it typed an "a"
    EXPECT_EQ(field->text(), "bca");
    EXPECT_EQ(field->caret(), 3u);
    key("action", " ");  // Space types a blank
    EXPECT_EQ(field->text(), "bca ");
    // The blank came with an "action" key, so this makes sure that typing it did not submit. The
    // same key without text does.
    auto seen = phases();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "submitted"), 0);
    key("action");  // Return
    EXPECT_EQ(phases().back(), "submitted");
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(TextFieldTest, TheLengthLimitNeverSplitsACharacter) {
    TextFieldOptions o;
    o.maxBytes = 5;
    auto bytes = TextField::create(nullptr, o);
    bytes->setKeyboardFocus(true);
    // One field has the keyboard at a time; focusing the second takes it from the first.
    EXPECT_FALSE(field->hasFocus());
    e->queueText("\xc3\xa9\xc3\xa9\xc3\xa9");  // ééé: 6 bytes
    frames(1);
    // Two letters make 4 bytes and a third would make 6, so it is left out whole. One byte stays
    // free, which the "z" then fills.
    EXPECT_EQ(bytes->text(), "\xc3\xa9\xc3\xa9");
    e->queueText("z");
    frames(1);
    EXPECT_EQ(bytes->text(), "\xc3\xa9\xc3\xa9z");
    e->queueText("y");
    frames(1);
    EXPECT_EQ(bytes->text(), "\xc3\xa9\xc3\xa9z");

    TextFieldOptions c;
    // This limit counts characters: the CJK letter, "a" and "b" are three, though they take five
    // bytes. setText() is held to it as well.
    c.maxLength = 3;
    auto chars = TextField::create(nullptr, c);
    chars->setKeyboardFocus(true);
    e->queueText("\xe6\x97\xa5" "ab" "cd");
    frames(1);
    EXPECT_EQ(chars->text(), "\xe6\x97\xa5" "ab");
    chars->setText("abcdef");
    EXPECT_EQ(chars->text(), "abc");
}

TEST_F(TextFieldTest, ReceptionCutInTheListenerKeepsTheTextWhole) {
    // The game cuts what is longer than 30 bytes in its listener.
    field->setListener([this](const TextFieldEvent& ev) {
        // Changes the field from inside its own event. The sixteenth è brings the text to 32 bytes
        // and the cut takes it back to 30, which is no longer above the limit, so the condition
        // doesn't hold for the shortened text.
        if (ev.phase == "editing" && ev.text.size() > 30) field->setText(utf8::truncateBytes(ev.text, 30));
    });
    field->setKeyboardFocus(true);
    for (int i = 0; i < 20; ++i) type("\xc3\xa8");  // è, two bytes each
    EXPECT_EQ(field->text().size(), 30u);
    EXPECT_TRUE(utf8::isValid(field->text()));
    type("x");
    EXPECT_EQ(field->text().size(), 30u);
}

TEST_F(TextFieldTest, TheWalkingKeysAreTheFieldsWhileItHasTheFocus) {
    int pressed = 0;
    auto arrow = newRect(nullptr, 20, 300, 30, 30);
    arrow->addTouchListener([&](const TouchEvent& t) {
        if (t.phase == TouchPhase::Began) ++pressed;
        return true;
    });
    // Ties the key name to the on-screen arrow, so a "left" that gets past the field shows up as a
    // touch on it.
    in().bindVirtualButton("left", arrow);
    field->setKeyboardFocus(true);
    key("left");
    EXPECT_EQ(pressed, 0);
    bool backSeen = false;
    in().addKeyListener([&](const KeyEvent& k) {
        if (k.keyName == "back") backSeen = true;
        // Claims "back" alone and lets other keys go on to their usual handling, or the last check
        // could not see the arrow pressed.
        return k.keyName == "back";
    });
    key("back");
    EXPECT_TRUE(backSeen);
    field->setKeyboardFocus(false);
    key("left");
    EXPECT_EQ(pressed, 1);
}

TEST_F(TextFieldTest, CaretBlinksOverTheCanvasWhileFocused) {
    auto mirror = newText(nullptr, TextOptions{"", "Minecraft", 12, 180, 0, TextAlign::Left}, 200, 160);
    field->setMirror(mirror);
    // The field itself lies off-screen; the player sees this copy, and the caret is placed along
    // it. The listener has to keep the two texts equal, or the caret would stand in the wrong
    // place.
    field->setListener([&](const TextFieldEvent& ev) { mirror->setText(ev.text); });
    EXPECT_EQ(field->caretObject(), nullptr);
    field->setKeyboardFocus(true);
    // Made when the field gets the focus. The test keeps its own pointer, so it can still ask
    // about the caret after the field has removed it.
    auto caret = field->caretObject();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->parent(), e->stage().get());
    frames(1);
    double x0 = caret->x;
    EXPECT_NEAR(x0, mirror->contentBounds().xMin, 1.0);
    EXPECT_NEAR(caret->y, 160, 1e-9);
    type("WWW");
    frames(1);
    // Measured with the same font and size as the mirror, so its width is how far the caret should
    // have moved.
    TextObject measured(TextOptions{"WWW", "Minecraft", 12, 0, 0, TextAlign::Left});
    EXPECT_NEAR(caret->x, x0 + measured.width(), 1.0);  // after the third W
    bool seenOn = false, seenOff = false;
    // 30 frames are one second, in which the caret must have been both shown and hidden.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        (caret->isVisible ? seenOn : seenOff) = true;
    }
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
    field->setKeyboardFocus(false);
    EXPECT_TRUE(caret->isRemoved());
}

TEST_F(TextFieldTest, RemovingAFocusedFieldLetsGoOfTheKeyboard) {
    field->setKeyboardFocus(true);
    type("abc");
    field->removeSelf();
    // focused() is a plain pointer shared by all fields, so removal has to clear it; otherwise it
    // would still name the field after the reset below.
    EXPECT_EQ(TextField::focused(), nullptr);
    type("more");
    frames(2);
    EXPECT_EQ(field->text(), "abc");
    field.reset();
    type("still fine");
}

TEST_F(TextFieldTest, ATouchOnTheFieldGivesItTheKeyboard) {
    TextFieldOptions o;
    o.x = 200, o.y = 100;
    auto onScreen = TextField::create(nullptr, o);
    // The touch falls on the point the field was placed at, and its listener-free default setup is
    // enough to take the keyboard.
    in().touch(TouchPhase::Began, 200, 100);
    in().touch(TouchPhase::Ended, 200, 100);
    EXPECT_TRUE(onScreen->hasFocus());
    TextField::clearFocus();
    EXPECT_FALSE(onScreen->hasFocus());
}

TEST(ScrollViewDrawing, ContentIsDrawnOnlyInsideTheBox) {
    // Drawing stays on here, unlike in the fixtures, because the screenshot needs a picture.
    Options o;
    o.headless = true;
    Engine e(o);
    ScrollViewOptions so;
    so.left = 10, so.top = 10, so.width = 100, so.height = 50;
    so.hideBackground = true, so.hideScrollBar = true;
    auto view = ScrollView::create(nullptr, so);
    auto tall = std::make_shared<RectObject>(100, 200);
    // Placed relative to the box, the rectangle covers x 10 to 110 and y 10 to 210 of the canvas,
    // while the box ends at y 60. The point at y 90 is thus on the rectangle but outside the box.
    tall->x = 50, tall->y = 100;
    tall->setFillColor(1, 1, 1);
    view->insertContent(tall);
    e.step();
    // mkdtemp() writes the chosen name over the X's, so this must be an array of its own and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/brindlemoor-clip-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string png = std::string(tmpl) + "/shot.png";
    ASSERT_TRUE(e.saveScreenshot(png));
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr);
    // Puts red in the first byte of each four-byte pixel whatever format the file loads as. Rows
    // are pitch bytes apart, which can be more than width * 4.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto red = [&](int px, int py) {
        return static_cast<const Uint8*>(rgba->pixels)[py * rgba->pitch + px * 4];
    };
    // The picture may be larger than the canvas in pixels, so canvas points are scaled before they
    // are looked up.
    double sx = rgba->w / static_cast<double>(e.contentWidth()), sy = rgba->h / static_cast<double>(e.contentHeight());
    EXPECT_GT(red(static_cast<int>(50 * sx), static_cast<int>(30 * sy)), 200);  // inside the box
    EXPECT_LT(red(static_cast<int>(50 * sx), static_cast<int>(90 * sy)), 50);   // below it: not drawn
    EXPECT_LT(red(static_cast<int>(5 * sx), static_cast<int>(30 * sy)), 50);    // beside it
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(tmpl);
}
