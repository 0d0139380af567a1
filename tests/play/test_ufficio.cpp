// The boss's office set, built over a room and taken down in the middle of its story.
#include <algorithm>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/ufficio_boss.h"
#include "shell/util_frame.h"
#include "tests/play/test_room_example.h"

namespace roomtest {
namespace {

// Checks the office set through what it leaves in the scene and in the registry of active
// characters. Each test starts in the cellar room, builds the office over it, and then looks at
// the group, the boss or the registry, before or after a teardown. The accessors follow the latest
// office built, so tests keep their own pointers to a set they want to examine once it is gone or
// replaced.
class UfficioTest : public RoomTest {
protected:
    void SetUp() override { enterCellar(); }
    // Compares pointers, not names, so the seated and the standing "Boss" count as two different
    // characters.
    static bool registered(const engine::DisplayObjectPtr& c) {
        const auto& reg = personaggi::personaggiAttivi();
        return std::find(reg.begin(), reg.end(), c) != reg.end();
    }
};

TEST_F(UfficioTest, TheOfficeStandsOverTheRoomWithTheBossBehindHisDesk) {
    ufficioBoss::createUfficioBoss();
    auto group = ufficioBoss::group();
    ASSERT_NE(group, nullptr);
    // In the room's scene, above the room's groups made before it.
    auto view = cellar()->view();
    EXPECT_EQ(group->parent(), view.get());
    // A higher index in the parent is drawn later, so this puts the office in front of the room's
    // front group.
    EXPECT_GT(view->indexOf(group.get()), view->indexOf(cellar()->front().get()));

    const double cx = g.eng().centerX(), cy = g.eng().centerY();
    auto bg = ufficioBoss::bg();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(group->child(0), bg);  // drawn first
    EXPECT_DOUBLE_EQ(bg->x, cx);
    EXPECT_DOUBLE_EQ(bg->y, cy);
    auto desk = g.find("scrivania");
    ASSERT_NE(desk, nullptr);
    EXPECT_DOUBLE_EQ(desk->xScale, 1.5);
    // y is the centre, so half the height added to it gives the bottom edge on both sides of the
    // comparison.
    EXPECT_DOUBLE_EQ(desk->y + desk->height() / 2, bg->y + bg->height() / 2 - 5);  // on the floor at -5
    auto boss = ufficioBoss::boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_DOUBLE_EQ(boss->x, cx);
    EXPECT_DOUBLE_EQ(boss->y, desk->y - 49);
    EXPECT_EQ(boss->sequence(), "stay");
    EXPECT_EQ(play::text(boss, "name"), "Boss");
    EXPECT_TRUE(registered(boss));
    auto jr = ufficioBoss::jr();
    EXPECT_DOUBLE_EQ(jr->x, cx);
    EXPECT_DOUBLE_EQ(jr->y, util::bottom() - 25);
    EXPECT_EQ(group->children().back(), jr);  // the tuft in front of everything
    auto count = [&](const std::string& name) {
        return std::count_if(group->children().begin(), group->children().end(),
                             [&](const engine::DisplayObjectPtr& o) { return o->name == name; });
    };
    EXPECT_EQ(count("ufficioFinestra"), 3);
    EXPECT_EQ(count("schedario"), 2);
    EXPECT_EQ(count("sediaUfficio"), 2);
    // The total also catches a piece added or dropped under a name not counted above.
    EXPECT_EQ(group->numChildren(), 19);

    // The boss talks on his lines.
    personaggi::talk("Boss");
    EXPECT_EQ(boss->sequence(), "talk");
    personaggi::talk("");
    EXPECT_EQ(boss->sequence(), "stay");
}

TEST_F(UfficioTest, TakingItDownTwiceDoesNoHarmAndNewCharactersTalk) {
    ufficioBoss::createUfficioBoss();
    // Both pointers are taken before the teardown: group() is null afterwards, and the held
    // references keep the objects alive for the checks.
    auto boss = ufficioBoss::boss();
    auto group = ufficioBoss::group();
    ufficioBoss::destroyUfficioBoss();
    EXPECT_FALSE(registered(boss));
    EXPECT_TRUE(group->isRemoved());
    EXPECT_EQ(ufficioBoss::group(), nullptr);
    // The story goes on with other characters, registered after the office went.
    auto timmy = personaggi::createYoungTimmy();
    cellar()->front()->insert(timmy);
    auto standing = personaggi::createBossStanding();
    cellar()->front()->insert(standing);
    ufficioBoss::destroyUfficioBoss();  // again, in the scene's destroy
    EXPECT_TRUE(registered(timmy));
    EXPECT_TRUE(registered(standing));  // another "Boss" is left alone
    // The hero was registered before the office and the other two after it, so the repeated
    // teardown is checked against entries from both sides.
    EXPECT_TRUE(registered(cellar()->heroObject()));
    personaggi::talk("Timmy");
    EXPECT_EQ(timmy->sequence(), "talk");
}

TEST_F(UfficioTest, AStandingBossRegisteredAfterTheOfficeStaysWhenTheOfficeGoes) {
    ufficioBoss::createUfficioBoss();
    auto seated = ufficioBoss::boss();
    // Here both bosses are registered at the same time, so a teardown that searched by name could
    // take the wrong one.
    auto standing = personaggi::createBossStanding();
    cellar()->front()->insert(standing);
    ufficioBoss::destroyUfficioBoss();
    EXPECT_TRUE(registered(standing));
    // The name now has to reach the standing boss, the one still registered under it.
    personaggi::talk("Boss");
    EXPECT_EQ(standing->sequence(), "talk");
    EXPECT_TRUE(seated->isRemoved());
}

TEST_F(UfficioTest, AnOfficeNeverTakenDownGoesWithItsScene) {
    ufficioBoss::createUfficioBoss();
    auto group = ufficioBoss::group();
    auto exit = hotspot("left");
    // Leaves through the room's own exit with the office still up, so nothing but the scene change
    // can remove it.
    exit->changeScene(*exit);
    ASSERT_EQ(g.currentScene(), kLeft);
    EXPECT_TRUE(group->isRemoved());
    EXPECT_EQ(g.find("ufficioBg"), nullptr);
    ufficioBoss::destroyUfficioBoss();  // a later scene's call finds nothing to do
    // Counts the whole registry, so an office boss left behind would show as a further entry.
    EXPECT_EQ(personaggi::personaggiAttivi().size(), 1u);
}

TEST_F(UfficioTest, BuildingItAgainMakesANewSet) {
    ufficioBoss::createUfficioBoss();
    auto first = ufficioBoss::group();
    ufficioBoss::createUfficioBoss();
    EXPECT_NE(ufficioBoss::group(), first);
    // A second build does not take the first set down; that one stays in the view, no longer
    // reachable through group().
    EXPECT_FALSE(first->isRemoved());
    ufficioBoss::destroyUfficioBoss();
    // boss() still returns the removed character after a teardown, unlike group(), so a non-null
    // boss() does not mean that an office stands.
    EXPECT_TRUE(ufficioBoss::boss()->isRemoved());
}

}  // namespace
}  // namespace roomtest
