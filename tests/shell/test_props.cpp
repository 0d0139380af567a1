// Prop factories: each sheet, its frames and sequences, what is started, and where it stands.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio.h"
#include "engine/audio_recording.h"
#include "engine/texture.h"
#include "shell/util_props.h"
#include "world_test_util.h"

using worldtest::RoomTest;

namespace {

// Builds every prop in a real room and compares what comes out with the expected values. The plain
// sprites share one table, cases(), which a single test walks through, calling each factory twice:
// once to look at its sheet and sequences, once to see the state it hands over. Props with a rule
// of their own for placement, sound or events have separate tests. The room, its background bg and
// the centre cx() and cy() come from RoomTest.
class PropsTest : public RoomTest {};

struct SeqWant {
    std::string name;
    // Frame numbers of the sheet, counted from 1, in playing order. A repeated number holds that
    // picture longer, and {1, 2, 3, 2} swings forth and back without the bounce flag.
    std::vector<int> frames;
    // Milliseconds for one pass over all the frames, not for each: 28 frames in 5000 ms show for
    // about 179 ms apiece. The sequences with a time of 0 have a single frame.
    double time;
    int loops;  // 0 endless
    bool bounce = false;
};

// One row of the table: how to make the sprite, then what its sheet, sequences and starting state
// must be.
struct SpriteCase {
    std::string what;
    // Must give a new sprite on each call, since the test makes two per row. Factories that take
    // no group simply ignore the room.
    std::function<util::SpritePtr(const engine::GroupPtr& room)> make;
    std::string path;
    int frameW, frameH, count;
    std::vector<SeqWant> sequences;  // in order; the first is shown until another is set
    std::string shown;               // the sequence set after the factory
    bool playing;
    bool inserted;                   // into the room given (false: no group at all)
};

// Builds the long holds in the table. For example rep(1, 9) followed by {5} makes ten steps, so
// over 3000 ms frame 1 stays for 2700 and frame 5 flashes for 300.
std::vector<int> rep(int frame, int n) { return std::vector<int>(static_cast<size_t>(n), frame); }
// Takes the first list by value because it appends to that copy and returns it; the second is only
// read.
std::vector<int> cat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<SpriteCase>& cases() {
    // Built on the first call and kept for the rest of the run, so the reference handed out stays
    // valid. The 10 and 20 in the rows are mere filler: this table has no column for the place,
    // which another test checks.
    static const std::vector<SpriteCase> list = {
        {"bidone", [](auto& r) { return util::createBidone(10, 20, r); }, "img/bidone.png", 50, 50, 2,
         {{"on", {1, 2}, 200, 0}}, "on", true, true},
        {"lavatrice off", [](auto& r) { return util::createLavatrice(10, 20, "off", r); }, "img/lavatrice.png", 49, 43, 4,
         {{"on", {1, 2, 3}, 200, 0}, {"off", {4}, 0, 1}}, "off", true, true},
        {"botola2", [](auto& r) { return util::createbotola2(10, 20, r); }, "img/botola2.png", 129, 38, 3,
         {{"locked", {1}, 5000, 2}, {"closed", {2}, 5000, 2}, {"opened", {3}, 5000, 2}}, "locked", false, true},
        {"shiningItem", [](auto& r) { return util::createshiningItem(10, 20, r); }, "img/shiningItem.png", 32, 32, 2,
         {{"1", {1, 2}, 1000, 0}}, "1", true, true},
        {"fontanaCupido", [](auto&) { return util::createFontanaCupido(); }, "img/fontanaCupido.png", 200, 200, 4,
         {{"clean", {1}, 0, 1}, {"body", {2, 3, 4}, 500, 0}}, "clean", false, false},
        {"armadietto", [](auto&) { return util::createArmadietto(); }, "img/armadietto.png", 64, 102, 2,
         {{"closed", {1}, 0, 1}, {"opened", {2}, 0, 1}}, "closed", false, false},
        {"cesso", [](auto&) { return util::createCesso(); }, "img/cesso.png", 70, 112, 2,
         {{"closed", {1}, 0, 1}, {"opened", {2}, 0, 1}}, "closed", false, false},
        {"altalena", [](auto& r) { return util::createaltalena(10, 20, r); }, "img/altalena.png", 100, 70, 4,
         {{"1", {1, 2, 3, 4}, 3000, 0}}, "1", true, true},
        {"pendolo", [](auto& r) { return util::creatependolo(10, 20, r); }, "img/pendolo.png", 34, 120, 3,
         {{"1", {1, 2, 3, 2}, 1950, 0}}, "1", true, true},
        {"quadroAgnese 2", [](auto& r) { return util::createQuadroAgnese(10, 20, "2", r); }, "img/quadroAgnese.png", 102,
         152, 6,
         {{"4", cat(rep(1, 9), {5}), 3000, 0},
          {"3", cat(rep(2, 9), {5}), 3000, 0},
          {"2", cat(rep(3, 9), {5}), 3000, 0},
          {"1", cat(rep(4, 9), {5}), 3000, 0},
          {"off", {5, 6}, 500, 1}},
         "2", true, true},
        {"machineOspizio", [](auto& r) { return util::createMachineOspizio(r, 10, 20); }, "img/machineOspizio.png", 32,
         50, 5, {{"on", cat({1, 2, 3, 4}, rep(5, 24)), 5000, 0}, {"off", {5}, 0, 1}}, "on", true, true},
        {"fune", [](auto& r) { return util::createFune(10, 20, r); }, "img/funeSospesa.png", 200, 200, 2,
         {{"on", {1, 2}, 1000, 0}}, "on", true, true},
        {"pesceRosso", [](auto& r) { return util::createPesceRosso(10, 20, r); }, "img/pesceRosso.png", 122, 66, 11,
         {{"stay", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 2000, 0}}, "stay", true, true},
        {"lettoreBedge", [](auto& r) { return util::createLettoreBedge(r, 10, 20); }, "img/lettoreBedge.png", 22, 34, 2,
         {{"ko", {1}, 0, 1}, {"ok", {2}, 0, 1}}, "ko", false, true},
        {"owl", [](auto& r) { return util::createOwl(r, 10, 20); }, "img/owl.png", 100, 100, 7,
         {{"stay", cat({1, 2, 3, 4, 5}, rep(6, 11)), 3000, 0, true}, {"vola", {6, 7}, 300, 0}, {"dead", {7}, 0, 1}},
         "stay", true, true},
        {"dog", [](auto& r) { return util::createDog(r); }, "img/dog.png", 50, 26, 4,
         {{"walk", {2, 3, 4, 3}, 1000, 0}, {"stay", {1, 4}, 500, 0, true}}, "walk", true, true},
        {"corvo", [](auto& r) { return util::createCorvo(10, 20, r); }, "img/corvo.png", 50, 50, 3,
         {{"on", {1, 2, 3, 2, 1}, 500, 2, true}}, "on", false, true},
        {"bat", [](auto&) { return util::createBat(); }, "img/bat.png", 32, 32, 2, {{"stay", {1, 2}, 200, 0}}, "stay",
         false, false},
        {"calderone", [](auto& r) { return util::createcalderone(10, 20, r); }, "img/calderone.png", 50, 80, 3,
         {{"on", {1, 2}, 300, 0}, {"off", {3}, 0, 1}}, "on", true, true},
        {"bottone2", [](auto& r) { return util::createbottone2(10, 20, r); }, "img/bottone2.png", 32, 16, 6,
         {{"goup", {1, 2, 3, 4, 5, 6}, 2000, 1}, {"godown", {6, 5, 4, 3, 2, 1}, 2000, 1}}, "goup", false, true},
        {"candela", [](auto&) { return util::createCandela(); }, "img/candela.png", 32, 32, 3,
         {{"on", {1, 2}, 300, 0}, {"off", {3}, 0, 1}}, "on", false, false},
        {"ventola", [](auto& r) { return util::createVentola(10, r); }, "img/ventola.png", 200, 200, 4,
         {{"walk", {1, 2, 3, 4}, 250, 0}}, "walk", true, true},
        {"finestra", [](auto& r) { return util::createFinestra(10, r); }, "img/finestra2.png", 100, 100, 4,
         {{"stay", cat(rep(4, 14), {1, 2, 3, 4}), 3000, 0}}, "stay", true, true},
        {"finestra of the hospice garden", [](auto& r) { return util::createFinestra(10, r, "img/finestraGiardino.png"); },
         "img/finestraGiardino.png", 100, 100, 4, {{"stay", cat(rep(4, 14), {1, 2, 3, 4}), 3000, 0}}, "stay", true, true},
        {"finestraOspizio", [](auto& r) { return util::createFinestraOspizio(10, r); }, "img/finestraOspizio.png", 200, 200,
         4, {{"crash", {1, 2, 3, 4}, 500, 1}}, "crash", false, true},
    };
    return list;
}

}  // namespace

TEST_F(PropsTest, EverySheetHasItsFramesSequencesAndStart) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        auto sp = c.make(room);
        // Stops the whole test at the first factory that gives nothing, as the lines below use the
        // sprite at once.
        ASSERT_TRUE(sp);
        EXPECT_EQ(sp->sheet()->texture()->path(), c.path);
        // The path tells only which image was asked for; this tells whether it was found.
        EXPECT_FALSE(sp->sheet()->texture()->isMissing());
        const auto& o = sp->sheet()->options();
        EXPECT_EQ(o.frameWidth, c.frameW);
        EXPECT_EQ(o.frameHeight, c.frameH);
        EXPECT_EQ(o.numFrames, c.count);
        // The options hold the number of frames requested, frameCount() the number the sheet
        // really has. Both must agree with the row.
        EXPECT_EQ(sp->sheet()->frameCount(), c.count);
        EXPECT_DOUBLE_EQ(sp->width(), c.frameW);
        EXPECT_DOUBLE_EQ(sp->height(), c.frameH);
        for (size_t i = 0; i < c.sequences.size(); ++i) {
            const auto& w = c.sequences[i];
            // Checked before the switch, so that an absent name is reported as such and not as a
            // list of wrong frames.
            ASSERT_TRUE(sp->hasSequence(w.name)) << w.name;
            sp->setSequence(w.name);
            const auto& q = sp->currentSequence();
            EXPECT_EQ(q.frames, w.frames) << w.name;
            EXPECT_DOUBLE_EQ(q.time, w.time) << w.name;
            EXPECT_EQ(q.loopCount, w.loops) << w.name;
            // Compares two yes-or-no values, so a sequence that bounces without the row saying so
            // fails as well.
            EXPECT_EQ(q.loopDirection == engine::LoopDirection::Bounce, w.bounce) << w.name;
        }
        // The factory's own choice, made again from a fresh one (the loop above changed sequences).
        auto fresh = c.make(room);
        // The sequence shown need not be the first in the list: the washing machine made with
        // "off" shows its second, the painting made with "2" its third.
        EXPECT_EQ(fresh->sequence(), c.shown);
        EXPECT_EQ(fresh->isPlaying(), c.playing);
        if (c.inserted) {
            EXPECT_EQ(fresh->parent(), room.get());
        } else {
            EXPECT_EQ(fresh->parent(), nullptr) << "the room places and inserts it";
        }
    }
    // Looked at once after all the rows, to catch any other asset that a factory asked for in
    // vain.
    EXPECT_TRUE(g.missingAssets().empty());
}

TEST_F(PropsTest, PlacementAtTheGivenPointOrByTheFactorysRule) {
    auto drum = util::createBidone(123, 45, room);
    EXPECT_DOUBLE_EQ(drum->x, 123);
    EXPECT_DOUBLE_EQ(drum->y, 45);
    auto fan = util::createVentola(80, room);
    EXPECT_DOUBLE_EQ(fan->x, 80);
    // This factory and the two window factories below are given only an x. The height is their own
    // rule, measured from the centre of the screen and not from the background.
    EXPECT_DOUBLE_EQ(fan->y, cy() + 30);
    auto window = util::createFinestra(90, room);
    EXPECT_DOUBLE_EQ(window->y, cy() - 40);
    auto big = util::createFinestraOspizio(90, room);
    EXPECT_DOUBLE_EQ(big->y, cy());

    const double floor = bg->y + 160;  // the background's lower edge
    auto mud = util::createFango(150, room, bg);
    EXPECT_DOUBLE_EQ(mud->x, 150);
    // The place is reckoned from the unscaled half height of 22, so the centre is at floor - 22.
    // Drawn at half size about that centre, the mud reaches down only to floor - 11.
    EXPECT_DOUBLE_EQ(mud->y + 22, floor) << "bottom on the background at full size";
    EXPECT_DOUBLE_EQ(mud->xScale, 0.5);
    EXPECT_DOUBLE_EQ(mud->yScale, 0.5);
    auto tap = util::createRubinetto(150, room, bg);
    // The same reckoning with a half height of 35 and a gap of 15 puts the centre at floor - 50.
    // At a scale of 0.8 the drawn edge is at floor - 22.
    EXPECT_DOUBLE_EQ(tap->y + 35, floor - 15);
    EXPECT_DOUBLE_EQ(tap->xScale, 0.8);
    EXPECT_EQ(tap->sequence(), "on");

    auto lamp = util::createLampadario("off", 200, room, bg);
    EXPECT_DOUBLE_EQ(lamp->y + 50, floor - 100) << "100 units above the floor of the background";
}

TEST_F(PropsTest, ALitChandelierShowsItsFirstLitFrameAndWaits) {
    auto lamp = util::createLampadario("on", 200, room, bg);
    EXPECT_EQ(lamp->sequence(), "on");
    // sheetFrame() counts within the sheet, not within the sequence, which is why the first lit
    // picture is number 2.
    EXPECT_EQ(lamp->sheetFrame(), 2);
    EXPECT_FALSE(lamp->isPlaying());
    g.advance(30);
    EXPECT_EQ(lamp->sheetFrame(), 2) << "not animated until the room plays it";
    lamp->play();
    g.advance(5);
    EXPECT_EQ(lamp->sheetFrame(), 3);
}

TEST_F(PropsTest, TheTvSetStandsAtXAndItsStandAtTheCentre) {
    auto set = util::createTv("gray", 100, room, bg);
    // The factory returns only the set, so the stand it also puts into the room has to be found by
    // its name.
    auto stands = named(room, "comodinoTv");
    ASSERT_EQ(stands.size(), 1u);
    auto& stand = stands[0];
    EXPECT_DOUBLE_EQ(stand->x, cx());
    // The stand's lower edge is 5 above that of the background. The set then hangs on the stand:
    // its centre is 45 above the stand's, so moving the stand moves both.
    EXPECT_DOUBLE_EQ(stand->y + stand->height() / 2, bg->y + 160 - 5);
    EXPECT_EQ(stand->fill, (engine::Color{0.2, 0.2, 0.2, 1}));
    EXPECT_DOUBLE_EQ(set->x, 100);
    EXPECT_DOUBLE_EQ(set->y, stand->y - 45);
    EXPECT_EQ(set->sequence(), "gray");
    EXPECT_TRUE(set->isPlaying());
    // Later children of a group are drawn over earlier ones, so the stand has to be inserted
    // first.
    EXPECT_LT(room->indexOf(stand.get()), room->indexOf(set.get())) << "the set in front of its stand";
}

TEST_F(PropsTest, StillImages) {
    auto grave = util::createTomba(3, 40, 50, room);
    // The doubled ending is the name the factory really builds from the number, and the next check
    // shows that an image exists under it.
    EXPECT_EQ(grave->texture()->path(), "img/tomba-3.png.png");
    EXPECT_FALSE(grave->texture()->isMissing());
    EXPECT_DOUBLE_EQ(grave->x, 40);

    auto sign = util::createCartello(10, 20, room);
    EXPECT_EQ(sign->texture()->path(), "img/cartello.png");
    auto right = util::createCartelloR(10, 20, room);
    auto left = util::createCartelloL(10, 20, room);
    EXPECT_EQ(left->texture()->path(), "img/cartelloFreccia.png");
    EXPECT_DOUBLE_EQ(right->xScale, 1);
    // The left arrow is its image mirrored by a negative scale, not a picture of its own kind.
    EXPECT_DOUBLE_EQ(left->xScale, -1);

    auto land = util::createQuadroOriz(1, room, 60);
    EXPECT_EQ(land->texture()->path(), "img/quadroOriz1.png");
    EXPECT_DOUBLE_EQ(land->y, cy() - 25);
    EXPECT_DOUBLE_EQ(land->xScale, 0.8);
    EXPECT_EQ(land->fill, (engine::Color{0.5, 0.5, 0.5, 1}));

    auto face = util::createFaces(5);
    // The number picks the frame of a shared sheet. The face comes without a parent, so the caller
    // has to insert it.
    EXPECT_EQ(face->sheetFrame(), 5);
    EXPECT_EQ(face->parent(), nullptr);
    EXPECT_DOUBLE_EQ(face->width(), 32);
    EXPECT_TRUE(g.missingAssets().empty());
}

TEST_F(PropsTest, TheSmallTableSitsDyBelowTheFloorThenSquashesAboutItsCentre) {
    auto table = util::createTavolino(room, 30, 8, bg);
    // height() is the unscaled height and stays the same after the squash, which the check of y +
    // h / 2 below relies on.
    const double h = table->height();
    const double floor = bg->y + 160;
    // Before the squash its lower edge was 8 below the background's; squashed to 70 % about its
    // centre, the edge rises by 15 % of its height.
    EXPECT_DOUBLE_EQ(table->y + h / 2, floor + 8);
    EXPECT_DOUBLE_EQ(table->yScale, 0.7);
    // contentBounds() does take the scale into account. With a height of 40, say, the edge rises
    // by 6, from 8 below the floor to 2 below it. The sum is rounded, hence the tolerance.
    EXPECT_NEAR(table->contentBounds().yMax, floor + 8 - 0.15 * h, 1e-9);
    EXPECT_DOUBLE_EQ(table->x, 30);
}

TEST_F(PropsTest, APaintingIsAHotspotWithItsTwoComments) {
    util::HotspotList list;
    // The list is optional: given one, the factory adds the painting to it; without one, as at the
    // end of this test, the painting is made but listed nowhere.
    auto p = util::createQuadro(2, room, 300, &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], p);
    auto img = p->as<engine::ImageObject>();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->texture()->path(), "img/quadro2.png");
    EXPECT_DOUBLE_EQ(img->x, 300);
    EXPECT_DOUBLE_EQ(img->y, cy());
    EXPECT_DOUBLE_EQ(img->xScale, 0.8);
    EXPECT_EQ(img->fill, (engine::Color{0.5, 0.5, 0.5, 1}));
    // The comment numbers don't depend on the painting: number 2 here and number 1 below both
    // start at 329, and only the image differs.
    EXPECT_EQ(p->index, 329);
    EXPECT_EQ(p->fields["indexInPosition"], 329);
    EXPECT_EQ(p->fields["indexCiulato"], 331);
    EXPECT_FALSE(p->action);
    EXPECT_FALSE(p->changeScene);
    EXPECT_FALSE(p->makeSound);
    auto unlisted = util::createQuadro(1, room, 100);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(unlisted->index, 329);
}

// Follows one fridge through opening, closing and opening again, then a second one made while the
// first was left open. Each action has to change the picture, the comment number, the brightness
// and the open flag together, or the player would read the comment of the wrong state.
TEST_F(PropsTest, TheFridgeOpensAndClosesOnEachExaminationWithItsSound) {
    util::HotspotList list;
    auto fridge = util::createFrigo(list, 250);
    ASSERT_EQ(list.size(), 1u);
    auto sp = fridge->as<engine::SpriteObject>();
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->sheet()->texture()->path(), "img/frigo.png");
    EXPECT_DOUBLE_EQ(sp->x, 250);
    EXPECT_EQ(sp->parent(), nullptr) << "the room sets y and inserts it";
    EXPECT_EQ(fridge->index, 987);
    EXPECT_EQ(fridge->fields["openedIndex"], 988);
    EXPECT_EQ(fridge->fields["closedIndex"], 987);
    EXPECT_EQ(sp->sequence(), "closed");
    ASSERT_TRUE(fridge->action);
    room->insert(sp);

    auto& audio = *engine::recordingAudio();
    // Forgets the sounds played so far, so that the counts below are those of the fridge alone.
    audio.clearRecords();
    fridge->action(*fridge);  // run after comment 987 was read
    EXPECT_TRUE(util::isFrigoOpen());
    EXPECT_EQ(sp->sequence(), "opened");
    EXPECT_EQ(fridge->index, 988);
    EXPECT_EQ(sp->fill, (engine::Color{1, 1, 1, 1}));
    auto plays = audio.recordsOf("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, "sound/doorFridge.wav");
    EXPECT_EQ(plays[0].loops, 0) << "once";

    fridge->action(*fridge);
    EXPECT_FALSE(util::isFrigoOpen());
    EXPECT_EQ(sp->sequence(), "closed");
    EXPECT_EQ(fridge->index, 987);
    EXPECT_EQ(sp->fill, (engine::Color{0.5, 0.5, 0.5, 1}));
    // Closing plays a sound too, which makes two in all since the records were cleared.
    EXPECT_EQ(audio.recordsOf("play").size(), 2u);

    // Left open, the room is left and entered again: the new fridge is closed.
    fridge->action(*fridge);
    ASSERT_TRUE(util::isFrigoOpen());
    room->removeSelf();
    util::HotspotList next;
    auto again = util::createFrigo(next, 250);
    // The open flag is not part of any one fridge: it outlives the removed room, and making a new
    // fridge has to reset it. Otherwise the first examination would close a door that already
    // looks closed, and the number below would be 987.
    EXPECT_FALSE(util::isFrigoOpen());
    again->action(*again);
    EXPECT_EQ(again->index, 988) << "the first examination opens it";
}

TEST_F(PropsTest, AShiningCandleIsAGlowAndALitCandle) {
    // The pair comes in this order, glow first. Unlike the bare candle in the table, this one is
    // already in the room and burning.
    auto [glow, candle] = util::createShiningCandela(70, 90, room);
    EXPECT_EQ(glow->sheet()->texture()->path(), "img/light.png");
    EXPECT_DOUBLE_EQ(glow->x, 70);
    // Read with a default of false, so a glow without the mark fails the check instead of
    // throwing.
    EXPECT_TRUE(glow->data.value("noDark", false));
    EXPECT_EQ(candle->sheet()->texture()->path(), "img/candela.png");
    EXPECT_DOUBLE_EQ(candle->x, 70);
    EXPECT_DOUBLE_EQ(candle->y, 90);
    EXPECT_EQ(candle->parent(), room.get());
    EXPECT_EQ(candle->sequence(), "on");
    EXPECT_TRUE(candle->isPlaying());
}

TEST_F(PropsTest, AGroupLessFactoryPutsItsObjectOnTheStageAsADisplayFactoryWould) {
    auto drum = util::createBidone(1, 2, nullptr);
    // Passing no group differs from the factories that have no group parameter at all, whose
    // sprites in the table come back without a parent.
    EXPECT_EQ(drum->parent(), g.eng().stage().get());
}

TEST_F(PropsTest, TheHeartMonitorReportsEachWholeBeatAsALoopEvent) {
    auto monitor = util::createMachineOspizio(room, 100, 150);
    int loops = 0, ends = 0;
    monitor->addSpriteListener([&](const engine::SpriteEvent& e) {
        if (e.phase == engine::SpritePhase::Loop) ++loops;
        if (e.phase == engine::SpritePhase::Ended) ++ends;
    });
    // Two frames short of the first beat. The next advance brings the total to 10000 ms plus two
    // frames, just past the second beat, so exactly two loop events are due.
    g.advanceMs(5000 - 2 * engine::kFrameMs);
    EXPECT_EQ(loops, 0) << "a beat is the whole 28 steps over 5000 ms";
    g.advanceMs(5000 + 4 * engine::kFrameMs);
    EXPECT_EQ(loops, 2) << "one event per beat, for good";
    // An endless sequence never reports its end, so a room has to count beats by the loop events.
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(monitor->isPlaying());
    monitor->setSequence("off");
    // Frame 5 is also the picture that fills the last 24 of the 28 steps of a beat.
    EXPECT_EQ(monitor->sheetFrame(), 5) << "a quiet monitor shows its flat line";
}
