// The display object model: hierarchy, removal, transforms, bounds and tweenable properties.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

using engine::newGroup;
using engine::newRect;

namespace {

// Builds small display trees and checks how parents, order, removal, coordinates, hit tests and
// named number properties behave. Each test starts a harness::Game before making objects, since a
// factory without a parent puts its object on that game's stage. Objects made with make_shared
// instead belong to no stage, and some tests use this to control lifetime or visibility.
TEST(Display, FactoriesWithoutAParentPutObjectsOnTheStage) {
    harness::Game g;
    auto r = newRect(nullptr, 1, 2, 3, 4);
    EXPECT_EQ(r->parent(), g.eng().stage().get());
    EXPECT_TRUE(r->isOnStage());
    auto grp = newGroup();
    auto c = engine::newCircle(grp.get(), 5, 5, 2);
    EXPECT_EQ(c->parent(), grp.get());
    EXPECT_EQ(r->x, 1);
    EXPECT_EQ(r->width(), 3);
}

TEST(Display, InsertMovesAnObjectOutOfItsOldParent) {
    harness::Game g;
    auto a = newGroup(), b = newGroup();
    auto r = newRect(a.get(), 0, 0, 1, 1);
    b->insert(r);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(b->numChildren(), 1);
    EXPECT_EQ(r->parent(), b.get());
    auto r2 = newRect(b.get(), 0, 0, 1, 1);
    // The object leaves its old slot before it takes the new one: r, r2 becomes r2, r and the
    // count stays 2 instead of growing to 3.
    b->insert(0, r2);  // moving inside the same group
    EXPECT_EQ(b->indexOf(r2.get()), 0);
    EXPECT_EQ(b->indexOf(r.get()), 1);
    EXPECT_EQ(b->numChildren(), 2);
    // With r2 taken out first, r drops to index 0 and the append lands at 1, not 2.
    b->insert(99, r2);  // past the end: appended
    EXPECT_EQ(b->indexOf(r2.get()), 1);
}

TEST(Display, ToFrontAndToBackReorderSiblings) {
    harness::Game g;
    auto grp = newGroup();
    auto a = newRect(grp.get(), 0, 0, 1, 1), b = newRect(grp.get(), 0, 0, 1, 1), c = newRect(grp.get(), 0, 0, 1, 1);
    // The last child is the front one. The order goes from a, b, c to b, c, a here, and to c, b, a
    // after the toBack below.
    a->toFront();
    EXPECT_EQ(grp->child(2), a);
    c->toBack();
    EXPECT_EQ(grp->child(0), c);
    EXPECT_EQ(grp->child(1), b);
}

TEST(Display, InsertRefusesCycles) {
    harness::Game g;
    auto outer = newGroup();
    auto inner = newGroup(outer.get());
    // A group placed inside its own descendant, or inside itself, would form a loop with no way up
    // to the stage. Both requests are ignored and the tree stays as it was.
    inner->insert(outer);
    inner->insert(inner);
    EXPECT_EQ(outer->parent(), g.eng().stage().get());
    EXPECT_EQ(inner->numChildren(), 0);
}

TEST(Display, RemoveSelfMarksTheSubtreeButKeepsItReadable) {
    harness::Game g;
    auto grp = newGroup();
    auto inner = newGroup(grp.get());
    auto r = newRect(inner.get(), 10, 20, 5, 5);
    std::weak_ptr<engine::Group> weakGrp = grp;
    grp->removeSelf();
    EXPECT_TRUE(grp->isRemoved());
    EXPECT_TRUE(inner->isRemoved());
    EXPECT_TRUE(r->isRemoved());
    // Only the top of the removed subtree is detached. The links below it stay, so inner still
    // holds r.
    EXPECT_EQ(grp->parent(), nullptr);
    EXPECT_FALSE(r->isOnStage());
    // Still an ordinary object to read and write.
    r->x = 99;
    EXPECT_EQ(r->x, 99);
    EXPECT_EQ(inner->numChildren(), 1);
    grp->removeSelf();  // twice: harmless
    // Never back on display.
    g.eng().stage()->insert(grp);
    // Removal is final: inserting a removed object does nothing, whether the target is the stage
    // or another group. That is why r still has inner as its parent below.
    EXPECT_EQ(grp->parent(), nullptr);
    auto other = newGroup();
    other->insert(r);
    EXPECT_EQ(r->parent(), inner.get());
}

TEST(Display, RemovingAnObjectOnlyTheParentHeldIsSafe) {
    harness::Game g;
    auto grp = newGroup();
    // The pointer newRect returns is gone after this statement, leaving the group as the only
    // owner.
    std::weak_ptr<engine::RectObject> weak = newRect(grp.get(), 0, 0, 1, 1);
    // The temporary from lock() keeps the rectangle alive while removeSelf drops the group's
    // reference. It is destroyed at the end of the statement, and the object with it.
    weak.lock()->removeSelf();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(grp->numChildren(), 0);
}

TEST(Display, ChildrenOfADestroyedGroupHaveNoParent) {
    harness::Game g;
    std::shared_ptr<engine::RectObject> r;
    {
        // Made directly and not with newGroup, because the stage would then hold the group and
        // leaving the scope would not destroy it. The child outlives its parent here and must
        // report null, not a dangling pointer.
        auto grp = std::make_shared<engine::Group>();
        r = newRect(grp.get(), 0, 0, 1, 1);
    }
    EXPECT_EQ(r->parent(), nullptr);
}

TEST(Display, ObjectsInsertedIntoARemovedGroupAreRemovedToo) {
    harness::Game g;
    auto grp = newGroup();
    grp->removeSelf();
    // The factory still returns a usable object, but one already marked as removed, so code that
    // runs late can go on setting its fields without putting anything on display.
    auto r = newRect(grp.get(), 0, 0, 1, 1);
    EXPECT_TRUE(r->isRemoved());
}

// Expected bounds are listed as xMin, yMin, xMax, yMax in content coordinates.
struct BoundsCase {
    double anchorX, anchorY, xScale, yScale, rotation;
    engine::Bounds expected;
};

class RectBounds : public ::testing::TestWithParam<BoundsCase> {};

// The anchor is the fixed point: it stays at (50, 40) while the box is scaled and turned around
// it. With anchor (0.5, 1) and scale 2, x runs from -10..10 to -20..20 and so to 30..70, and y
// from -10..0 to -20..0 and so to 20..40.
TEST_P(RectBounds, FollowAnchorScaleAndRotation) {
    const BoundsCase& c = GetParam();
    harness::Game g;
    auto r = newRect(nullptr, 50, 40, 20, 10);
    r->anchorX = c.anchorX;
    r->anchorY = c.anchorY;
    r->xScale = c.xScale;
    r->yScale = c.yScale;
    r->rotation = c.rotation;
    auto b = r->contentBounds();
    // The turned cases go through sines and cosines, which are not exact at 90 degrees, hence the
    // tolerance.
    EXPECT_NEAR(b.xMin, c.expected.xMin, 1e-9);
    EXPECT_NEAR(b.yMin, c.expected.yMin, 1e-9);
    EXPECT_NEAR(b.xMax, c.expected.xMax, 1e-9);
    EXPECT_NEAR(b.yMax, c.expected.yMax, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectBounds,
                         ::testing::Values(BoundsCase{0.5, 0.5, 1, 1, 0, {40, 35, 60, 45}},
                                           BoundsCase{0, 0, 1, 1, 0, {50, 40, 70, 50}},
                                           BoundsCase{1, 1, 1, 1, 0, {30, 30, 50, 40}},
                                           BoundsCase{0.5, 1, 2, 2, 0, {30, 20, 70, 40}},   // feet anchor, scaled
                                           BoundsCase{0, 0, -1, 1, 0, {30, 40, 50, 50}},    // mirrored about x
                                           BoundsCase{0.5, 0, 1, -1, 0, {40, 30, 60, 40}},  // flipped upside down
                                           BoundsCase{0.5, 0.5, 1, 1, 90, {45, 30, 55, 50}},
                                           BoundsCase{0, 0, 1, 1, 90, {40, 40, 50, 60}}));  // turns clockwise

TEST(Display, LocalAndContentCoordinatesThroughNestedTransforms) {
    harness::Game g;
    auto outer = newGroup();
    outer->x = 100;
    outer->y = 50;
    outer->xScale = outer->yScale = 2;
    outer->rotation = 90;
    auto inner = newGroup(outer.get());
    inner->x = 10;
    inner->xScale = -1;
    auto r = newRect(inner.get(), 5, 0, 4, 4);
    // r's anchor: inner (5,0) -> mirrored (-5,0) -> in outer (5,0) -> scaled (10,0) -> turned (0,10) -> (100,60)
    auto p = r->localToContent(0, 0);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 60, 1e-9);
    // In inner this point is (6,0), mirrored to (-6,0), in outer (4,0), scaled to (8,0), turned to
    // (0,8), and so (100,58). The mirroring is why y falls from 60 to 58 instead of rising.
    auto q = r->localToContent(1, 0);  // one unit along r's x: mirrored, doubled, turned
    EXPECT_NEAR(q.x, 100, 1e-9);
    EXPECT_NEAR(q.y, 58, 1e-9);
    // The inverse has to undo the same steps in reverse order to get back to (1,0).
    auto back = r->contentToLocal(q.x, q.y);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // The 4 x 4 rectangle is doubled by outer and centred on (100,60), so it covers 96..104 by
    // 56..64. That puts 105 just outside.
    EXPECT_TRUE(r->hitTest(100, 60));
    EXPECT_TRUE(r->hitTest(103, 63));   // inside the 8 x 8 box it covers on screen
    EXPECT_FALSE(r->hitTest(105, 60));
    auto b = r->contentBounds();
    EXPECT_NEAR(b.width(), 8, 1e-9);
    EXPECT_NEAR(b.height(), 8, 1e-9);
}

TEST(Display, ZeroScaleHitsNothingAndDoesNotBreak) {
    harness::Game g;
    auto r = newRect(nullptr, 10, 10, 10, 10);
    // A zero scale has no inverse, so contentToLocal must answer 0 here and not divide its way to
    // infinity or NaN.
    r->xScale = 0;
    EXPECT_FALSE(r->hitTest(10, 10));
    auto p = r->contentToLocal(10, 10);
    EXPECT_EQ(p.x, 0);
}

TEST(Display, GroupSizeIsTheExtentOfItsChildren) {
    harness::Game g;
    auto grp = newGroup();
    EXPECT_EQ(grp->width(), 0);
    newRect(grp.get(), 0, 0, 10, 10);    // -5..5
    newRect(grp.get(), 30, 20, 10, 20);  // 25..35, 10..30
    // The union runs from -5 to 35 across and from -5 to 30 down, giving 40 by 35.
    EXPECT_DOUBLE_EQ(grp->width(), 40);
    EXPECT_DOUBLE_EQ(grp->height(), 35);
    grp->x = 100;
    grp->xScale = 2;
    auto b = grp->contentBounds();
    // The children's extent is scaled about the group's origin and then moved: 100 + 2 * -5 = 90
    // and 100 + 2 * 35 = 170.
    EXPECT_DOUBLE_EQ(b.xMin, 90);
    EXPECT_DOUBLE_EQ(b.xMax, 170);
    EXPECT_DOUBLE_EQ(grp->width(), 40);  // its own size does not scale
}

TEST(Display, CirclesHitOnlyInsideTheDisc) {
    harness::Game g;
    auto c = engine::newCircle(nullptr, 100, 100, 10);
    EXPECT_TRUE(c->hitTest(100, 109));
    // The point is 8 off on both axes, about 11.3 from the centre, against a radius of 10.
    EXPECT_FALSE(c->hitTest(108, 108));  // inside the box, outside the disc
    c->anchorX = 0;
    c->anchorY = 0;  // the disc now lies right and below its x/y
    // The centre has moved to (110,110), which leaves the old centre about 14.1 away and outside.
    EXPECT_TRUE(c->hitTest(110, 110));
    EXPECT_FALSE(c->hitTest(100, 100));
}

TEST(Display, IsOnStageNeedsEveryAncestorVisible) {
    harness::Game g;
    auto grp = newGroup();
    auto r = newRect(grp.get(), 0, 0, 1, 1);
    EXPECT_TRUE(r->isOnStage());
    grp->isVisible = false;
    EXPECT_FALSE(r->isOnStage());
    grp->isVisible = true;
    // This group is visible itself, but its chain of parents never reaches the stage, and that
    // alone is enough to fail.
    auto loose = std::make_shared<engine::Group>();
    auto r2 = newRect(loose.get(), 0, 0, 1, 1);
    EXPECT_FALSE(r2->isOnStage());
}

struct NumberCase {
    const char* key;
    double value;
};

class Tweenables : public ::testing::TestWithParam<NumberCase> {};

// Values must come back as they were set: a rotation of 3700 is not wrapped to one turn and a
// negative scale keeps its sign. The data. key does not exist beforehand, so setting it creates
// it.
TEST_P(Tweenables, SetThenGetGivesTheValue) {
    harness::Game g;
    auto r = newRect(nullptr, 0, 0, 10, 10);
    ASSERT_TRUE(r->setNumber(GetParam().key, GetParam().value));
    double out = -1;
    ASSERT_TRUE(r->getNumber(GetParam().key, out));
    EXPECT_DOUBLE_EQ(out, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Keys, Tweenables,
                         ::testing::Values(NumberCase{"x", 3}, NumberCase{"y", 4}, NumberCase{"xScale", -1},
                                           NumberCase{"yScale", 0.5}, NumberCase{"rotation", 3700}, NumberCase{"alpha", 0.01},
                                           NumberCase{"width", 42}, NumberCase{"height", 7}, NumberCase{"anchorX", 0},
                                           NumberCase{"anchorY", 1}, NumberCase{"fillR", 0.2}, NumberCase{"fillG", 0.3},
                                           NumberCase{"fillB", 0.4}, NumberCase{"fillA", 0.5}, NumberCase{"strokeR", 0.6},
                                           NumberCase{"strokeG", 0.7}, NumberCase{"strokeB", 0.8}, NumberCase{"strokeA", 0.9},
                                           NumberCase{"data.swingValue", 5}));

TEST(Display, TweenablesMapToTheFields) {
    harness::Game g;
    auto r = newRect(nullptr, 0, 0, 10, 10);
    r->setNumber("fillG", 0.25);
    r->setNumber("width", 30);
    r->setNumber("data.r1", 2);
    EXPECT_EQ(r->fill.g, 0.25);
    EXPECT_EQ(r->width(), 30);
    // The part after the data. prefix is the key in the object's data.
    EXPECT_EQ(r->data["r1"], 2);
    double out;
    // Unknown names are refused through the return value, for reading and for writing, so callers
    // have to check it.
    EXPECT_FALSE(r->getNumber("wobble", out));
    EXPECT_FALSE(r->setNumber("fillQ", 1));
    EXPECT_FALSE(r->getNumber("data.missing", out));
    r->data["name"] = "not a number";
    // A data field that exists but holds text is refused as well, not converted.
    EXPECT_FALSE(r->getNumber("data.name", out));
    EXPECT_TRUE(r->tweenAlive());
    r->removeSelf();
    // Removed objects stay writable, so this flag is what tells a tween that its target is gone.
    EXPECT_FALSE(r->tweenAlive());
}

TEST(Display, TextsMeasureThemselvesOrUseTheirBox) {
    harness::Game g;
    engine::TextOptions o;
    o.text = "Hello";
    o.fontSize = 12;
    auto t = engine::newText(nullptr, o, 10, 10);
    EXPECT_GT(t->width(), 0);
    auto rev = t->revision();
    double w = t->width();
    t->setText("Hello there, longer");
    EXPECT_GT(t->revision(), rev);
    EXPECT_GT(t->width(), w);
    t->setText("Hello there, longer");  // the same text: no new layout
    // Two setText calls, but only the first changed anything, so the revision rose by exactly one.
    EXPECT_EQ(t->revision(), rev + 1);
    o.width = 100;
    o.height = 80;
    auto boxed = engine::newText(nullptr, o);
    // With a box given, the size is the box's own, whatever the text would measure.
    EXPECT_EQ(boxed->width(), 100);
    EXPECT_EQ(boxed->height(), 80);
}

TEST(Display, DataFieldsTravelWithTheObject) {
    harness::Game g;
    auto r = newRect(nullptr, 0, 0, 1, 1);
    r->data["noDark"] = true;
    r->data["index"] = 56;
    // The fallbacks differ from the stored values, so a lost field would show up here and below.
    EXPECT_TRUE(r->data.value("noDark", false));
    EXPECT_EQ(r->data.value("index", 0), 56);
}

}  // namespace
