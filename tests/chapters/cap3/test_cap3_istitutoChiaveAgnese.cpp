// Agnese's room behind the portrait "cap3_istitutoChiaveAgnese": it comes out of the dark, he says
// his three lines, the things in it answer, the false teeth go from the chair to his pockets and
// open the way down through the bed into the crypt. The teeth lie on the chair at every entry:
// any pair he still carries is taken back by name, and the pockets in memory and in their file
// agree after each such removal, also after a restart from the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/inventario.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;
using Names = std::vector<std::string>;

class KeyRoomTest : public cap3steps::Chapter3Test {
protected:
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // In from the office, through the fade and his three lines, until he may walk.
    void arrive() {
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseKey, cap3::kAgneseOffice));
        ASSERT_TRUE(p.waitForLine(kKeyRoomFirst)) << p.where();
        ASSERT_TRUE(p.nextLine()) << p.where();
        ASSERT_TRUE(p.nextLine()) << p.where();
        ASSERT_TRUE(p.waitForLine(kKeyRoomLast)) << p.where();
        ASSERT_TRUE(p.dismiss(kKeyRoomLast)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    void takeTeeth() {
        ASSERT_TRUE(p.look(p.hotspot("falseTeeth"), kFalseTeethOnChair)) << p.where();
        ASSERT_TRUE(p.dismiss(kFalseTeethOnChair)) << p.where();
    }
};

TEST_F(KeyRoomTest, ItComesOutOfTheDarkBeforeHeSpeaks) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseKey, cap3::kAgneseOffice));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoChiaveAgnese");
    EXPECT_DOUBLE_EQ(p.heroX(), 40);
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/tvNoise.wav");
    g.advanceMs(1300);
    EXPECT_EQ(p.lineId(), 0) << "still fading in";
    ASSERT_TRUE(p.waitForLine(kKeyRoomFirst, 30 * 3)) << p.where();
}

struct Thing {
    const char* name;
    int line;
    const char* sound;  // "" none
};
void PrintTo(const Thing& t, std::ostream* os) { *os << t.name; }

class KeyRoomThings : public KeyRoomTest, public ::testing::WithParamInterface<Thing> {};

TEST_P(KeyRoomThings, EachAnswersAndLeavesHimFree) {
    const Thing t = GetParam();
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.look(p.hotspot(t.name), t.line)) << p.where();
    if (*t.sound) {
        EXPECT_EQ(cap3steps::channelsOf(t.sound).size(), 1u);
    }
    ASSERT_TRUE(p.dismiss(t.line)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(g.currentScene(), "cap3_istitutoChiaveAgnese");
    EXPECT_TRUE(inventario::itemNames().empty());
}

INSTANTIATE_TEST_SUITE_P(KeyRoom, KeyRoomThings,
                         ::testing::Values(Thing{"wardrobe", kKeyRoomWardrobe, "drawer"}, Thing{"tv", kKeyRoomTv, ""},
                                           Thing{"wheelchair", kWheelchair, ""}),
                         [](const ::testing::TestParamInfo<Thing>& info) { return std::string(info.param.name); });

TEST_F(KeyRoomTest, TheTeethOpenTheBedIntoTheCrypt) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(p.hotspot("bed"), nullptr) << "the bed is only a bed until he has the teeth";
    ASSERT_NO_FATAL_FAILURE(takeTeeth());
    EXPECT_EQ(p.inventoryNames(), Names{"dentieraAgnese"});
    EXPECT_EQ(inventario::itemNames(), Names{"dentieraAgnese"});
    EXPECT_EQ(p.hotspot("falseTeeth"), nullptr) << "gone from the chair";
    EXPECT_EQ(g.find("falseTeeth"), nullptr);
    EXPECT_TRUE(p.savedVar("dentieraAgneseTaken").is_null()) << "no Taken flag for the teeth";

    ASSERT_TRUE(p.look(p.hotspot("bed"), kKeyRoomBed)) << p.where();
    ASSERT_TRUE(p.dismiss(kKeyRoomBed)) << p.where();
    g.advanceMs(1200);
    EXPECT_EQ(g.currentScene(), "cap3_istitutoChiaveAgnese") << "fading to black";
    ASSERT_TRUE(p.waitForScene(cap3::kCryptInside.name, 30)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"dentieraAgnese"}) << "he carries them down";
}

// Whatever he carried in, the teeth he took out last time go back to the chair; the rest stays.
TEST_F(KeyRoomTest, ATeethCarriedInGoBackToTheChairAndTheRestStays) {
    inventario::addItem(cap3::kMoney.record(), true);
    inventario::addItem(cap3::kFalseTeeth.record(), true);
    inventario::addItem(cap3::kTape.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseKey, cap3::kAgneseOffice));
    EXPECT_EQ(p.inventoryNames(), (Names{"soldi", "scotch"}));
    EXPECT_EQ(inventario::itemNames(), (Names{"soldi", "scotch"}));
    EXPECT_NE(p.hotspot("falseTeeth"), nullptr);
}

// The restart a player makes: the exit button to the main menu, then Continue.
class KeyRoomRestart : public ::testing::Test {
protected:
    static harness::Options booting() {
        harness::Options o;
        o.boot = true;
        return o;
    }
    void continueHere() {
        ASSERT_TRUE(menu.waitForMenu());
        ASSERT_TRUE(menu.tapContinue());
        ASSERT_TRUE(p.waitForScene(cap3::kAgneseKey.name)) << p.where() << "; saved " << p.savedVar("lastScene");
        ASSERT_TRUE(p.waitForLine(kKeyRoomFirst)) << p.where();
    }
    void bothSay(const Names& names) {
        EXPECT_EQ(p.inventoryNames(), names) << "the file";
        EXPECT_EQ(inventario::itemNames(), names) << "the pockets in memory";
    }
    harness::Game g{booting()};
    harness::Player p{g};
    harness::MenuPlayer menu{g};
};

TEST_F(KeyRoomRestart, ThePocketsInMemoryAndOnFileAgreeAfterEachRemoval) {
    ASSERT_TRUE(util::saveTable(json{{"lastScene", "cap3_istitutoChiaveAgnese"}}, "gameFile.txt"));
    ASSERT_TRUE(menu.waitForMenu());
    inventario::addItem(cap3::kMoney.record(), true);
    inventario::addItem(cap3::kFalseTeeth.record(), true);
    ASSERT_NO_FATAL_FAILURE(continueHere());
    bothSay({"soldi"});

    // He takes them, then leaves for the menu and continues: the teeth go back to the chair again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(p.tapUntilLine(kKeyRoomLast)) << p.where();
        ASSERT_TRUE(p.dismiss(kKeyRoomLast)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.look(p.hotspot("falseTeeth"), kFalseTeethOnChair)) << p.where();
        ASSERT_TRUE(p.dismiss(kFalseTeethOnChair)) << p.where();
        bothSay({"soldi", "dentieraAgnese"});
        ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
        ASSERT_NO_FATAL_FAILURE(continueHere());
        bothSay({"soldi"});
        EXPECT_NE(p.hotspot("falseTeeth"), nullptr) << "on the chair again";
    }
}

}  // namespace
