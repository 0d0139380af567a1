// The message of the day on the fake network: a newer message shown once in the player's language
// or in English, its id stored first; every reply that is not a well-formed newer message ignored;
// the address in development runs and without a server; a reply that comes after the menu was left.
#include "menu_test_util.h"

#include <cstdlib>

#include "menus/msn.h"
#include "shell/config.h"

using nlohmann::json;
using namespace menutest;

namespace {

// Programs one answer on a fake network, enters the menu, which sends the request, and then reads
// the popup, the stored lastMsg and the console. A good, newer message is shown and its id stored;
// when a room or another popup is in the way it stays pending, with nothing stored, until a menu
// can show it. The tests call reply() after boot() and before the entry that asks. Bodies are
// built by adding an id to a set of language entries, or written out raw where they have to be
// malformed.
json message(double id, json entries) {
    json m = std::move(entries);
    m["id"] = id;
    return m;
}
const json kEnglish = {{"ENG", {{"title", "Patch night"}, {"descr", "The ghosts got an update."}}}};

class Motd : public MenuTest {
protected:
    // Boots with the network online and the reply programmed, then enters the menu.
    void enterWith(const std::string& body, harness::Options o = {}, long status = 200, double delayMs = 0) {
        // Booting comes first because reply() answers for msn::address(), and that address depends
        // on how the run was started.
        boot(o);
        reply(body, status, delayMs);
        enterMenu();
    }
    void reply(const std::string& body, long status = 200, double delayMs = 0, const std::string& error = "") {
        network().connected = true;
        // Earlier answers are dropped, so a second reply() within a test replaces the first and
        // does not queue behind it.
        network().clearAnswers();
        engine::FakeNetwork::Answer a;
        a.body = body;
        a.status = status;
        a.delayMs = delayMs;
        a.error = error;
        network().answer(msn::address(), a);
    }
    bool popupShown() { return game->eng().scenes().overlayName() == "popup"; }
    // Gives null both when there is no settings record and when it has no lastMsg, so one
    // comparison with null covers "nothing stored".
    json lastMsg() {
        json s = stored("settings.txt");
        return s.is_object() && s.contains("lastMsg") ? s["lastMsg"] : json();
    }
    void reenterMenu() {
        ASSERT_TRUE(game->gotoScene("menu"));
        // A few frames for the request, its answer and the popup to follow one another.
        game->advance(3);
    }
};

TEST_F(Motd, TheFirstMessageShowsInEnglishForALanguageItLacksAndItsIdIsStoredFirst) {
    harness::Options o;
    // The language becomes "DEU", which the message has no entry for, so the English one has to
    // step in.
    o.lang = "de-DE";
    enterWith(message(3, kEnglish).dump(), o);
    ASSERT_EQ(network().requests().size(), 1u);
    EXPECT_EQ(network().requests()[0].url, "https://www.brindlemoor.example/msn/msg.txt");
    EXPECT_DOUBLE_EQ(network().requests()[0].timeoutMs, 2000);
    game->advance(2);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(textOf("popupTitle"), "Patch night");
    EXPECT_EQ(textOf("popupDescr"), "The ghosts got an update.");
    EXPECT_EQ(textOf("popupOk"), conversation::getStory(306));
    // Read while the popup is still open: the id does not wait for the OK, so a game closed at
    // this point would not show the message again.
    EXPECT_EQ(lastMsg(), 3) << "stored before it shows";
    EXPECT_EQ(util::settingsTable["lang"], "DEU");

    ASSERT_TRUE(game->tap("popupOk"));
    game->advanceMs(600);
    EXPECT_FALSE(popupShown());
}

TEST_F(Motd, AMessageIsShownOnceAndOnlyANewerOneComesAgain) {
    enterWith(message(3, kEnglish).dump());
    game->advance(2);
    ASSERT_TRUE(popupShown());
    game->tap("popupOk");
    game->advanceMs(600);
    // Taken after the first message is done with, as the count that an old message must leave
    // unchanged.
    const long settingsSaves = saves("settings.txt");

    reenterMenu();
    EXPECT_EQ(network().requests().size(), 2u) << "one request per menu entry";
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(saves("settings.txt"), settingsSaves) << "nothing stored for an old message";

    // 4 is greater than the stored 3, so this one counts as new.
    reply(message(4, kEnglish).dump());
    reenterMenu();
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(lastMsg(), 4);
}

TEST_F(Motd, ThePlayersOwnLanguageComesBeforeEnglish) {
    harness::Options o;
    o.lang = "it-IT";
    // A copy with the Italian entry added, so both languages are on offer and the choice between
    // them is what is tested.
    json entries = kEnglish;
    entries["IT"] = {{"title", "Notte di patch"}, {"descr", "I fantasmi hanno un aggiornamento."}};
    enterWith(message(1, entries).dump(), o);
    game->advance(2);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(textOf("popupTitle"), "Notte di patch");
}

struct Ignored {
    const char* name;
    std::string body;
    long status;
    std::string error;
    json storedLastMsg;  // lastMsg in the settings before the reply (null: none)
};
// Test logs name the case, not its bytes.
void PrintTo(const Ignored& c, std::ostream* os) { *os << c.name; }


class IgnoredReplies : public Motd, public ::testing::WithParamInterface<Ignored> {};

TEST_P(IgnoredReplies, ShowNothingAndStoreNothing) {
    const Ignored& c = GetParam();
    boot();
    // Stored before the menu is entered, so the reply is compared with this id. Rows with null
    // skip it and start without any lastMsg.
    if (!c.storedLastMsg.is_null()) store("settings.txt", json{{"generalVolume", 10}, {"lastMsg", c.storedLastMsg}});
    reply(c.body, c.status, 0, c.error);
    enterMenu();
    game->advance(5);
    EXPECT_FALSE(popupShown());
    // One check serves both kinds of row: the earlier id is unchanged, or there is still none.
    EXPECT_EQ(lastMsg(), c.storedLastMsg);
    EXPECT_FALSE(msn::hasPending());
    EXPECT_EQ(consoleCount("Message of the day"), 1) << "one line says why";
    EXPECT_EQ(game->currentScene(), "menu");
}

// Each row breaks one condition. Against a stored 3 both 2 and 3 are ignored, so newer means
// strictly greater. The 500 and 404 rows carry a good message, so the status alone turns them
// away. An id has to be a number, not text, and 1000000000 is already too large.
INSTANTIATE_TEST_SUITE_P(
    Motd, IgnoredReplies,
    ::testing::Values(
        Ignored{"OlderThanTheLastShown", message(2, kEnglish).dump(), 200, "", 3},
        Ignored{"SameAsTheLastShown", message(3, kEnglish).dump(), 200, "", 3},
        Ignored{"OnlyAnotherLanguage", message(5, {{"IT", {{"title", "Ciao"}, {"descr", "x"}}}}).dump(), 200, "", nullptr},
        Ignored{"ServerError", message(5, kEnglish).dump(), 500, "", nullptr},
        Ignored{"NotFound", message(5, kEnglish).dump(), 404, "", nullptr},
        Ignored{"NoAnswer", "", 0, "timeout", nullptr},
        Ignored{"NotJson", "<html>maintenance</html>", 200, "", nullptr},
        Ignored{"Truncated", R"({"id": 5, "ENG": {"title": "Half)", 200, "", nullptr},
        Ignored{"NotAnObject", "[5, 6]", 200, "", nullptr},
        Ignored{"NoId", json{{"ENG", {{"title", "t"}}}}.dump(), 200, "", nullptr},
        Ignored{"TextId", R"({"id": "5", "ENG": {"title": "t"}})", 200, "", nullptr},
        Ignored{"HugeId", R"({"id": 1e300, "ENG": {"title": "t"}})", 200, "", nullptr},
        Ignored{"IdPastTheBound", R"({"id": 1000000000, "ENG": {"title": "t"}})", 200, "", nullptr},
        Ignored{"EntryNotAnObject", R"({"id": 5, "ENG": "Patch night"})", 200, "", nullptr}),
    [](const ::testing::TestParamInfo<Ignored>& info) { return std::string(info.param.name); });

TEST_F(Motd, TextsAreShownPlainAndCut) {
    const std::string longTitle(200, 'T');
    // The line break is kept while the other control characters are removed with nothing in their
    // place, so "second" and "line" join into one word.
    json m = message(7, {{"ENG", {{"title", longTitle}, {"descr", "first\u0007 line\nsecond\tline"}}}});
    enterWith(m.dump());
    game->advance(2);
    ASSERT_TRUE(popupShown());
    // Of the 200 letters only the first kMaxTitleChars are left.
    EXPECT_EQ(textOf("popupTitle"), std::string(msn::kMaxTitleChars, 'T'));
    EXPECT_EQ(textOf("popupDescr"), "first line\nsecondline");
}

TEST_F(Motd, AMissingTitleOrTextShowsEmpty) {
    // An entry that is an empty object is still a valid message, unlike one that is no object at
    // all: it is shown and its id stored.
    enterWith(message(2, {{"ENG", json::object()}}).dump());
    game->advance(2);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(textOf("popupTitle"), "");
    EXPECT_EQ(textOf("popupDescr"), "");
    EXPECT_EQ(lastMsg(), 2);
}

TEST_F(Motd, OfflineOrWithoutAServerNothingIsAsked) {
    boot();
    network().connected = false;
    enterMenu();
    EXPECT_TRUE(network().requests().empty());
    game.reset();

    setenv("BRINDLEMOOR_MAKER_SERVER_URL", "", 1);
    // The setting is read again after the variable changes and before boot(), so that the second
    // run starts with the new value.
    game::config::reload();
    boot();
    network().connected = true;
    enterMenu();
    EXPECT_EQ(msn::address(), "");
    EXPECT_TRUE(network().requests().empty());
    // Environment variables belong to the whole process, so the test takes its own away again.
    unsetenv("BRINDLEMOOR_MAKER_SERVER_URL");
}

TEST_F(Motd, ADevelopmentRunAsksForTheTestMessage) {
    harness::Options o;
    o.development = true;
    boot(o);
    network().connected = true;
    enterMenu();
    // No answer was programmed; only the request itself is looked at.
    ASSERT_EQ(network().requests().size(), 1u);
    EXPECT_EQ(network().requests()[0].url, "https://www.brindlemoor.example/msn/msg_test.txt");
}

TEST_F(Motd, AReplyAfterTheMenuWasLeftWaitsForTheNextMenuInsteadOfOpeningOverTheRoom) {
    boot();
    store("gameFile.txt", json{{"lastScene", "cap3"}, {"campaneOn", true}});
    // The answer takes 1000 ms, long enough for the player to be in the room before it arrives.
    reply(message(9, kEnglish).dump(), 200, 1000);
    enterMenu();
    ASSERT_TRUE(menu->tapContinue());
    ASSERT_EQ(game->currentScene(), "cap3");
    // 1500 ms is past the 1000 ms delay, so the reply has come in and was held back, not merely
    // late.
    game->advanceMs(1500);
    EXPECT_FALSE(popupShown()) << "never over a room";
    // The message is kept outside the menu, which has removed itself by now; that is how the next
    // menu can still find it.
    EXPECT_TRUE(msn::hasPending());
    EXPECT_EQ(lastMsg(), json()) << "not stored until it is shown";

    network().clearAnswers();  // the next entry's request gets no answer
    game->eng().scenes().removeScene("cap3");
    // With the answers cleared, the popup that follows can only be the message kept from the
    // earlier request.
    reenterMenu();
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(textOf("popupTitle"), "Patch night");
    EXPECT_EQ(lastMsg(), 9);
    EXPECT_FALSE(msn::hasPending());
}

TEST_F(Motd, AReplyDuringTheDifficultyQuestionWaitsUntilTheQuestionIsGone) {
    boot();
    reply(message(4, kEnglish).dump(), 200, 300);
    enterMenu();
    // No saved game was stored, so New game goes straight to the difficulty question without a
    // confirmation.
    ASSERT_TRUE(menu->tapNewGame());
    ASSERT_TRUE(popupShown());
    game->advanceMs(500);
    // Question and message both use the "popup" overlay, so only the title tells which of them is
    // up.
    EXPECT_EQ(textOf("popupTitle"), conversation::getStory(1700)) << "the question stays up";
    EXPECT_TRUE(msn::hasPending());
    // Back closes the question, and within the next two frames the waiting message takes the free
    // place.
    menu->pressBack();
    game->advance(2);
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(textOf("popupTitle"), "Patch night");
}

}  // namespace
