// The display object model: hierarchy, transforms, hit tests, tweenable properties, sprites.
#include "engine/display.h"

#include <algorithm>
#include <cmath>

#include "engine/filter.h"
#include "engine/listeners.h"
#include "engine/text_layout.h"
#include "engine/texture.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The axis-aligned box around a transformed box.
Bounds transformBox(const Affine& m, const Bounds& b) {
    // All four corners are needed, because under rotation or a negative scale any of them can
    // become the outermost one.
    Point p[4] = {m.apply(b.xMin, b.yMin), m.apply(b.xMax, b.yMin), m.apply(b.xMin, b.yMax), m.apply(b.xMax, b.yMax)};
    Bounds r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i) {
        r.xMin = std::min(r.xMin, p[i].x);
        r.yMin = std::min(r.yMin, p[i].y);
        r.xMax = std::max(r.xMax, p[i].x);
        r.yMax = std::max(r.yMax, p[i].y);
    }
    return r;
}

// The first box is copied rather than merged, so whatever into held before never stretches the
// result. The caller starts with any = false and can read it afterwards to learn whether there was
// a box at all.
void unite(Bounds& into, const Bounds& b, bool& any) {
    if (!any) {
        into = b;
        any = true;
        return;
    }
    into.xMin = std::min(into.xMin, b.xMin);
    into.yMin = std::min(into.yMin, b.yMin);
    into.xMax = std::max(into.xMax, b.xMax);
    into.yMax = std::max(into.yMax, b.yMax);
}

// Accepts the prefix plus exactly one character: "fillR" yields "R", while "fill" and "fillRed"
// fail. The letter itself is checked in colorChannel, and channel points into key's own storage.
bool colorKey(std::string_view key, std::string_view prefix, std::string_view& channel) {
    if (key.size() != prefix.size() + 1 || key.substr(0, prefix.size()) != prefix) return false;
    channel = key.substr(prefix.size());
    return true;
}

double* colorChannel(Color& c, std::string_view ch) {
    if (ch == "R") return &c.r;
    if (ch == "G") return &c.g;
    if (ch == "B") return &c.b;
    if (ch == "A") return &c.a;
    return nullptr;
}

}  // namespace

// ---- DisplayObject ---------------------------------------------------------------------------------

DisplayObject::DisplayObject(ObjectKind kind) : kind_(kind) {}
DisplayObject::~DisplayObject() = default;

// Kinds that do not override these have no size and ignore a new one; setNumber("width", v) still
// returns true for them.
double DisplayObject::width() const { return 0; }
double DisplayObject::height() const { return 0; }
void DisplayObject::setWidth(double) {}
void DisplayObject::setHeight(double) {}

void DisplayObject::setFilter(std::shared_ptr<Filter> filter) {
    filter_ = std::move(filter);
    // The filter gets a shared pointer to this object, which is null unless a shared_ptr already
    // owns it, so this is of no use from a constructor.
    if (filter_) filter_->attachTo(weak_from_this().lock());
}

Group* DisplayObject::parent() const { return parent_; }

std::shared_ptr<Group> DisplayObject::parentShared() const {
    if (!parent_) return nullptr;
    return std::static_pointer_cast<Group>(parent_->weak_from_this().lock());
}

void DisplayObject::markRemoved() { removed_ = true; }

void DisplayObject::removeSelf() {
    // The parent may hold the last reference: keep the object alive until the method ends.
    auto keep = weak_from_this().lock();
    // Marking comes before detaching and is virtual: a group passes the mark to its whole subtree
    // and a sprite stops playing. The mark is not undone here, and Group::insert refuses marked
    // objects.
    markRemoved();
    if (parent_) parent_->detach(this);
}

// Objects raised again every frame already lie near the front, so the search starts there; the
// object is rotated into place, the others keeping their order.
void DisplayObject::toFront() {
    Group* p = parent_;
    if (!p) return;
    auto& v = p->children_;
    auto it = std::find_if(v.rbegin(), v.rend(), [this](const DisplayObjectPtr& c) { return c.get() == this; });
    if (it == v.rend() || it == v.rbegin()) return;
    // A reverse iterator's base() lies one past its element, hence the - 1. Raising B in [A, B, C,
    // D] gives [A, C, D, B].
    std::rotate(it.base() - 1, it.base(), v.end());
}

void DisplayObject::toBack() {
    Group* p = parent_;
    if (!p) return;
    auto& v = p->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](const DisplayObjectPtr& c) { return c.get() == this; });
    if (it == v.end() || it == v.begin()) return;
    // Rotates only the stretch up to the object: sending C back in [A, B, C, D] gives [C, A, B,
    // D].
    std::rotate(v.begin(), it, it + 1);
}

// Scales first, then rotates by degrees, then moves to x, y. The anchor is not part of the matrix;
// localBox() accounts for it by shifting the box around the origin.
Affine DisplayObject::localTransform() const {
    Affine m;
    if (rotation == 0) {
        m.a = xScale;
        m.d = yScale;
    } else {
        double r = rotation * kPi / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        m.a = cs * xScale;
        m.b = sn * xScale;
        m.c = -sn * yScale;
        m.d = cs * yScale;
    }
    m.tx = x;
    m.ty = y;
    return m;
}

Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    // Each ancestor multiplies from the left, so the object's own transform is applied first and
    // the outermost group's last. Swapping the factors would break nested rotations and scales.
    for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

Bounds DisplayObject::localBox() const {
    double w = width(), h = height();
    // The anchor is the fraction of the size lying before the origin: a width of 100 spans -50 to
    // 50 at anchorX 0.5 and 0 to 100 at 0.
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Bounds DisplayObject::contentBounds() const {
    if (kind_ == ObjectKind::Group) {
        const auto* g = static_cast<const Group*>(this);
        Bounds r;
        bool any = false;
        // Children report content coordinates already, so their boxes are united without another
        // transform. Hidden children count as well.
        for (const auto& c : g->children()) unite(r, c->contentBounds(), any);
        if (!any) {
            // An empty group collapses to the point of its origin, and that point also counts in
            // the bounds of the group around it. childrenExtent() differs here: it skips empty
            // groups.
            Point o = contentTransform().apply(0, 0);
            r = {o.x, o.y, o.x, o.y};
        }
        return r;
    }
    return transformBox(contentTransform(), localBox());
}

Point DisplayObject::localToContent(double lx, double ly) const { return contentTransform().apply(lx, ly); }

Point DisplayObject::contentToLocal(double cx, double cy) const {
    Affine inv;
    // A zero scale on the object or an ancestor leaves no inverse. The origin returned then looks
    // like a real answer; hitTest() reports a miss in the same case.
    if (!contentTransform().invert(inv)) return {0, 0};
    return inv.apply(cx, cy);
}

bool DisplayObject::hitTestLocal(double lx, double ly) const { return localBox().contains(lx, ly); }

bool DisplayObject::hitTest(double cx, double cy) const {
    // A group is never hit itself, only the objects inside it can be.
    if (kind_ == ObjectKind::Group) return false;
    Affine inv;
    if (!contentTransform().invert(inv)) return false;
    Point l = inv.apply(cx, cy);
    return hitTestLocal(l.x, l.y);
}

bool DisplayObject::isOnStage() const {
    auto root = stage();
    const DisplayObject* o = this;
    for (;;) {
        // Tested at each level, the stage included: one hidden or removed ancestor is enough to
        // take the object off stage. A chain that ends before the stage fails too.
        if (o->removed_ || !o->isVisible) return false;
        if (o == root.get()) return true;
        if (!o->parent_) return false;
        o = o->parent_;
    }
}

int DisplayObject::addTouchListener(TouchListener fn) {
    // 0 tells the caller that nothing was added. Touch and tap listeners draw their ids from the
    // same counter, but each id is removed only through its own kind's method.
    if (!fn) return 0;
    const int id = nextListenerId_++;
    touchListeners_.emplace_back(id, std::move(fn));
    return id;
}
int DisplayObject::addTapListener(TapListener fn) {
    if (!fn) return 0;
    const int id = nextListenerId_++;
    tapListeners_.emplace_back(id, std::move(fn));
    return id;
}
void DisplayObject::removeTouchListener(int id) {
    std::erase_if(touchListeners_, [id](const auto& p) { return p.first == id; });
}
void DisplayObject::removeTapListener(int id) {
    std::erase_if(tapListeners_, [id](const auto& p) { return p.first == id; });
}
void DisplayObject::clearTouchListeners() { touchListeners_.clear(); }
void DisplayObject::clearTapListeners() { tapListeners_.clear(); }

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
    if (touchListeners_.empty()) return false;
    // A listener may remove this object and drop its last reference, which would destroy the list
    // while it is being walked. The event is copied so that target can be set without changing the
    // caller's.
    auto keep = weak_from_this().lock();
    TouchEvent ev = e;
    ev.target = this;
    return dispatchListeners(touchListeners_, ListenerOrder::NewestFirst, [&ev](const TouchListener& fn) { return fn(ev); });
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
    if (tapListeners_.empty()) return false;
    auto keep = weak_from_this().lock();
    TapEvent ev = e;
    ev.target = this;
    return dispatchListeners(tapListeners_, ListenerOrder::NewestFirst, [&ev](const TapListener& fn) { return fn(ev); });
}

// Returns false for an unknown key and leaves out untouched. Width and height go through the
// virtual methods, so they may measure a text or walk a group's children.
bool DisplayObject::getNumber(std::string_view key, double& out) const {
    std::string_view ch;
    if (key == "x") out = x;
    else if (key == "y") out = y;
    else if (key == "xScale") out = xScale;
    else if (key == "yScale") out = yScale;
    else if (key == "rotation") out = rotation;
    else if (key == "alpha") out = alpha;
    else if (key == "width") out = width();
    else if (key == "height") out = height();
    else if (key == "anchorX") out = anchorX;
    else if (key == "anchorY") out = anchorY;
    else if (key == "strokeWidth") out = strokeWidth;
    else if (colorKey(key, "fill", ch)) {
        double* p = colorChannel(const_cast<Color&>(fill), ch);
        if (!p) return false;
        out = *p;
    } else if (colorKey(key, "stroke", ch)) {
        double* p = colorChannel(const_cast<Color&>(stroke), ch);
        if (!p) return false;
        out = *p;
    } else if (key.substr(0, 5) == "data.") {
        // "data.score" looks up "score"; a missing entry or one that is not a number counts as an
        // unknown property.
        auto it = data.find(std::string(key.substr(5)));
        if (it == data.end() || !it->is_number()) return false;
        out = it->get<double>();
    } else {
        return false;
    }
    return true;
}

bool DisplayObject::setNumber(std::string_view key, double v) {
    std::string_view ch;
    if (key == "x") x = v;
    else if (key == "y") y = v;
    else if (key == "xScale") xScale = v;
    else if (key == "yScale") yScale = v;
    else if (key == "rotation") rotation = v;
    else if (key == "alpha") alpha = v;
    else if (key == "width") setWidth(v);
    else if (key == "height") setHeight(v);
    else if (key == "anchorX") anchorX = v;
    else if (key == "anchorY") anchorY = v;
    else if (key == "strokeWidth") strokeWidth = v;
    else if (colorKey(key, "fill", ch)) {
        double* p = colorChannel(fill, ch);
        if (!p) return false;
        *p = v;
    } else if (colorKey(key, "stroke", ch)) {
        double* p = colorChannel(stroke, ch);
        if (!p) return false;
        *p = v;
    } else if (key.substr(0, 5) == "data." && key.size() > 5) {
        // Unlike reading, writing creates a missing entry and replaces one of another type. The
        // size check above refuses an empty name.
        data[std::string(key.substr(5))] = v;
    } else {
        return false;
    }
    return true;
}

// ---- Group -----------------------------------------------------------------------------------------

Group::Group() : DisplayObject(ObjectKind::Group) {}

Group::~Group() {
    // Children can outlive the group through references held elsewhere, and parent_ is a plain
    // pointer that would then dangle.
    for (auto& c : children_)
        if (c && c->parent_ == this) c->parent_ = nullptr;
}

void Group::insert(const DisplayObjectPtr& child) { insert(numChildren(), child); }

void Group::insert(int index, const DisplayObjectPtr& child) {
    if (!child || child.get() == this || child->isRemoved()) return;
    // Never make a cycle: a group cannot go inside its own descendant.
    for (const Group* p = this; p; p = p->parent_)
        if (p == child.get()) return;
    // The child argument may refer to the very slot in the old parent's list that detach() erases,
    // so a copy must hold the object during the move.
    DisplayObjectPtr keep = child;
    if (keep->parent_) keep->parent_->detach(keep.get());
    // The index is clamped only now because detaching may have shortened this same list: appending
    // a group's own child out of three arrives with index 3 and ends at 2.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = this;
    // Whatever goes into a removed group is gone too: its transitions end, it is never drawn.
    if (removed_) keep->markRemoved();
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Group::detach(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const DisplayObjectPtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    DisplayObjectPtr keep = *it;  // the caller may be the child itself
    children_.erase(it);
    keep->parent_ = nullptr;
}

void Group::markRemoved() {
    removed_ = true;
    // The children stay attached to the removed group; only the mark spreads down, through the
    // virtual method so that nested groups and sprites react in their own way.
    for (auto& c : children_) c->markRemoved();
}

namespace {
// The children's extent in the group's own coordinates.
bool childrenExtent(const Group& g, Bounds& out) {
    // The group's own transform is left out, so scaling a group does not change its width().
    // Returns false when there is nothing with a box, nested groups included.
    bool any = false;
    for (const auto& c : g.children()) {
        Bounds b;
        if (c->kind() == ObjectKind::Group) {
            Bounds inner;
            if (!childrenExtent(static_cast<const Group&>(*c), inner)) continue;
            b = transformBox(c->localTransform(), inner);
        } else {
            b = transformBox(c->localTransform(), c->localBox());
        }
        unite(out, b, any);
    }
    return any;
}
}  // namespace

double Group::width() const {
    Bounds b;
    // Nothing is cached: each call walks the whole subtree, and asking for width and height walks
    // it twice.
    return childrenExtent(*this, b) ? b.width() : 0;
}

double Group::height() const {
    Bounds b;
    return childrenExtent(*this, b) ? b.height() : 0;
}

Bounds Group::childrenBox() const {
    Bounds b;
    // The result is ignored on purpose of simplicity: an empty group returns a default Bounds.
    childrenExtent(*this, b);
    return b;
}

// ---- Shapes ----------------------------------------------------------------------------------------

RectObject::RectObject(double w, double h, double radius)
    : DisplayObject(radius > 0 ? ObjectKind::RoundedRect : ObjectKind::Rect), w_(w), h_(h) {
    cornerRadius = radius;
}

CircleObject::CircleObject(double r) : DisplayObject(ObjectKind::Circle), radius(r) {}

bool CircleObject::hitTest(double cx, double cy) const { return DisplayObject::hitTest(cx, cy); }

bool CircleObject::hitTestLocal(double lx, double ly) const {
    // The centre sits at the middle of the box, wherever the anchor is.
    double ox = (0.5 - anchorX) * width(), oy = (0.5 - anchorY) * height();
    double dx = lx - ox, dy = ly - oy;
    return dx * dx + dy * dy <= radius * radius;
}

// ---- Images ----------------------------------------------------------------------------------------

ImageObject::ImageObject(std::shared_ptr<Texture> texture, double w, double h)
    : DisplayObject(ObjectKind::Image), texture_(std::move(texture)), w_(w), h_(h) {}

// ---- Texts -----------------------------------------------------------------------------------------

TextObject::TextObject(TextOptions options) : DisplayObject(ObjectKind::Text), options_(std::move(options)) {}

void TextObject::setText(std::string text) {
    // Setting the same text again keeps the revision, so a text refreshed every frame is not
    // measured anew.
    if (text == options_.text) return;
    options_.text = std::move(text);
    ++revision_;
}

void TextObject::setFont(std::string font, double size) {
    if (font == options_.font && size == options_.fontSize) return;
    options_.font = std::move(font);
    options_.fontSize = size;
    ++revision_;
}

void TextObject::setAlign(TextAlign align) {
    if (align == options_.align) return;
    options_.align = align;
    ++revision_;
}

void TextObject::measure() const {
    // The cached size is valid while its revision matches. Any setter that changes the options
    // must raise revision_, or width() and height() keep returning the old extent.
    if (measuredRevision_ == revision_) return;
    TextExtent e = measureText(options_);
    measuredW_ = e.width;
    measuredH_ = e.height;
    measuredRevision_ = revision_;
}

double TextObject::width() const {
    // A width given in the options wins over the measured one and needs no measuring; height works
    // the same way.
    if (options_.width > 0) return options_.width;
    measure();
    return measuredW_;
}

double TextObject::height() const {
    if (options_.height > 0) return options_.height;
    measure();
    return measuredH_;
}

// ---- Image sheets ----------------------------------------------------------------------------------

std::shared_ptr<ImageSheet> ImageSheet::load(const std::string& path, SheetOptions options) {
    auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
    sheet->options_ = options;
    // A missing file gets a placeholder of the sheet's size, so frames still cut sensibly.
    // (Worked in 64 bits: a long strip of large frames must not wrap round to a negative size.)
    auto side = [](long long v) { return static_cast<int>(std::clamp(v, 0LL, 1LL << 20)); };
    int pw = options.sheetContentWidth, ph = options.sheetContentHeight;
    if (pw <= 0 && options.frameWidth > 0)
        pw = side((options.frameWidth + 2LL * options.border) * std::max(1, options.numFrames));
    if (ph <= 0 && options.frameHeight > 0) ph = side(options.frameHeight + 2LL * options.border);
    sheet->texture_ = Texture::load(path, pw, ph);
    return sheet;
}

namespace {
struct Grid {
    double contentW, contentH, scaleX, scaleY;
    int cell_w, cell_h, cols, rows;
};

Grid gridOf(const SheetOptions& o, const Texture* tex) {
    Grid g{};
    double tw = tex ? tex->width() : 0, th = tex ? tex->height() : 0;
    g.contentW = o.sheetContentWidth > 0 ? o.sheetContentWidth : tw;
    g.contentH = o.sheetContentHeight > 0 ? o.sheetContentHeight : th;
    // Frames are laid out in content units and the texture may be denser: a content width of 512
    // on a 1024-pixel texture gives a scale of 2. Unknown sizes fall back to 1.
    g.scaleX = g.contentW > 0 && tw > 0 ? tw / g.contentW : 1;
    g.scaleY = g.contentH > 0 && th > 0 ? th / g.contentH : 1;
    // A cell is the frame plus its border on both sides; without a frame size the whole sheet is
    // one frame. The minimum of 1 keeps the divisions below valid.
    g.cell_w = std::max(1, (o.frameWidth > 0 ? o.frameWidth : static_cast<int>(g.contentW)) + 2 * o.border);
    g.cell_h = std::max(1, (o.frameHeight > 0 ? o.frameHeight : static_cast<int>(g.contentH)) + 2 * o.border);
    // The small addition keeps a quotient just under a whole number from losing a column. A
    // remainder narrower than a cell is dropped: 100 units with cells of 34 hold 2.
    g.cols = std::max(1, static_cast<int>((g.contentW + 1e-6) / g.cell_w));
    g.rows = std::max(1, static_cast<int>((g.contentH + 1e-6) / g.cell_h));
    return g;
}
}  // namespace

int ImageSheet::frameCount() const {
    if (options_.numFrames > 0) return options_.numFrames;
    Grid g = gridOf(options_, texture_.get());
    return g.cols * g.rows;
}

ImageSheet::Frame ImageSheet::frame(int n) const {
    Grid g = gridOf(options_, texture_.get());
    // Frames count from 1 and a number out of range gives the nearest valid one. With 4 columns,
    // frame 6 lies in column 1, row 1, both counted from 0.
    n = std::clamp(n, 1, std::max(1, frameCount()));
    int col = (n - 1) % g.cols, row = (n - 1) / g.cols;
    double fx = col * g.cell_w + options_.border, fy = row * g.cell_h + options_.border;
    double fw = g.cell_w - 2 * options_.border, fh = g.cell_h - 2 * options_.border;
    // The border is cut away in content units first; scaling and rounding to texture pixels come
    // last.
    return {static_cast<int>(std::lround(fx * g.scaleX)), static_cast<int>(std::lround(fy * g.scaleY)),
            static_cast<int>(std::lround(fw * g.scaleX)), static_cast<int>(std::lround(fh * g.scaleY))};
}

// ---- Sprites ---------------------------------------------------------------------------------------

namespace {
// Weak references, so the list never keeps a sprite alive; advanceSprites() clears out the expired
// ones.
std::vector<std::weak_ptr<SpriteObject>>& spriteList() {
    static std::vector<std::weak_ptr<SpriteObject>> list;
    return list;
}
// The time last given to setSpriteClock() or advanceSprites(). play() starts counting from it.
double g_spriteClock = 0;
}  // namespace

SpriteObject::SpriteObject(std::shared_ptr<ImageSheet> sheet, std::vector<Sequence> sequences)
    : DisplayObject(ObjectKind::Sprite), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    int total = sheet_ ? std::max(1, sheet_->frameCount()) : 1;
    // There must be at least one sequence, as the other methods index sequences_[current_]
    // unchecked. The default one runs through the whole sheet.
    if (sequences_.empty()) {
        Sequence all;
        all.start = 1;
        all.count = total;
        sequences_.push_back(all);
    }
    for (auto& s : sequences_) {
        if (s.frames.empty()) {
            // A start of 5 with a count of 3 becomes frames 5, 6, 7. At least one entry is made,
            // since later code divides by the list's size; count and start are then brought in
            // line with the list.
            int count = std::max(1, s.count);
            for (int i = 0; i < count; ++i) s.frames.push_back(s.start + i);
        }
        s.count = static_cast<int>(s.frames.size());
        if (!s.frames.empty()) s.start = s.frames.front();
    }
}

const std::string& SpriteObject::sequence() const { return sequences_[current_].name; }

bool SpriteObject::hasSequence(const std::string& name) const {
    for (const auto& s : sequences_)
        if (s.name == name) return true;
    return false;
}

int SpriteObject::numFrames() const { return static_cast<int>(sequences_[current_].frames.size()); }

int SpriteObject::sheetFrame() const {
    const auto& f = sequences_[current_].frames;
    return f[static_cast<size_t>(std::clamp(entry_, 0, static_cast<int>(f.size()) - 1))];
}

void SpriteObject::setSequence(const std::string& name) {
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name != name) continue;
        // Everything is rewound, even when the name is the current one, and the sprite stands
        // still until play(), which will then send Began. The first sequence of that name wins.
        current_ = i;
        entry_ = 0;
        playing_ = false;
        started_ = false;
        elapsedMs_ = 0;
        lastStep_ = 0;
        loopsDone_ = 0;
        return;
    }
    // An unknown name keeps the current sequence as it is.
}

namespace {
// time covers one pass through the entries: 800 ms over 8 entries is 100 ms each. Without a time,
// each entry lasts kFrameMs.
double entryMs(const Sequence& s) { return s.time > 0 ? s.time / static_cast<double>(s.frames.size()) : kFrameMs; }
long long cycleOf(const Sequence& s) {
    // A bounce does not repeat its end entries: 4 entries run 0 1 2 3 2 1, which is 2 * 4 - 2 = 6
    // steps.
    long long n = static_cast<long long>(s.frames.size());
    return s.loopDirection == LoopDirection::Bounce && n > 1 ? 2 * n - 2 : n;
}
}  // namespace

void SpriteObject::play() {
    if (playing_ || removed_) return;
    bool fresh = !started_;
    // After a finished run lastStep_ is 0, so this rewinds from the last entry. A frame chosen
    // with setFrame() before the start is kept, as that sets lastStep_ too.
    if (fresh) entry_ = entryFor(lastStep_);
    playing_ = true;
    started_ = true;
    // Restarting the count here keeps the time spent paused out of the animation.
    lastMs_ = g_spriteClock;
    if (!registered_) {
        // registered_ prevents a second entry when a sprite is paused and resumed before the next
        // clean-up. One not owned by a shared_ptr cannot be listed and is not advanced by
        // advanceSprites().
        if (auto self = weak_from_this().lock()) {
            spriteList().push_back(std::static_pointer_cast<SpriteObject>(self));
            registered_ = true;
        }
    }
    // Resuming after pause() sends no Began, because started_ is still set.
    if (fresh) emit(SpritePhase::Began);
}

void SpriteObject::pause() { playing_ = false; }

void SpriteObject::markRemoved() {
    DisplayObject::markRemoved();
    playing_ = false;
}

void SpriteObject::setFrame(int index) {
    const Sequence& s = sequences_[current_];
    int n = static_cast<int>(s.frames.size());
    entry_ = std::clamp(index, 1, n) - 1;
    // Moves within the current loop: with a bounce cycle of 6 and 2 loops done, index 3 gives step
    // 2 * 6 + 2 = 14. Time is set to match, otherwise the next advance() would jump back.
    long long step = static_cast<long long>(loopsDone_) * cycleOf(s) + entry_;
    lastStep_ = step;
    elapsedMs_ = step * entryMs(s);
}

void SpriteObject::addSpriteListener(std::function<void(const SpriteEvent&)> fn) {
    if (fn) listeners_.push_back(std::move(fn));
}
void SpriteObject::clearSpriteListeners() { listeners_.clear(); }

void SpriteObject::emit(SpritePhase phase) {
    if (listeners_.empty()) return;
    auto keep = weak_from_this().lock();
    auto fns = listeners_;  // a listener may add or clear listeners
    SpriteEvent e{phase, this};
    for (auto& fn : fns) fn(e);
}

void SpriteObject::advance(double nowMs) {
    if (!playing_ || removed_) return;
    // A clock that runs backwards adds nothing instead of rewinding.
    elapsedMs_ += std::max(0.0, nowMs - lastMs_) * timeScale;
    lastMs_ = nowMs;
    const Sequence& s = sequences_[current_];
    // The step follows from the total time, so a slow frame can skip entries yet sends a single
    // event. The small addition keeps rounding errors from delaying a step.
    long long step = static_cast<long long>(std::floor(elapsedMs_ / entryMs(s) + 1e-6));
    if (step == lastStep_) return;
    lastStep_ = step;
    long long n = static_cast<long long>(s.frames.size());
    long long cycle = cycleOf(s);
    long long loop = step / cycle;
    if (s.loopCount > 0 && loop >= s.loopCount) {
        // Played out: forward stays on its last entry, bounce comes back to its first.
        entry_ = static_cast<int>(cycle == n ? n - 1 : 0);
        // The state is reset before the event goes out, so a listener can call play() or
        // setSequence() at once and its choice is not overwritten.
        playing_ = false;
        started_ = false;
        elapsedMs_ = 0;
        lastStep_ = 0;
        loopsDone_ = 0;
        emit(SpritePhase::Ended);
        return;
    }
    entry_ = entryFor(step);
    // The first step of a new loop sends Loop in place of Next, once even if several loops passed
    // since the last call.
    if (loop > loopsDone_) {
        loopsDone_ = static_cast<int>(loop);
        emit(SpritePhase::Loop);
    } else {
        emit(SpritePhase::Next);
    }
}

int SpriteObject::entryFor(long long step) const {
    const Sequence& s = sequences_[current_];
    long long n = static_cast<long long>(s.frames.size());
    long long cycle = cycleOf(s);
    long long p = step % cycle;
    // The way back of a bounce is mirrored: with 4 entries and a cycle of 6, step 4 shows entry 2
    // and step 5 entry 1. Forward cycles never reach the second case.
    return static_cast<int>(p < n ? p : cycle - p);
}

double SpriteObject::width() const {
    if (!sheet_) return 0;
    if (sheet_->options().frameWidth > 0) return sheet_->options().frameWidth;
    return sheet_->texture() ? sheet_->texture()->width() : 0;
}

double SpriteObject::height() const {
    if (!sheet_) return 0;
    if (sheet_->options().frameHeight > 0) return sheet_->options().frameHeight;
    return sheet_->texture() ? sheet_->texture()->height() : 0;
}

void setSpriteClock(double nowMs) { g_spriteClock = nowMs; }

void advanceSprites(double nowMs) {
    g_spriteClock = nowMs;
    auto& list = spriteList();
    // Listeners may start sprites during the loop, which appends to the list and can move its
    // storage. Hence the index access, and the fixed count that leaves newcomers for the next
    // call.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        auto sp = list[i].lock();
        if (!sp) continue;
        if (sp->isRemoved() || !sp->playing_) continue;
        sp->advance(nowMs);
    }
    // Drop what no longer plays; sprites that started playing during the loop stay at the end.
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        auto sp = list[i].lock();
        if (!sp) continue;
        if (sp->isRemoved() || !sp->playing_) {
            // Clearing the flag lets a later play() put the sprite back on the list.
            sp->registered_ = false;
            continue;
        }
        // Closes the gaps while keeping the order; w never runs ahead of i, so no entry is
        // overwritten before it is read.
        if (w != i) list[w] = std::move(list[i]);
        ++w;
    }
    list.resize(w);
}

void resetSprites() {
    g_spriteClock = 0;
    for (auto& wp : spriteList())
        if (auto sp = wp.lock()) sp->registered_ = false;
    spriteList().clear();
}

size_t playingSpriteCount() {
    size_t n = 0;
    for (auto& wp : spriteList())
        if (auto sp = wp.lock(); sp && sp->isPlaying() && !sp->isRemoved()) ++n;
    return n;
}

// ---- Factories -------------------------------------------------------------------------------------

namespace {
template <class T>
std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> obj) {
    if (parent) parent->insert(obj);
    else stage()->insert(obj);
    return obj;
}
}  // namespace

GroupPtr newGroup(Group* parent) { return place(parent, std::make_shared<Group>()); }

std::shared_ptr<RectObject> newRect(Group* parent, double x, double y, double w, double h) {
    auto r = std::make_shared<RectObject>(w, h);
    r->x = x;
    r->y = y;
    return place(parent, r);
}

std::shared_ptr<RectObject> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius) {
    auto r = std::make_shared<RectObject>(w, h, radius);
    r->x = x;
    r->y = y;
    return place(parent, r);
}

std::shared_ptr<CircleObject> newCircle(Group* parent, double x, double y, double radius) {
    auto c = std::make_shared<CircleObject>(radius);
    c->x = x;
    c->y = y;
    return place(parent, c);
}

std::shared_ptr<ImageObject> newImage(Group* parent, const std::string& path, double x, double y) {
    auto tex = Texture::load(path);
    double w = tex ? tex->width() : 0, h = tex ? tex->height() : 0;
    auto img = std::make_shared<ImageObject>(tex, w, h);
    img->x = x;
    img->y = y;
    return place(parent, img);
}

std::shared_ptr<ImageObject> newImageRect(Group* parent, const std::string& path, double w, double h) {
    auto tex = Texture::load(path, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    return place(parent, std::make_shared<ImageObject>(tex, w, h));
}

std::shared_ptr<TextObject> newText(Group* parent, TextOptions options, double x, double y) {
    auto t = std::make_shared<TextObject>(std::move(options));
    t->x = x;
    t->y = y;
    return place(parent, t);
}

std::shared_ptr<SpriteObject> newSprite(Group* parent, std::shared_ptr<ImageSheet> sheet, std::vector<Sequence> sequences) {
    return place(parent, std::make_shared<SpriteObject>(std::move(sheet), std::move(sequences)));
}

}  // namespace engine
