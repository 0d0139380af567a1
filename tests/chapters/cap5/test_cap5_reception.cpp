// The reception by day and the front: the receptionist's menus, the name box (the special name in
// any case, blanks that spoil it, a name shown exactly as typed, the cut at 30 bytes that never
// splits a character, an empty name refused), the line she says when the hero walks past her
// desk, the booth's call and the front that slides once a visit.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "play/conversation_menu.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

// The helpers use fatal assertions, which only return from the helper itself. Tests therefore wrap
// each call in ASSERT_NO_FATAL_FAILURE, or they would carry on from a half-reached state.
class Cap5Reception : public Chapter5Test {
protected:
    // At the desk, the first menu open.
    void toTheMenu() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kReception, cap5::kFront));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX(), kDesk)) << p.where();
        ASSERT_TRUE(p.dismiss(kDesk)) << p.where();
        // The menu does not open in the same step as the dismissal, so its first row is waited for
        // before anything is chosen.
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kAskName) != nullptr; }, 30 * 2));
        g.advance(2);
    }
    // The name box open.
    void toTheNameBox() {
        ASSERT_NO_FATAL_FAILURE(toTheMenu());
        ASSERT_TRUE(p.chooseOption(kAskName));
        // An option is followed by two lines numbered right after it, here kAskName + 1 and + 2.
        // Both must be tapped away before the box appears.
        ASSERT_TRUE(p.dismiss(kAskName + 1)) << p.where();
        ASSERT_TRUE(p.dismiss(kAskName + 2)) << p.where();
        ASSERT_TRUE(g.runUntil([&] { return g.find("nameStrip") != nullptr; }, 30)) << p.where();
        // The strip is tapped before any typing, so that the keys go to the name field.
        ASSERT_TRUE(g.tap("nameStrip"));
    }
    std::shared_ptr<engine::TextField> field() { return std::dynamic_pointer_cast<engine::TextField>(g.find("nameField")); }
    // Gives a marker text when the mirror is not on stage, so that a missing mirror is not
    // mistaken for an empty one.
    std::string mirror() {
        auto m = std::dynamic_pointer_cast<engine::TextObject>(g.find("nameMirror"));
        return m ? m->text() : "<none>";
    }
    // Only taps the button and lets two frames pass. Whether the name was accepted is left to the
    // caller, since an empty one keeps the box open.
    void confirm() {
        ASSERT_TRUE(g.tap("nameConfirm"));
        g.advance(2);
    }
};

struct NameCase {
    const char* typed;
    // The reply expected after the confirmation: kSpecialName or kTypedName.
    int line;
    bool pruno;
};
// GoogleTest finds this by the argument's type and uses it in its messages; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << "\"" << c.typed << "\""; }

class Cap5NameBox : public Cap5Reception, public ::testing::WithParamInterface<NameCase> {};

// Follows one name from the keyboard to the reply: the mirror while typing, the saved key and the
// line after confirming, then the box gone and the second menu open.
TEST_P(Cap5NameBox, TheSpecialNameInAnyCaseAndAnyOtherShownAsTyped) {
    const NameCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(toTheNameBox());
    g.type(c.typed);
    EXPECT_EQ(mirror(), c.typed);
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(p.waitForLine(c.line)) << p.where();
    // A key that was never stored reads as null, so an ordinary name must leave it unset and not
    // store false.
    EXPECT_EQ(p.savedVar("askForPruno"), c.pruno ? nlohmann::json(true) : nlohmann::json());
    if (c.line == kTypedName) {
        // rfind from position 0 is a starts-with test: the reply has to begin with the name, byte
        // for byte.
        EXPECT_EQ(storyboard::fullText().rfind(c.typed, 0), 0u) << "the name as typed: " << storyboard::fullText();
    }
    EXPECT_EQ(g.find("nameStrip"), nullptr) << "the box is gone";
    EXPECT_EQ(g.find("namePanel"), nullptr);
    // The tap that ends the reply opens the second menu.
    ASSERT_TRUE(p.dismiss(c.line));
    EXPECT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kThanks) != nullptr; }, 30)) << p.where();
}

// Only letter case is forgiven: a blank before, a blank after or the inner blank left out makes it
// an ordinary name. The row with braces and percent signs checks that placeholders inside a name
// are not filled in, and the Greek one covers multi-byte letters.
INSTANTIATE_TEST_SUITE_P(Cases, Cap5NameBox,
                         ::testing::Values(NameCase{"ZE PRUNO", kSpecialName, true}, NameCase{"ze pruno", kSpecialName, true},
                                           NameCase{"Ze PrUnO", kSpecialName, true},
                                           NameCase{" ZE PRUNO", kTypedName, false},
                                           NameCase{"ZE PRUNO ", kTypedName, false},
                                           NameCase{"ZEPRUNO", kTypedName, false},
                                           NameCase{"{1} {2} 100%s %d", kTypedName, false},
                                           NameCase{"Ζήνων", kTypedName, false}));

TEST_F(Cap5Reception, AnEmptyNameIsRefusedAndTheArrowsRestWhileTheBoxIsOpen) {
    ASSERT_NO_FATAL_FAILURE(toTheNameBox());
    ASSERT_NO_FATAL_FAILURE(confirm());
    EXPECT_TRUE(g.find("nameStrip")) << "the box stays";
    // No line is showing, so the refusal is silent.
    EXPECT_EQ(storyboard::currentId(), 0);
    const double x = p.heroX();
    // The right arrow is held for fifteen frames with the box open; he must not move at all, hence
    // the exact comparison below.
    p.holdArrow("r");
    g.advance(15);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), x);
    // The strip is tapped again before typing, and the same box must then accept a real name after
    // the refusal.
    ASSERT_TRUE(g.tap("nameStrip"));
    g.type("Bob");
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(p.waitForLine(kTypedName)) << p.where();
    EXPECT_EQ(engine::TextField::focused(), nullptr) << "the keyboard is closed";
}

// The limit counts bytes but the cut falls between characters, so a name can end below 30 bytes
// when the next letter does not fit.
TEST_F(Cap5Reception, ALongNameIsCutAtThirtyBytesNeverInsideACharacter) {
    ASSERT_NO_FATAL_FAILURE(toTheNameBox());
    // 29 bytes, then a two-byte letter that would make 31: it is not taken at all.
    g.type(std::string(29, 'a'));
    g.type("é");
    EXPECT_EQ(field()->text(), std::string(29, 'a'));
    EXPECT_EQ(mirror(), std::string(29, 'a'));
    // A longer paste of two-byte letters: fifteen of them, thirty bytes.
    field()->setText("");
    g.type("ññññññññññññññññññññ");
    EXPECT_EQ(field()->text().size(), 30u);
    EXPECT_TRUE(engine::utf8::isValid(field()->text()));
    // The mirror is measured in characters where the field was measured in bytes: 30 bytes at two
    // each are 15 letters.
    EXPECT_EQ(engine::utf8::length(mirror()), 15u);
    // A three-byte letter that would end at byte 31 after 28 bytes is dropped too.
    field()->setText(std::string(28, 'b'));
    g.type("€");
    EXPECT_EQ(field()->text(), std::string(28, 'b'));
    ASSERT_NO_FATAL_FAILURE(confirm());
    ASSERT_TRUE(p.waitForLine(kTypedName)) << p.where();
    EXPECT_TRUE(engine::utf8::isValid(storyboard::fullText()));
    // The reply puts a question mark straight after the name. Finding it behind the 28 letters
    // shows that no stray byte of the dropped letter was left between them.
    EXPECT_EQ(storyboard::fullText().rfind(std::string(28, 'b') + "?", 0), 0u) << storyboard::fullText();
}

// Asking about the work leads to a menu that comes back after each registry question; choosing the
// thanks is what stores the key and closes the conversation.
TEST_F(Cap5Reception, TheRegistryQuestionIsAskedAgainAndOnlyTheThanksEndsTheTalk) {
    ASSERT_NO_FATAL_FAILURE(toTheMenu());
    ASSERT_TRUE(p.chooseOption(kAskWork));
    ASSERT_TRUE(p.dismiss(kAskWork + 1));
    ASSERT_TRUE(p.dismiss(kAskWork + 2));
    // Two rounds, to show that the question is still offered after it has been answered once.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kAskAgain) != nullptr; }, 30 * 2))
            << i << " " << personaggiConversation::showing() << " " << personaggiConversation::rows().size() << p.where();
        g.advance(2);
        EXPECT_TRUE(personaggiConversation::rowOf(kThanks));
        ASSERT_TRUE(p.chooseOption(kAskAgain));
        ASSERT_TRUE(p.dismiss(kAskAgain + 1));
        ASSERT_TRUE(p.dismiss(kAskAgain + 2));
    }
    // Asking, however often, must not count as having finished the talk.
    EXPECT_EQ(p.savedVar("talkedReceptionist"), nullptr);
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kThanks) != nullptr; }, 30 * 2));
    g.advance(2);
    ASSERT_TRUE(p.chooseOption(kThanks));
    ASSERT_TRUE(p.dismiss(kThanks + 1));
    ASSERT_TRUE(p.dismiss(kThanks + 2));
    EXPECT_EQ(p.savedVar("talkedReceptionist"), true);
    ASSERT_TRUE(p.dismiss(kDeskBye)) << p.where();
    ASSERT_TRUE(p.dismiss(kDeskByeLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking());
    // From now on the desk only says she is busy.
    ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX(), kAlreadyTalked)) << p.where();
    ASSERT_TRUE(p.dismiss(kAlreadyTalked));
    // Leaves twenty frames in which a menu could still open after the line, before checking that
    // none did.
    g.advance(20);
    EXPECT_FALSE(personaggiConversation::showing());
}

TEST_F(Cap5Reception, SheStopsTheHeroEachTimeHeWalksPastHerDesk) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kReception, cap5::kFront));
    ASSERT_TRUE(p.waitUntilWalking());
    // She speaks once he is more than 70 right of the centre, while his walk is bounded before
    // 100, so there is a strip in which he can stand past the line.
    const double line = g.eng().centerX() + 70;
    EXPECT_TRUE(p.walkUntilLine("r", kNotPastTheDesk)) << p.where();
    EXPECT_GT(p.heroX(), line);
    ASSERT_TRUE(p.dismiss(kNotPastTheDesk));
    // On to the bound: no second time while he stays past it.
    p.holdArrow("r");
    g.advance(30);
    p.releaseArrow();
    EXPECT_LT(p.heroX(), g.eng().centerX() + 100) << "the bound";
    EXPECT_EQ(storyboard::currentId(), 0);
    // He goes back to 40 right of the centre, well short of the line, so that crossing it counts
    // as a new pass.
    ASSERT_TRUE(p.walkTo(line - 30));
    EXPECT_TRUE(p.walkUntilLine("r", kNotPastTheDesk)) << "again after coming back; " << p.where();
}

// With her gone he can reach the sliding door at the right edge, beyond the bound that holds while
// she is there, and the desk leads straight on instead of opening the talk.
TEST_F(Cap5Reception, TheEmptyDeskLeadsToTheRegistry) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kReception, cap5::kFront, {{"receptionistGone", true}}));
    EXPECT_EQ(ospizioReceptionRoom::reception()->sequence(), "gone");
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(g.eng().contentWidth() - 30, kSlidingDoor)) << "nobody stops him now; " << p.where();
    ASSERT_TRUE(p.dismiss(kSlidingDoor));
    ASSERT_TRUE(p.look(ospizioReceptionRoom::deskX()));
    EXPECT_TRUE(p.waitForScene(cap5::kRegistry)) << p.where();
}

// ---- The front ------------------------------------------------------------------------------------------

struct Booth {
    // The two saved keys the booth depends on: the talk finished, and the receptionist run off.
    bool talked, gone;
    int comment;
};
void PrintTo(const Booth& b, std::ostream* os) { *os << (b.talked ? "talked" : "not talked") << (b.gone ? ", gone" : ""); }

class Cap5Booth : public Chapter5Test, public ::testing::WithParamInterface<Booth> {};

// Only keys that are true are stored; a false one is left out, as in a game that has not come that
// far. The hotspot's index carries its comment, and a sound is attached only when that comment is
// the call.
TEST_P(Cap5Booth, CallsOnlyBetweenTheTalkAndHerRunningOff) {
    const Booth& b = GetParam();
    nlohmann::json vars = nlohmann::json::object();
    if (b.talked) vars["talkedReceptionist"] = true;
    if (b.gone) vars["receptionistGone"] = true;
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kFront, cap5::kReception, vars));
    auto booth = p.hotspot("phoneBooth");
    ASSERT_TRUE(booth);
    EXPECT_EQ(booth->index, b.comment);
    EXPECT_EQ(static_cast<bool>(booth->makeSound), b.comment == kBoothCall);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cap5Booth,
                         ::testing::Values(Booth{false, false, kBoothNothing}, Booth{true, false, kBoothCall},
                                           Booth{true, true, kBoothNothing}));

// The count of frames near the edge is kept when he walks away, so two stays add up to the slide.
TEST_F(Cap5Reception, TheFrontSlidesOnceAfterAHundredFramesNearTheRightEdgeCountedInAnyOrder) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kFront, cap5::kReception));
    ASSERT_TRUE(p.waitUntilWalking());
    play::Room* front = play::currentRoom();
    const double edge = g.eng().contentWidth() - 100;
    // 60 frames past the edge, back out of it, then on: the room slides on the 101st.
    ASSERT_TRUE(p.walkTo(edge + 3, 2));
    int counted = 0;
    for (; counted < 59; ++counted) g.advance();
    ASSERT_TRUE(p.walkTo(edge - 30));
    EXPECT_DOUBLE_EQ(front->view()->x, 0);
    ASSERT_TRUE(p.walkTo(edge + 3, 2));
    // 59 and 36 make 95 frames spent standing there, which leaves a few for the steps past the
    // edge while walking and still stays under 101. The ten that follow make 105 and must start
    // the slide.
    g.advance(36);
    EXPECT_DOUBLE_EQ(front->view()->x, 0) << "not yet";
    g.advance(10);
    // Gives the slide time to finish before its distance is measured.
    g.advanceMs(2100);
    const double slid = front->view()->x;
    EXPECT_LT(slid, 0);
    // The picture is centred, so only the half of its excess on the right is hidden: 1000 wide on
    // a canvas of 800, it would slide by 100.
    EXPECT_NEAR(-slid, front->background()->width() / 2 - g.eng().contentWidth() / 2.0, 0.01) << "by the picture's excess";
    // Walking back left, the hero stops where the screen's edge now is.
    ASSERT_FALSE(p.walkTo(0));
    EXPECT_GT(p.heroX(), -slid);
    g.advance(200);
    // The room neither slides again nor returns to 0 when he goes back to the left.
    EXPECT_DOUBLE_EQ(front->view()->x, slid) << "once a visit";
}

// After the call the saved key and the receptionist's own sequence must agree, the same state the
// reception shows when it is entered with that key set.
TEST_F(Cap5Reception, TheCallSendsTheReceptionistRunning) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kFront, cap5::kReception, {{"talkedReceptionist", true}}));
    ASSERT_NO_FATAL_FAILURE(playBoothCall(p));
    EXPECT_EQ(p.savedVar("receptionistGone"), true);
    EXPECT_EQ(ospizioReceptionRoom::reception()->sequence(), "gone");
}

}  // namespace
