// The dialogue box: lines typed to the frame, the chat loop, the guard on early taps, completing
// and advancing a line, placeholders, the water-in-mouth line, labels and their colours.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/play/test_storyboard_room.h"

using namespace playtest;

namespace {

class DialogueTest : public PlayTest {};

// Asked for anew at each use, so a check reads the text object the storyboard holds at that
// moment.
std::shared_ptr<engine::TextObject> line() { return storyboard::msgtext(); }

}  // namespace

TEST_F(DialogueTest, ALineIsTypedOneCharacterAFrame) {
    enterRoom();
    const std::string full = lineText(kLong);
    storyboard::chat(kLong);
    EXPECT_EQ(line()->text(), "");  // nothing before the first frame
    EXPECT_EQ(storyboard::msgBoard()->alpha, 1);
    EXPECT_EQ(storyboard::arrow()->alpha, 0);
    // Frame n must show exactly the first n characters. size() and substr() count bytes, so this
    // loop only fits a line of single-byte characters.
    for (size_t n = 1; n <= full.size(); ++n) {
        g.advance();
        ASSERT_EQ(line()->text(), full.substr(0, n)) << "frame " << n;
        // On the last pass the arrow has already appeared, so that frame is left to the checks
        // after the loop.
        if (n < full.size()) {
            ASSERT_EQ(storyboard::arrow()->alpha, 0) << "frame " << n;
        }
    }
    EXPECT_FALSE(storyboard::isTyping());
    EXPECT_EQ(storyboard::arrow()->alpha, 1);  // the next-line arrow blinks once the line is whole
    EXPECT_EQ(storyboard::arrow()->sequence(), "blink");
    g.advance(10);
    EXPECT_EQ(line()->text(), full);
}

TEST_F(DialogueTest, TypingCountsCharactersNotBytes) {
    enterRoom();
    const std::string full = lineText(kAccents);  // "Più già così: è ⛧ ok"
    storyboard::chat(kAccents);
    // In UTF-8 "Più" is 3 characters but 4 bytes. Typing by bytes would show "Pi" and half of the
    // ù after three frames, and that is not valid text.
    g.advance(3);
    EXPECT_EQ(line()->text(), "Più");
    g.advance(4);
    EXPECT_EQ(line()->text(), "Più già");
    // Seven frames are gone and the line has 20 characters, so 30 more run well past its end.
    g.advance(30);
    EXPECT_EQ(line()->text(), full);
}

TEST_F(DialogueTest, TheChatLoopStopsAtTheLastCharacterOrAShortLine200msLater) {
    struct Case {
        int id;
        int framesToType;
        // True when the loop outlives the last character by 200 ms, false when it stops together
        // with it.
        bool stillPlayingAtEnd;
    };
    enterRoom();
    // The two lengths stand on either side of the limit: 10 characters still count as a short
    // line, 11 do not.
    for (const Case c : {Case{kTen, 10, true}, Case{kEleven, 11, false}}) {
        SCOPED_TRACE(lineText(c.id));
        // Each case starts from silence, so the loop heard after chat() can only be the one this
        // line started.
        storyboard::clean();
        EXPECT_FALSE(chatPlaying());
        storyboard::chat(c.id);
        EXPECT_TRUE(chatPlaying());
        g.advance(c.framesToType);
        ASSERT_FALSE(storyboard::isTyping());
        EXPECT_EQ(chatPlaying(), c.stillPlayingAtEnd);
        g.advance(5);  // 167 ms after the last character
        EXPECT_EQ(chatPlaying(), c.stillPlayingAtEnd);
        // Seven frames after the last character make 233 ms, so the stop must fall after the fifth
        // frame and no later than the seventh.
        g.advance(2);  // past 200 ms
        EXPECT_FALSE(chatPlaying());
    }
}

TEST_F(DialogueTest, AShortLinesLateChatStopDoesNotCutTheNextLine) {
    enterRoom();
    storyboard::chat(kFive);
    g.advance(5);  // typed; its chat loop stops in 200 ms
    storyboard::chat(kLong);
    // Ten frames are 333 ms, past the moment the first line's stop was due, and kLong is still
    // being typed. A delayed stop that was not dropped or tied to its own line would silence the
    // loop here.
    g.advance(10);
    EXPECT_TRUE(chatPlaying());
}

TEST_F(DialogueTest, EarlyTapsAreSwallowedALaterTapCompletesTheLineAndTheNextReachesTheRoom) {
    enterRoom();
    storyboard::setNarration(true);
    storyboard::chat(kLong);
    g.advanceMs(300);
    // Taken before the tap, because the tap itself takes two frames. Growth beyond this size shows
    // that typing went on, and staying below the full length shows that the tap did not complete
    // the line.
    const size_t typed = line()->text().size();
    p.tapMessage();  // at about 300 ms
    EXPECT_TRUE(storyboard::isTyping());
    EXPECT_GT(line()->text().size(), typed);  // typing went on
    EXPECT_LT(line()->text().size(), lineText(kLong).size());
    EXPECT_EQ(room()->taps, 0);

    g.advanceMs(300);  // about 600 ms, still typing
    // The guard is over by now, but the line must still be incomplete: on a whole line the next
    // tap would go to the room and test something else.
    ASSERT_TRUE(storyboard::isTyping());
    p.tapMessage();
    EXPECT_FALSE(storyboard::isTyping());
    EXPECT_EQ(line()->text(), lineText(kLong));  // the whole line at once
    EXPECT_EQ(storyboard::arrow()->alpha, 1);
    EXPECT_FALSE(chatPlaying());
    EXPECT_EQ(room()->taps, 0);  // and the tap went no further

    p.tapMessage();
    EXPECT_EQ(room()->taps, 1);
    EXPECT_EQ(line()->text(), "");  // the room's handler dismissed it
}

TEST_F(DialogueTest, AFiveCharacterLineIsTypedIn5FramesButTapsStaySwallowedUntil510ms) {
    enterRoom();
    storyboard::setNarration(true);
    // Read before chat(), since the 510 ms run from the start of the line and not from its last
    // character.
    const double start = g.nowMs();
    storyboard::chat(kFive);
    g.advance(5);
    EXPECT_EQ(line()->text(), "Hello");
    EXPECT_FALSE(storyboard::isTyping());
    int swallowed = 0;
    // With frames of 33.3 ms the taps begin at about 167, 233, 300, 367 and 433 ms. The last one
    // ends at 500 ms, still inside the guard.
    while (g.nowMs() - start < 510 - 66) {  // each tap takes two frames
        p.tapMessage();
        ++swallowed;
        ASSERT_EQ(room()->taps, 0) << "tap at " << g.nowMs() - start << " ms";
        ASSERT_EQ(line()->text(), "Hello");
    }
    // Without this, a loop that never ran would pass as if every tap had been swallowed.
    EXPECT_GT(swallowed, 3);
    g.advanceMs(100);
    EXPECT_FALSE(storyboard::isGuarded());
    p.tapMessage();
    EXPECT_EQ(room()->taps, 1);
}

TEST_F(DialogueTest, PlaceholdersAreFilledInOrderAndThoseWithoutAValueStay) {
    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    enterRoom();
    // In the last case {1} becomes "{2}" in both its places, giving "Code {2}-{2}-{3}, again
    // {2}.", and the second value then replaces all three. The case pins down that values are put
    // in one after another, each over the result of the one before.
    for (const Case& c : {Case{{"3", "7", "1"}, "Code 3-7-1, again 3."}, Case{{"3", "7"}, "Code 3-7-{3}, again 3."},
                          Case{{}, "Code {1}-{2}-{3}, again {1}."},
                          Case{{"{2}", "x"}, "Code x-x-{3}, again x."}}) {  // filled in turn, {1} first
        storyboard::chat(kPlaceholders, c.args);
        // The longest result has 28 characters, so 40 frames type any of them to the end.
        g.advance(40);
        EXPECT_EQ(line()->text(), c.shown);
        EXPECT_EQ(storyboard::fullText(), c.shown);
    }
}

TEST_F(DialogueTest, WithWaterInTheMouthEveryNewLineIsTheMumbleWithItsSpeaker) {
    enterRoom();
    storyboard::chat(kNarration);
    g.advance(60);
    util::setVar("acquaInBocca", true);
    EXPECT_EQ(line()->text(), lineText(kNarration));  // a line started before stays as it was
    // Two different ids follow while the variable is set. Both must give the text and the speaker
    // of kWater, so neither may be taken from the record asked for.
    storyboard::chat(57);
    g.advance(40);
    EXPECT_EQ(line()->text(), lineText(kWater));
    EXPECT_EQ(storyboard::talkerLabel()->text(), "Junior:");
    storyboard::chat(kFive);  // Timmy's line: still Junior mumbling
    g.advance(40);
    EXPECT_EQ(line()->text(), lineText(kWater));
    EXPECT_EQ(storyboard::talkerLabel()->text(), "Junior:");
    util::setVar("acquaInBocca", false);
    storyboard::chat(kFive);
    g.advance(10);
    EXPECT_EQ(line()->text(), "Hello");
}

TEST_F(DialogueTest, TheLabelNamesTheSpeakerInItsColourAndNarrationHasNone) {
    struct Case {
        int id;
        std::string label;
        // The line stands at 55 when a speaker is named and at 40 when the label is empty.
        double lineY;
        // Channels run from 0 to 1. The divisor is written 255.0 because 160 / 255 in whole
        // numbers would be 0.
        personaggi::Colore colour;
    };
    enterRoom();
    // The order matters: narration comes after Timmy's green, so an empty white label there shows
    // that text and colour are reset and not carried over. The last case has a name but keeps
    // plain white.
    for (const Case& c : {Case{kTen, "Junior:", 55, {1, 160 / 255.0, 0}}, Case{kFive, "Timmy:", 55, {0, 200 / 255.0, 50 / 255.0}},
                          Case{kNarration, "", 40, {1, 1, 1}}, Case{kUnknownTalker, "Suora 2:", 55, {1, 1, 1}}}) {
        SCOPED_TRACE(c.id);
        storyboard::chat(c.id);
        g.advance();
        auto label = storyboard::talkerLabel();
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(line()->y, c.lineY);
        EXPECT_DOUBLE_EQ(label->fill.r, c.colour.r);
        EXPECT_DOUBLE_EQ(label->fill.g, c.colour.g);
        EXPECT_DOUBLE_EQ(label->fill.b, c.colour.b);
    }
}

TEST_F(DialogueTest, IdsOfZeroOrBelowAndIdsWithoutARecordShowNothing) {
    enterRoom();
    // A finished line is put up first, so that an id wrongly accepted would visibly replace it.
    storyboard::chat(kTen);
    g.advance(20);
    for (int id : {0, -3, 987654}) {
        storyboard::chat(id);
        g.advance(5);
        EXPECT_EQ(line()->text(), lineText(kTen)) << id;  // the board is left as it was
        EXPECT_EQ(storyboard::msgBoard()->alpha, 1);
    }
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{987654}) << "ids of 0 and below are not looked up";
    storyboard::clean();
    // The same unknown id a second time, now on an empty board: the board must stay hidden with
    // taps off, and the list of missing ids must not grow.
    storyboard::chat(987654);
    g.advance(3);
    EXPECT_FALSE(storyboard::tapEnabled());
    EXPECT_EQ(storyboard::msgBoard()->alpha, 0);
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{987654}) << "said once";
}

TEST_F(DialogueTest, AnEmptyLineIsCompleteAtOnce) {
    enterRoom();
    storyboard::chat(kEmpty);
    // Checked before any frame has passed: chat() itself must finish the line, as there is no last
    // character whose typing could do it.
    EXPECT_FALSE(storyboard::isTyping());
    EXPECT_EQ(storyboard::arrow()->alpha, 1);
    EXPECT_FALSE(chatPlaying());
    // An empty text is still a record with a speaker, unlike an id that has no record at all.
    EXPECT_EQ(storyboard::talkerLabel()->text(), "Junior:");
    g.advance(3);
    EXPECT_EQ(line()->text(), "");
}

TEST_F(DialogueTest, CleanEmptiesTheBoardAndStopsTheTalkers) {
    enterRoom();
    storyboard::chat(kLong);
    // Five frames leave the line half typed, so clean() has running typing and a running chat loop
    // to stop.
    g.advance(5);
    storyboard::clean();
    EXPECT_EQ(line()->text(), "");
    EXPECT_EQ(storyboard::talkerLabel()->text(), "");
    EXPECT_EQ(storyboard::fullText(), "");
    EXPECT_EQ(storyboard::msgBoard()->alpha, 0);
    EXPECT_EQ(storyboard::arrow()->alpha, 0);
    EXPECT_FALSE(storyboard::tapEnabled());
    EXPECT_FALSE(chatPlaying());
    g.advance(60);  // the typing was cancelled
    EXPECT_EQ(line()->text(), "");
}

TEST_F(DialogueTest, TheSpeakersMouthMovesDuringItsLineAndStopsWhenTheBoardClears) {
    enterRoom();
    auto timmy = personaggi::createYoungTimmy();
    room()->view()->insert(timmy);
    storyboard::chat(kFive);  // Timmy
    // No frame passes between chat() and these checks, so the sequences must change within the
    // call itself.
    EXPECT_EQ(timmy->sequence(), "talk");
    EXPECT_EQ(room()->hero->sequence(), "stay");
    storyboard::chat(kTen);  // Junior speaks: Timmy stops, the hero starts
    EXPECT_EQ(timmy->sequence(), "stay");
    EXPECT_EQ(room()->hero->sequence(), "talk");
    EXPECT_TRUE(play::flag(room()->hero, "isTalking"));
    EXPECT_FALSE(play::flag(timmy, "isTalking"));
    storyboard::clean();
    EXPECT_EQ(room()->hero->sequence(), "stay");
    EXPECT_FALSE(play::flag(room()->hero, "isTalking"));
}

// The platform is an option given when the game is built, so this fixture holds no game and each
// test body makes its own.
class DialogueOnPlatform : public ::testing::TestWithParam<std::string> {};

TEST_P(DialogueOnPlatform, TheStarReplacesTheInvertedPentagramOnlyOnIosAndOnlyInItsTwoLines) {
    harness::Options o;
    o.platform = GetParam();
    harness::Game g(o);
    useTestLines(g);
    storyboard::chat(kStar);
    g.advance(40);
    if (GetParam() == "ios")
        EXPECT_EQ(storyboard::msgtext()->text(), "The \u2729 opened the book.");
    else
        EXPECT_EQ(storyboard::msgtext()->text(), lineText(kStar));
    // This line holds the same pentagram, so on iOS it shows that the replacement goes by line and
    // not by character.
    storyboard::chat(kAccents);  // another line keeps its pentagram everywhere
    g.advance(40);
    EXPECT_EQ(storyboard::msgtext()->text(), lineText(kAccents));
}

INSTANTIATE_TEST_SUITE_P(Platforms, DialogueOnPlatform, ::testing::Values("ios", "android"));
