// The test room of the scene-play tests.
#include "tests/play/test_storyboard_room.h"

#include <fstream>
#include <map>

#include "engine/audio.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_hotspots.h"
#include "text/conversation.h"

namespace playtest {

namespace {

// Keeps one table of test lines and builds a room that speaks them. useTestLines() writes the
// table to a language file and has conversation load it, while lineText() reads the same table
// directly, so a test can compare what is shown with what was written. create() reads the shared
// RoomSetup, so a test must change setup() before it enters the room. From then on taps go through
// onTap(), which either moves a run of lines along or closes a hotspot's comment and runs its
// action.
const std::map<int, std::pair<std::string, std::string>>& lines() {
    // id -> speaker key (the label is the same), text
    static const std::map<int, std::pair<std::string, std::string>> t = {
        {57, {"Junior", "An old painting of an older man."}},
        {kWater, {"Junior", "Mmmf! Mmh-mmh mmmf!"}},
        {kPlaceholders, {"", "Code {1}-{2}-{3}, again {1}."}},
        {kStar, {"Anacleto", "The \u26E7 opened the book."}},
        {kTen, {"Junior", "0123456789"}},
        {kEleven, {"Junior", "0123456789A"}},
        {kFive, {"Timmy", "Hello"}},
        {kNarration, {"", "The wind howls through the empty house."}},
        {kLong, {"Tony", "This line is long enough to be typed over more than two seconds."}},
        {kAccents, {"Junior", "Più già così: \u00E8 \u26E7 ok"}},
        {kEmpty, {"Junior", ""}},
        {kUnknownTalker, {"Suora 2", "Silence in the corridor."}},
        {kPainting, {"Junior", "The painting stares back at me."}},
        {kRunFirst, {"Junior", "First line of the run."}},
        {kRunFirst + 1, {"Timmy", "Second line of the run."}},
        {kRunLast, {"Junior", "Last line of the run."}},
    };
    return t;
}

RoomSetup& roomSetup() {
    static RoomSetup s;
    return s;
}

TestRoom* liveRoom = nullptr;

}  // namespace

// An unknown id and kEmpty both give an empty string, so the result alone does not tell them
// apart.
std::string lineText(int id) {
    auto it = lines().find(id);
    return it == lines().end() ? std::string() : it->second.second;
}

void useTestLines(harness::Game& g) {
    const auto dir = g.dataDir() / "testlang";
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "ENG.txt", std::ios::binary);
    for (const auto& [id, rec] : lines()) out << id << '\t' << rec.first << '\t' << rec.first << '\t' << rec.second << '\n';
    // Closed before the load: until then part of the text may still sit in the stream's buffer,
    // and loadLang() would read a short file.
    out.close();
    conversation::reset();
    conversation::setTableFolder(dir.string());
    conversation::loadLang("ENG");
}

RoomSetup& setup() { return roomSetup(); }
TestRoom* room() { return liveRoom; }

void TestRoom::create(const engine::SceneEvent&) {
    liveRoom = this;
    const RoomSetup& s = setup();
    // Read before the next line stores this room's own name, or prev would hold this room and no
    // entrance side could be found.
    prev = util::getLastScene().value_or("");
    util::setLastScene(sceneName());

    auto bgRect = engine::newRect(view().get(), engine::centerX(), engine::centerY(), engine::contentWidth(), 200);
    bgRect->setFillColor(0.3, 0.3, 0.4);
    bg = bgRect;

    if (s.painting) {
        auto painting = engine::newRect(view().get(), s.paintingX, engine::centerY() - 20, 30, 40);
        painting->name = "painting";
        util::addDetectableItem(*hotspots, engine::DisplayObjectPtr(painting), kPainting, s.paintingAction, {},
                                s.paintingSound);
    }
    if (s.door) util::addDetectableItem(*hotspots, util::makeHotspot(s.doorX), 0, {}, s.doorAction);

    alertIcon = util::getAlert(view());
    hero = personaggi::createDetective();
    view()->insert(hero);
    util::SetItemYToBottom(hero.get(), bg.get());

    storyboard::init();
    storyboard::clean();
    tapId_ = storyboard::tastoMsg()->addTapListener([this](const engine::TapEvent&) { return onTap(); });

    // Just these two names give an entrance walk. Then the controls wait for the callback at its
    // end; for another name, or none, the hero stands at the centre and gets them at once.
    if (prev == "test_leftRoom" || prev == "test_rightRoom") {
        side = prev == "test_leftRoom" ? "l" : "r";
        personaggi::makeComingFrom(side, hero, bg, [this] {
            arrived = true;
            startWalking();
        }, s.entranceOffset);
    } else {
        hero->x = engine::centerX();
        arrived = true;
        startWalking();
    }
    frameId_ = engine::eng().addFrameListener(
        [this] { util::searchItems(*hotspots, alertIcon, hero, storyboard::focusFields()); });
}

// Both listeners capture this, so they must go before the room does; a later frame or tap would
// otherwise call into a dead object.
void TestRoom::destroy(const engine::SceneEvent&) {
    engine::eng().removeFrameListener(frameId_);
    storyboard::tastoMsg()->removeTapListener(tapId_);
    storyboard::destroyAlertButton();
    walker::destroywalker();
    personaggi::CleanpersonaggiAttivi();
    // Cleared just when it still points here, so a room created before this one is destroyed keeps
    // its own entry.
    if (liveRoom == this) liveRoom = nullptr;
}

void TestRoom::startWalking() {
    walker::createWalk({hero});
    storyboard::setNarration(false);
    storyboard::enableAlertButton();
}

// Leaves cursor on the line to say next, which is why a run is over once cursor is greater than
// runLast.
void TestRoom::sayNext() {
    storyboard::chat(cursor);
    ++cursor;
}

// from must be above 0, because onTap() takes a cursor of 0 as no run. For 5030..5032 this says
// 5030 at once, two taps say 5031 and 5032, and a third finds cursor at 5033 and gives control
// back.
void TestRoom::startRun(int from, int to) {
    storyboard::setNarration(true);
    cursor = from;
    runLast = to;
    sayNext();
}

bool TestRoom::onTap() {
    if (!storyboard::tapEnabled()) return false;
    ++taps;
    if (cursor > 0) {
        if (cursor > runLast) {
            storyboard::clean();
            cursor = 0;
            startWalking();
        } else {
            sayNext();
        }
        return true;
    }
    // A hotspot's comment: dismissed, and its action runs.
    storyboard::setNarration(false);
    storyboard::clean();
    cursor = 0;
    // Runs after the resets, so an action that calls startRun() keeps the narration flag and
    // cursor it sets.
    storyboard::executeAction();
    return true;
}

void PlayTest::SetUp() {
    setup() = RoomSetup{};  // nothing of the last test's room (nor its callbacks) is left
    useTestLines(g);
    util::newGame();
    util::initCommonSound();
}

void PlayTest::enterRoom(const std::string& prev) {
    // A room removes itself before the next one is built.
    const std::string current = g.currentScene();
    if (!current.empty()) g.eng().scenes().removeScene(current);
    // With an empty prev the last scene already on record stays, and create() decides the entrance
    // by that.
    if (!prev.empty()) util::setLastScene(prev);
    // A failed ASSERT leaves enterRoom() but not the test that called it, which then goes on
    // without the new room.
    ASSERT_TRUE(g.gotoScene("test_playRoom"));
    g.advance();
}

bool PlayTest::chatPlaying() { return g.eng().audio().isPlaying(2); }

// Counts over the whole recording, so tests compare two readings. Without a recording audio it
// gives 0.
int PlayTest::stepPlays() {
    int n = 0;
    if (auto* rec = engine::recordingAudio())
        for (const auto& r : rec->records())
            if (r.op == "play" && r.channel == 6) ++n;
    return n;
}

}  // namespace playtest

BRINDLEMOOR_SCENE("test_playRoom", playtest::TestRoom);
BRINDLEMOOR_SCENE("test_leftRoom", playtest::TestRoom);
BRINDLEMOOR_SCENE("test_rightRoom", playtest::TestRoom);
