// Timmy's room: the rule table of what an item does on a thing, and the room played through its
// drops (replies that keep the pockets shut, the sticks made once, the laser, the second phase,
// hints, the arrows' answers and the pockets left empty).
#include <gtest/gtest.h>

#include <algorithm>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_timmy.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap1/cap1_steps.h"
#include "text/conversation.h"

namespace {

using cap1::timmy::decide;
using cap1::timmy::Effect;
using cap1::timmy::Outcome;
using cap1::timmy::Target;
using Names = std::vector<std::string>;

// ---- The rule table ----------------------------------------------------------------------------------

struct Rule {
    Target target;
    const char* item;
    bool secondPhase;
    Outcome expected;
};

void PrintTo(const Rule& r, std::ostream* os) {
    *os << cap1::timmy::targetName(r.target) << " + " << r.item << (r.secondPhase ? " (second phase)" : "") << " -> "
        << static_cast<int>(r.expected.effect) << "/" << r.expected.reply;
}

class Cap1TimmyRules : public ::testing::TestWithParam<Rule> {};

TEST_P(Cap1TimmyRules, FirstMatchingRule) {
    const Rule& r = GetParam();
    EXPECT_EQ(decide(r.target, r.item, r.secondPhase), r.expected)
        << cap1::timmy::targetName(r.target) << " with " << r.item << (r.secondPhase ? " (second phase)" : "");
}

Outcome reply(int id, int achievement = 0) { return {Effect::Reply, id, achievement}; }

INSTANTIATE_TEST_SUITE_P(
    Table, Cap1TimmyRules,
    ::testing::Values(
        // The cage answers every pocket thing in its own words; the anchor earns an achievement.
        Rule{Target::Cage, "boomerang", false, reply(135)}, Rule{Target::Cage, "occhiali", false, reply(136)},
        Rule{Target::Cage, "cassetta", false, reply(134)}, Rule{Target::Cage, "keys", false, reply(163)},
        Rule{Target::Cage, "ancora", false, reply(133, 3)}, Rule{Target::Cage, "cicche", false, reply(130)},
        Rule{Target::Cage, "jellybeans", false, reply(131)}, Rule{Target::Cage, "ciccaMasticata", false, reply(199)},
        Rule{Target::Cage, "bastone", false, reply(132)}, Rule{Target::Cage, "bastoneColloso", false, reply(132)},
        Rule{Target::Cage, "bastoneOcchiali", false, reply(132)},
        // Nothing else matches the cage: it is within reach, so 155.
        Rule{Target::Cage, "corda", false, reply(155)},
        // The hole figure: flavours, chewing, and no glasses on.
        Rule{Target::HoleFigure, "jellybeans", false, {Effect::JellyBean, 0}},
        Rule{Target::HoleFigure, "cicche", false, {Effect::ChewGum, 179}},
        Rule{Target::HoleFigure, "occhiali", false, reply(197)},
        Rule{Target::HoleFigure, "boomerang", false, {Effect::Boomerang, 0}},
        Rule{Target::HoleFigure, "keys", false, reply(155)},
        // The boomerang flies at anything else in the first phase, even what answers other items.
        Rule{Target::Beam, "boomerang", false, {Effect::Boomerang, 0}},
        Rule{Target::HangingKey, "boomerang", false, {Effect::Boomerang, 0}},
        Rule{Target::Anvil, "boomerang", false, {Effect::Boomerang, 0}},
        Rule{Target::Sofa, "boomerang", false, {Effect::Boomerang, 0}},
        Rule{Target::Chandelier, "boomerang", false, {Effect::Boomerang, 0}},
        // Sticks: the anvil swings and the key falls, whichever stick it is.
        Rule{Target::Anvil, "bastone", false, {Effect::AnvilSwings, 158}},
        Rule{Target::Anvil, "bastoneColloso", false, {Effect::AnvilSwings, 158}},
        Rule{Target::Anvil, "bastoneOcchiali", false, {Effect::AnvilSwings, 158}},
        Rule{Target::Anvil, "keys", false, reply(155)},
        Rule{Target::HangingKey, "bastone", false, {Effect::KeyFalls, 159}},
        Rule{Target::HangingKey, "bastoneOcchiali", false, {Effect::KeyFalls, 159}},
        Rule{Target::HangingKey, "keys", false, reply(154)},
        // The beam of light: only the glasses stick makes the laser.
        Rule{Target::Beam, "bastoneOcchiali", false, {Effect::Laser, 160}},
        Rule{Target::Beam, "bastoneColloso", false, reply(155)}, Rule{Target::Beam, "occhiali", false, reply(155)},
        // Out of reach: 154; within reach and of no use: 155.
        Rule{Target::Magnet, "cassetta", false, reply(154)}, Rule{Target::Candle, "keys", false, reply(154)},
        Rule{Target::Lamp, "ancora", false, reply(154)}, Rule{Target::Candelabrum, "jellybeans", false, reply(154)},
        Rule{Target::Photo, "occhiali", false, reply(154)}, Rule{Target::Chandelier, "bastone", false, reply(154)},
        Rule{Target::Sofa, "keys", false, reply(155)}, Rule{Target::SmallTable, "ancora", false, reply(155)},
        // The second phase: the gecko joke for anything, the rope, the ninja rope.
        Rule{Target::Gecko, "boomerang", true, {Effect::GeckoJoke, 142}},
        Rule{Target::Gecko, "corda", true, {Effect::GeckoJoke, 142}},
        Rule{Target::SecondBeam, "corda", true, {Effect::NinjaRope, 141}},
        Rule{Target::SecondBeam, "cordaNinja", true, {Effect::Climb, 167}},
        Rule{Target::Door, "cordaNinja", true, reply(155)}, Rule{Target::Hole, "corda", true, reply(155)},
        // The boomerang has nothing to fly back to in the second phase: it gets the usual reply.
        Rule{Target::SecondBeam, "boomerang", true, reply(155)}, Rule{Target::Door, "boomerang", true, reply(155)},
        Rule{Target::Hole, "boomerang", true, reply(155)}),
    [](const ::testing::TestParamInfo<Rule>& info) {
        return std::to_string(info.index) + "_" + cap1::timmy::targetName(info.param.target) + "_" + info.param.item +
               (info.param.secondPhase ? "_second" : "");
    });

// ---- The room played ---------------------------------------------------------------------------------

class Cap1Timmy : public cap1steps::Chapter1Test {
protected:
    void SetUp() override {
        cap1steps::standInForTopRoom(g);
        ASSERT_NO_FATAL_FAILURE(enter(cap1::kTimmyRoom, cap1::kBasement));
        ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyOpening(p));
    }

    // Drops item on the named thing and waits for the reply id.
    void use(const std::string& item, const std::string& target, int replyId) {
        ASSERT_TRUE(p.dragItemTo(item, p.hotspot(target))) << p.where();
        ASSERT_TRUE(p.waitForLine(replyId)) << p.where();
    }
    void useAndDismiss(const std::string& item, const std::string& target, int replyId) {
        ASSERT_NO_FATAL_FAILURE(use(item, target, replyId));
        p.tapMessage();
    }

    // The centre of the part two hotspots' drop boxes share (fails when they do not overlap).
    engine::Point overlapOf(const std::string& a, const std::string& b) {
        auto box = [](const util::HotspotPtr& h) {
            double halfH = h->height().value_or(0) / 2;
            if (h->anchorY() == 0) halfH *= 2;
            return engine::Bounds{*h->x() - *h->width() / 2, h->y().value_or(0) - halfH, *h->x() + *h->width() / 2,
                                  h->y().value_or(0) + halfH};
        };
        auto ha = p.hotspot(a), hb = p.hotspot(b);
        EXPECT_TRUE(ha && hb);
        if (!ha || !hb) return {};
        const engine::Bounds ba = box(ha), bb = box(hb);
        const double x0 = std::max(ba.xMin, bb.xMin), x1 = std::min(ba.xMax, bb.xMax);
        const double y0 = std::max(ba.yMin, bb.yMin), y1 = std::min(ba.yMax, bb.yMax);
        EXPECT_LT(x0, x1) << a << " and " << b << " do not overlap";
        EXPECT_LT(y0, y1) << a << " and " << b << " do not overlap";
        return {(x0 + x1) / 2, (y0 + y1) / 2};
    }

    // The texts of the hint toasts on screen.
    std::vector<std::string> hints() {
        std::vector<std::string> out;
        for (const auto& h : g.findAll("hint")) {
            auto grp = std::dynamic_pointer_cast<engine::Group>(h);
            if (!grp || !grp->isOnStage()) continue;
            for (const auto& c : grp->children())
                if (auto t = std::dynamic_pointer_cast<engine::TextObject>(c)) out.push_back(t->text());
        }
        return out;
    }

    bool onStage(const std::string& name) {
        auto o = g.find(name);
        return o && o->isOnStage();
    }

    bool has(const std::string& item) {
        Names names = p.inventoryNames();
        return std::find(names.begin(), names.end(), item) != names.end();
    }
};

TEST_F(Cap1Timmy, EveryVisitStartsWithTheOpeningAndTheEightThings) {
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_timmy");
    EXPECT_EQ(p.inventoryNames(),
              (Names{"occhiali", "boomerang", "cassetta", "ancora", "cicche", "jellybeans", "keys", "bastone"}));
    EXPECT_TRUE(storyboard::alertBlocked);
    // The piano hits once as the room opens (0 repeats: no count would be heard twice).
    int pianoRepeats = -2;
    for (const auto& r : dynamic_cast<engine::RecordingAudio&>(g.eng().audio()).recordsOf("play"))
        if (r.sound == "sound/pianoHit.wav") pianoRepeats = r.loops;
    EXPECT_EQ(pianoRepeats, 0);
    // Come back (a Continue) with other things in the pockets: the same start.
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("cicche", "holeFigure", 179));
    g.eng().scenes().removeScene(cap1::kTimmyRoom);
    EXPECT_TRUE(p.inventoryNames().empty()) << "leaving the room empties the pockets";
    EXPECT_FALSE(storyboard::alertBlocked);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTimmyRoom));
    ASSERT_TRUE(p.waitForLine(66)) << p.where();
    EXPECT_EQ(p.inventoryNames(),
              (Names{"occhiali", "boomerang", "cassetta", "ancora", "cicche", "jellybeans", "keys", "bastone"}));
}

TEST_F(Cap1Timmy, AReplyKeepsThePocketsShutUntilItsTap) {
    ASSERT_NO_FATAL_FAILURE(use("keys", "sofa", 155));
    EXPECT_FALSE(p.openInventory());
    p.tapMessage();
    EXPECT_FALSE(storyboard::tapEnabled());
    EXPECT_TRUE(p.openInventory());
}

TEST_F(Cap1Timmy, TheBedsideTableTakesNothing) {
    // A drop where the bedside table and the sofa overlap goes on to the sofa.
    const engine::Point both = overlapOf("bedsideTable", "sofa");
    ASSERT_TRUE(p.dragItemTo("keys", both));
    ASSERT_TRUE(p.waitForLine(155)) << p.where();
    p.tapMessage();
    // Where only the bedside table lies, the item goes nowhere: no reply, nothing used.
    auto table = p.hotspot("bedsideTable");
    ASSERT_TRUE(table);
    const double below = *table->y() + *table->height() / 2 - 2;  // near its bottom, below the lamp
    ASSERT_TRUE(p.dragItemTo("keys", engine::Point{*table->x() + *table->width() / 2 - 2, below}));
    g.advance(5);
    EXPECT_FALSE(storyboard::tapEnabled()) << "line " << p.lineId();
    EXPECT_TRUE(has("keys"));
}

TEST_F(Cap1Timmy, ChewedGumMakesTheStickyStickOnlyOnce) {
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("cicche", "holeFigure", 179));
    EXPECT_TRUE(has("ciccaMasticata"));
    EXPECT_FALSE(has("cicche"));
    // The first use: the thing's own reply first, the sticky stick at the next tap.
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("ciccaMasticata", "sofa", 155));
    ASSERT_TRUE(p.dismiss(140)) << p.where();
    EXPECT_TRUE(has("bastoneColloso"));
    EXPECT_FALSE(has("bastone"));
    EXPECT_TRUE(has("ciccaMasticata")) << "the chewed gum is never used up";
    // Again: only the reply.
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("ciccaMasticata", "sofa", 155));
    g.advance(20);
    EXPECT_FALSE(storyboard::tapEnabled()) << "line " << p.lineId();
    const Names names = p.inventoryNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "bastoneColloso"), 1);
}

TEST_F(Cap1Timmy, TheStickyStickAnywhereMakesTheGlassesStick) {
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("cicche", "holeFigure", 179));
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("ciccaMasticata", "smallTable", 155));
    ASSERT_TRUE(p.dismiss(140)) << p.where();
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("bastoneColloso", "photo", 154));
    ASSERT_TRUE(p.dismiss(157)) << p.where();
    EXPECT_TRUE(has("bastoneOcchiali"));
    EXPECT_FALSE(has("bastoneColloso"));
    EXPECT_FALSE(has("occhiali"));
}

TEST_F(Cap1Timmy, TheLuckyJellyBeanTwiceUnlocksTwoAchievements) {
    int lucky = 0;
    for (int tries = 0; tries < 60 && lucky < 2; ++tries) {
        SCOPED_TRACE("bean " + std::to_string(tries + 1) + ", lucky " + std::to_string(lucky) + ", line " +
                     std::to_string(p.lineId()) + ", cards " + std::to_string(achievements::shownCards().size()) +
                     ", pockets " + (inventario::inventarioEnabled() ? "on" : "off"));
        ASSERT_TRUE(p.dragItemTo("jellybeans", p.hotspot("holeFigure"))) << p.where();
        ASSERT_TRUE(p.waitForLine());
        const int id = p.lineId();
        ASSERT_TRUE(id == 104 || id == 105 || id == 106) << id;
        if (id == 106) ++lucky;
        const nlohmann::json unlocked = util::getUnlockedAchievements();
        EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(1), unlocked), lucky >= 1);
        EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(2), unlocked), lucky >= 2);
        // An achievement's card holds every touch until it goes.
        ASSERT_TRUE(g.runUntil([] { return achievements::shownCards().empty(); }, 30 * 6));
        p.tapMessage();
    }
    EXPECT_EQ(lucky, 2);
    EXPECT_TRUE(has("jellybeans")) << "the bag never runs out";
}

TEST_F(Cap1Timmy, TheAnchorOnTheCageUnlocksItsAchievement) {
    ASSERT_NO_FATAL_FAILURE(use("ancora", "cage", 133));
    EXPECT_TRUE(achievements::isUnlocked(achievements::keyAt(3), util::getUnlockedAchievements()));
    EXPECT_TRUE(has("ancora"));
}

TEST_F(Cap1Timmy, TheKeyFallsOutOfReachAndTheAnvilSwingsEveryTime) {
    auto key = p.hotspot("hangingKey");
    ASSERT_TRUE(key);
    const engine::Point where{*key->x(), *key->y()};
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("bastone", "hangingKey", 159));
    g.advanceMs(2100);
    EXPECT_GT(*key->y(), 900);
    ASSERT_TRUE(p.dragItemTo("bastone", where));
    g.advance(5);
    EXPECT_NE(p.lineId(), 159) << "the key is gone from where it hung";
    if (storyboard::tapEnabled()) p.tapMessage();
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(useAndDismiss("bastone", "anvil", 158));
}

TEST_F(Cap1Timmy, TheBoomerangBringsTheKeyDown) {
    ASSERT_TRUE(p.dragItemTo("boomerang", p.hotspot("hangingKey"))) << p.where();
    g.advance(3);
    EXPECT_FALSE(storyboard::tapEnabled()) << "the throw itself says nothing";
    ASSERT_TRUE(g.find("boomerangThrown"));
    ASSERT_TRUE(p.waitForLine(159)) << p.where();
    // The boomerang comes back and is put away.
    ASSERT_TRUE(g.runUntil([&] {
        auto b = g.find("boomerangThrown");
        return !b || !b->isOnStage();
    }, 30 * 5));
    EXPECT_TRUE(has("boomerang"));
}

TEST_F(Cap1Timmy, TheMagnetSnatchesTheKeysAndTheTools) {
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "cage", 163));
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("cassetta", "cage", 134));
    const auto snatched = g.findAll("snatched");
    ASSERT_EQ(snatched.size(), 2u);
    auto magnet = p.hotspot("magnet");
    for (const auto& s : snatched) {
        EXPECT_DOUBLE_EQ(s->x, *magnet->x());
        EXPECT_DOUBLE_EQ(s->y, *magnet->y());
    }
    EXPECT_TRUE(has("keys"));
    EXPECT_TRUE(has("cassetta"));
}

TEST_F(Cap1Timmy, HintsEverySixthUseThenAfterTheGlassesStick) {
    for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "sofa", 155));
    EXPECT_TRUE(hints().empty());
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "sofa", 155));
    g.advance();
    EXPECT_EQ(hints(), Names{conversation::getStory(1659)});
    g.advanceMs(5100);
    EXPECT_TRUE(hints().empty());
    // Chewing stops the hints...
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("cicche", "holeFigure", 179));
    for (int i = 0; i < 7; ++i) ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "sofa", 155));
    EXPECT_TRUE(hints().empty());
    // ...until the glasses stick is made: the third use after it shows the next hint.
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("ciccaMasticata", "sofa", 155));
    ASSERT_TRUE(p.dismiss(140)) << p.where();
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("bastoneColloso", "sofa", 155));
    ASSERT_TRUE(p.dismiss(157)) << p.where();
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "sofa", 155));
    EXPECT_TRUE(hints().empty());
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "sofa", 155));
    g.advance();
    EXPECT_EQ(hints(), Names{conversation::getStory(1660)});
    g.advanceMs(5100);
    for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "sofa", 155));
    g.advance();
    EXPECT_EQ(hints(), Names{conversation::getStory(1661)});
    g.advanceMs(5100);
    for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(useAndDismiss("keys", "sofa", 155));
    g.advance();
    EXPECT_EQ(hints(), Names{conversation::getStory(1660)});
}

TEST_F(Cap1Timmy, LineSeventySixReplacesTheLaserReplyAndThePocketsStayShut) {
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("cicche", "holeFigure", 179));
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("ciccaMasticata", "cage", 199));
    ASSERT_TRUE(p.dismiss(140)) << p.where();
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("bastoneColloso", "cage", 132));
    ASSERT_TRUE(p.dismiss(157)) << p.where();
    ASSERT_NO_FATAL_FAILURE(use("bastoneOcchiali", "beam", 160));
    auto laser = g.find("laser");
    ASSERT_TRUE(laser && laser->isOnStage());
    // Nobody taps: line 76 takes the board when the cage is gone.
    ASSERT_TRUE(p.waitForLine(76, 30 * 5)) << p.where();
    EXPECT_FALSE(laser->isOnStage());
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(77)) << p.where();
    EXPECT_FALSE(p.openInventory()) << "no pockets while Timmy gets away";
}

TEST_F(Cap1Timmy, TheArrowsAnswerButJuniorNeverWalks) {
    auto releaseArrow = [&](const std::string& side) {
        p.holdArrow(side);
        g.advance(3);
        p.releaseArrow();
    };
    const double x = p.hotspot("holeFigure")->x().value();
    releaseArrow("r");
    ASSERT_TRUE(p.waitForLine(1650)) << p.where();
    EXPECT_DOUBLE_EQ(p.hotspot("holeFigure")->x().value(), x);
    EXPECT_FALSE(walker::canWalk);
    p.tapMessage();
    // While a line is up the arrows keep quiet.
    ASSERT_NO_FATAL_FAILURE(use("keys", "sofa", 155));
    releaseArrow("l");
    EXPECT_EQ(p.lineId(), 155);
}

// The second phase, reached by the player's own drops.
class Cap1TimmySecondPhase : public Cap1Timmy {
protected:
    void SetUp() override {
        Cap1Timmy::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyFirstPhase(p));
    }
};

TEST_F(Cap1TimmySecondPhase, TheSetChangesAndTheRopeTakesJuniorUp) {
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_timmy");
    // Only the second set's things take items now, in this order.
    Names names;
    for (const auto& h : *play::currentRoom()->hotspotList()) names.push_back(h->fields.value("name", std::string()));
    EXPECT_EQ(names, (Names{"door", "hole", "gecko", "secondBeam"}));
    EXPECT_FALSE(onStage("cage"));
    EXPECT_TRUE(has("corda"));
    EXPECT_FALSE(walker::canWalk) << "Junior stands, but does not walk";
    // The boomerang has nothing to come back to: the plain reply.
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("boomerang", "door", 155));
    ASSERT_NO_FATAL_FAILURE(useAndDismiss("boomerang", "hole", 155));
    EXPECT_EQ(g.find("boomerangThrown"), nullptr);
    // The arrows now point at the beam.
    p.holdArrow("l");
    g.advance(2);
    p.releaseArrow();
    ASSERT_TRUE(p.dismiss(1636)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmySecondPhase(p));
    EXPECT_TRUE(p.inventoryNames().empty());
}

TEST_F(Cap1TimmySecondPhase, TheGeckoJokeEndsWithADrumRoll) {
    auto gecko = p.hotspot("gecko");
    ASSERT_TRUE(gecko);
    // The gecko crawls: open the pockets first, then a quick flick onto where it is now.
    ASSERT_TRUE(p.openInventory());
    ASSERT_TRUE(p.dragItemTo("jellybeans", engine::Point{*gecko->x(), *gecko->y()}, 1));
    ASSERT_TRUE(p.dismiss(142)) << p.where();
    g.advance(2);
    EXPECT_FALSE(storyboard::tapEnabled());
    EXPECT_EQ(play::currentRoom()->dialogueCursor(), 0);
}

}  // namespace
