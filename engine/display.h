// The display list: groups, images, shapes, texts and sprites, drawn back to front.
//
// Objects are held by std::shared_ptr; a group owns its children. removeSelf() detaches an object
// (and everything it holds) for good: it stops drawing and taking input, but game code may keep a
// pointer and go on reading and writing it without harm. Timers and transitions hold objects weakly.
//
// Coordinates are canvas units (the logical canvas, short side 320). Rotation is in degrees,
// clockwise. x/y place the object's anchor point in its parent's coordinates; groups have no
// anchor: their x/y is the origin of their children.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/types.h"

namespace engine {

class Group;
class DisplayObject;
class Filter;
class Texture;

// ---- Input events delivered to display objects --------------------------------------------------

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // canvas units
    double xStart = 0, yStart = 0;  // where this touch began
    int id = 0;                     // one id per finger (mouse: 0; keyboard stand-ins: 1000 and up)
    DisplayObject* target = nullptr;
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    DisplayObject* target = nullptr;
};

// A listener returns true when it handled the event: propagation stops there. Returning false lets
// the event go on to the objects beneath.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

// ---- Anything a transition can animate ---------------------------------------------------------

class Tweenable {
public:
    virtual ~Tweenable() = default;
    // Named numeric properties ("x", "alpha", "fillR", "intensity"...). False when unknown.
    virtual bool getNumber(std::string_view key, double& out) const = 0;
    virtual bool setNumber(std::string_view key, double value) = 0;
    // False once the target is gone from the display (a removed object): its transitions end quietly.
    virtual bool tweenAlive() const = 0;
};

// ---- The base object ---------------------------------------------------------------------------

enum class ObjectKind { Group, Rect, RoundedRect, Circle, Image, Text, Sprite };

class DisplayObject : public Tweenable, public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(ObjectKind kind);
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    ObjectKind kind() const { return kind_; }

    // Transform and appearance, read and written freely by game code.
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;  // negative mirrors
    double rotation = 0;            // degrees, clockwise
    double alpha = 1;               // 0..1
    bool isVisible = true;
    // Invisible or fully transparent objects take touches and taps only when this is set.
    bool isHitTestable = false;
    double anchorX = 0.5, anchorY = 0.5;  // ignored by groups

    // A name for tests and debugging (the harness taps objects by name).
    std::string name;
    // Arbitrary per-object fields that the game keeps on objects (flags such as "noDark").
    nlohmann::json data = nlohmann::json::object();

    // Size before scaling. Shapes and images can be resized; texts and groups report their extent.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Fill tint (multiplies images, sprites and text; the colour of shapes) and stroke.
    Color fill{1, 1, 1, 1};
    Color stroke{1, 1, 1, 1};
    double strokeWidth = 0;
    void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }
    void setFillColor(double gray) { fill = {gray, gray, gray, 1}; }
    void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }

    // Image filter on the object's fill (images, sprites; shapes and texts filter their colour).
    void setFilter(std::shared_ptr<Filter> filter);
    const std::shared_ptr<Filter>& filter() const { return filter_; }

    // The renderer's note of the last frame it drew this object's texture in, from which pixels,
    // at what size and with what tint and alpha: a draw that holds from frame to frame is drawn
    // from a copy with the tint (and the scale) baked in.
    struct DrawNote {
        uint64_t frame = 0;
        uint32_t modulation = 0;
        uint64_t source = 0;
        uint64_t shape = 0;  // which part of the pixels, at what size
    };
    mutable DrawNote drawNote;

    // Hierarchy.
    Group* parent() const;
    std::shared_ptr<Group> parentShared() const;
    void removeSelf();
    bool isRemoved() const { return removed_; }
    void toFront();  // last child of its parent: drawn above its siblings
    void toBack();

    // Geometry in canvas ("content") coordinates, through every parent's transform.
    // Local coordinates have their origin at the anchor point (groups: their x/y) and turn and
    // scale with the object.
    Bounds contentBounds() const;
    Point localToContent(double lx, double ly) const;
    Point contentToLocal(double cx, double cy) const;
    // Whether the canvas point lies on this object (its own shape, not its children).
    virtual bool hitTest(double cx, double cy) const;
    // The same for a point in local coordinates.
    virtual bool hitTestLocal(double lx, double ly) const;
    // Visible for drawing: itself and every ancestor visible, not removed, attached to the stage.
    bool isOnStage() const;

    // The object's own transform (local -> parent) and the whole chain (local -> canvas).
    Affine localTransform() const;
    Affine contentTransform() const;
    // The object's own box in local coordinates (anchor at the origin); groups: their children's extent.
    Bounds localBox() const;

    // Input listeners; several may be added, they run newest first until one returns true.
    // Adding returns an id (above 0; 0 for an empty function) that removes that one listener again;
    // a listener removed while the event is being delivered is not called any more.
    int addTouchListener(TouchListener fn);
    int addTapListener(TapListener fn);
    void removeTouchListener(int id);
    void removeTapListener(int id);
    void clearTouchListeners();
    void clearTapListeners();
    bool hasTouchListener() const { return !touchListeners_.empty(); }
    bool hasTapListener() const { return !tapListeners_.empty(); }
    bool dispatchTouch(const TouchEvent& e);
    bool dispatchTap(const TapEvent& e);

    // Tweenable: x, y, xScale, yScale, rotation, alpha, width, height, anchorX, anchorY,
    // fillR, fillG, fillB, fillA, strokeR, strokeG, strokeB, strokeA, and numeric data fields as "data.<key>".
    bool getNumber(std::string_view key, double& out) const override;
    bool setNumber(std::string_view key, double value) override;
    bool tweenAlive() const override { return !removed_; }

protected:
    friend class Group;
    virtual void markRemoved();  // sets removed_ on this object and its descendants

    ObjectKind kind_;
    bool removed_ = false;
    Group* parent_ = nullptr;  // cleared by the parent when it lets go or dies
    std::shared_ptr<Filter> filter_;
    std::vector<std::pair<int, TouchListener>> touchListeners_;
    std::vector<std::pair<int, TapListener>> tapListeners_;
    int nextListenerId_ = 1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// ---- Groups ------------------------------------------------------------------------------------

class Group : public DisplayObject {
public:
    Group();
    ~Group() override;
    // Appends (drawn on top). An object that has a parent is moved out of it first.
    // A removed object is not inserted.
    void insert(const DisplayObjectPtr& child);
    void insert(int index, const DisplayObjectPtr& child);  // 0-based position
    int numChildren() const { return static_cast<int>(children_.size()); }
    const DisplayObjectPtr& child(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    int indexOf(const DisplayObject* child) const;

    // The extent of the children in the group's own coordinates.
    double width() const override;
    double height() const override;
    void setWidth(double) override {}
    void setHeight(double) override {}
    bool hitTest(double, double) const override { return false; }
    bool hitTestLocal(double, double) const override { return false; }
    // The children's extent in the group's own coordinates (all zero when empty).
    Bounds childrenBox() const;
    // When set, the children are drawn, and take touches and taps, only inside this box (the
    // group's own coordinates; the scroll view and the text field keep their content in it).
    std::optional<Bounds> clip;

protected:
    friend class DisplayObject;
    void detach(DisplayObject* child);
    void markRemoved() override;
    std::vector<DisplayObjectPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

// ---- Shapes ------------------------------------------------------------------------------------

class RectObject : public DisplayObject {
public:
    RectObject(double w, double h, double cornerRadius = 0);
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }
    double cornerRadius = 0;

private:
    double w_, h_;
};

class CircleObject : public DisplayObject {
public:
    explicit CircleObject(double radius);
    double radius;
    double width() const override { return radius * 2; }
    double height() const override { return radius * 2; }
    void setWidth(double w) override { radius = w / 2; }
    void setHeight(double h) override { radius = h / 2; }
    bool hitTest(double cx, double cy) const override;
    bool hitTestLocal(double lx, double ly) const override;
};

// ---- Images ------------------------------------------------------------------------------------

class ImageObject : public DisplayObject {
public:
    // path is relative to the resource folder ("img/cloud.png"). A missing file shows a placeholder.
    ImageObject(std::shared_ptr<Texture> texture, double w, double h);
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
    double w_, h_;
};

// ---- Texts -------------------------------------------------------------------------------------

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    std::string font;     // a game font name ("Minecraft", "MinecraftTimer", "MinecraftCimitero", "system")
    double fontSize = 12;  // canvas units
    double width = 0;      // wrapping box; 0: one line per "\n", no wrapping
    double height = 0;     // box height; 0: as tall as the text. Lines past the box are clipped.
    TextAlign align = TextAlign::Left;
};

class TextObject : public DisplayObject {
public:
    explicit TextObject(TextOptions options);
    const std::string& text() const { return options_.text; }
    void setText(std::string text);
    const TextOptions& options() const { return options_; }
    void setFont(std::string font, double size);
    void setAlign(TextAlign align);
    // Width and height are the box when one was given, else the measured extent of the text.
    double width() const override;
    double height() const override;
    void setWidth(double) override {}
    void setHeight(double) override {}
    // Bumped whenever the layout must be redone (the renderer caches the rasterised text).
    uint64_t revision() const { return revision_; }

private:
    void measure() const;
    TextOptions options_;
    uint64_t revision_ = 1;
    mutable uint64_t measuredRevision_ = 0;
    mutable double measuredW_ = 0, measuredH_ = 0;
};

// ---- Sprites -----------------------------------------------------------------------------------

struct SheetOptions {
    int frameWidth = 0, frameHeight = 0;
    int numFrames = 0;
    int border = 0;  // spacing around each frame
    int sheetContentWidth = 0, sheetContentHeight = 0;  // the sheet's size as the game names it (0: the file's)
};

class ImageSheet {
public:
    static std::shared_ptr<ImageSheet> load(const std::string& path, SheetOptions options);
    const SheetOptions& options() const { return options_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Source rectangle of frame n (1-based) in texture pixels.
    struct Frame { int x, y, w, h; };
    Frame frame(int n) const;
    int frameCount() const;

private:
    ImageSheet() = default;
    SheetOptions options_;
    std::shared_ptr<Texture> texture_;
};

enum class LoopDirection { Forward, Bounce };

struct Sequence {
    std::string name;
    std::vector<int> frames;  // explicit list (repeats allowed); when empty, start..start+count-1
    int start = 1, count = 1;
    double time = 0;          // ms for one pass over the entries; 0: one entry a frame
    int loopCount = 0;        // 0: endless
    LoopDirection loopDirection = LoopDirection::Forward;
};

enum class SpritePhase { Began, Next, Loop, Ended };

struct SpriteEvent {
    SpritePhase phase;
    class SpriteObject* target = nullptr;
};

class SpriteObject : public DisplayObject {
public:
    SpriteObject(std::shared_ptr<ImageSheet> sheet, std::vector<Sequence> sequences);
    // Switches to the named sequence, first entry, not playing. An unknown name keeps the current one.
    void setSequence(const std::string& name);
    void play();
    void pause();
    void setFrame(int index);  // 1-based entry of the current sequence; stops nothing
    const std::string& sequence() const;
    int frame() const { return entry_ + 1; }  // 1-based entry of the current sequence
    int sheetFrame() const;                   // the sheet frame now shown
    int numFrames() const;                    // entries of the current sequence
    bool isPlaying() const { return playing_; }
    bool hasSequence(const std::string& name) const;
    double timeScale = 1;

    void addSpriteListener(std::function<void(const SpriteEvent&)> fn);
    void clearSpriteListeners();

    // Advanced by the runtime once a frame with the frame time in ms (playing sprites only;
    // see advanceSprites). Events are sent from here.
    void advance(double nowMs);
    // The sequence now set (never nullptr: a sprite always has at least one sequence).
    const Sequence& currentSequence() const { return sequences_[current_]; }

    double width() const override;
    double height() const override;
    void setWidth(double) override {}
    void setHeight(double) override {}
    const std::shared_ptr<ImageSheet>& sheet() const { return sheet_; }

protected:
    void markRemoved() override;  // a removed sprite stops for good

private:
    void emit(SpritePhase phase);
    int entryFor(long long step) const;  // the entry shown this many entry-steps after the start
    std::shared_ptr<ImageSheet> sheet_;
    std::vector<Sequence> sequences_;  // frame lists always filled in
    size_t current_ = 0;
    int entry_ = 0;
    bool playing_ = false;
    bool started_ = false;    // the current sequence has begun (false after setSequence or an end)
    double lastMs_ = 0;       // time of the last advance (or of play())
    double elapsedMs_ = 0;    // play time of the current sequence, scaled by timeScale
    long long lastStep_ = 0;
    int loopsDone_ = 0;
    bool registered_ = false;  // in the list of sprites that advanceSprites steps
    std::vector<std::function<void(const SpriteEvent&)>> listeners_;
    friend void advanceSprites(double nowMs);
    friend void resetSprites();
};

// The frame time that play() counts from (the runtime sets it at the start of each frame), so a
// sprite played during frame n shows its first entry in frame n and has played 1000 ms at the
// first frame whose time is 1000 ms later.
void setSpriteClock(double nowMs);
// Steps every playing sprite (the runtime calls this once a frame, after the transitions).
// Sprites that are removed or stopped drop out of the list until they play again.
void advanceSprites(double nowMs);
// Forgets every registered sprite (a new Engine starts clean).
void resetSprites();
size_t playingSpriteCount();

// ---- Factories ---------------------------------------------------------------------------------
// parent nullptr: the object goes on the stage, above every scene.

GroupPtr stage();

GroupPtr newGroup(Group* parent = nullptr);
std::shared_ptr<RectObject> newRect(Group* parent, double x, double y, double w, double h);
std::shared_ptr<RectObject> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius);
std::shared_ptr<CircleObject> newCircle(Group* parent, double x, double y, double radius);
// Natural size of the file.
std::shared_ptr<ImageObject> newImage(Group* parent, const std::string& path, double x = 0, double y = 0);
// Stretched to w x h.
std::shared_ptr<ImageObject> newImageRect(Group* parent, const std::string& path, double w, double h);
std::shared_ptr<TextObject> newText(Group* parent, TextOptions options, double x = 0, double y = 0);
std::shared_ptr<SpriteObject> newSprite(Group* parent, std::shared_ptr<ImageSheet> sheet, std::vector<Sequence> sequences);

}  // namespace engine
