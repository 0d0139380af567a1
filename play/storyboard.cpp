// The dialogue box and the button bar: lines typed one character a frame, the taps' guard, the
// action button's examine logic, and the bands and bar raised every frame in play.
#include "play/storyboard.h"

#include "engine/sheets.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/walker.h"
#include "shell/lifetime.h"
#include "shell/options_panel.h"
#include "shell/startup.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hooks.h"
#include "shell/util_saved.h"
#include "text/conversation.h"

namespace storyboard {

namespace {

constexpr double kGuardMs = 510;
constexpr double kChatStopMs = 200;
constexpr size_t kShortLine = 10;  // lines this long or shorter stop the chat loop a little later
constexpr int kWaterInMouth = 742;
constexpr double kTextAlpha = 0.9;

struct State {
    bool built = false;
    engine::GroupPtr grp;
    std::shared_ptr<engine::RectObject> tastoMsg, guard;
    std::shared_ptr<engine::ImageObject> board;
    std::shared_ptr<engine::TextObject> line, label;
    std::shared_ptr<engine::SpriteObject> arrow, alert, inventory, exit;
    std::vector<std::shared_ptr<engine::RectObject>> bands;  // below, above, left, right; made on first use
    bool lowered = false;  // sent beneath the scenes while the main menu is shown

    std::string full;  // the whole current line
    int id = 0;
    engine::TimerHandle typing, chatStop;
    bool isTyping = false, guarded = false, pending = false;
    int frameListener = 0;
    std::function<void(int)> beforeLine;

    // The bar, its bands and its listeners leave the stage; the public fields go back.
    void release() {
        if (engine::Engine::exists()) {
            if (frameListener) engine::eng().removeFrameListener(frameListener);
            engine::input().unbindVirtualButton("action");
        }
        for (engine::DisplayObjectPtr o : {engine::DisplayObjectPtr(grp), engine::DisplayObjectPtr(alert),
                                           engine::DisplayObjectPtr(inventory), engine::DisplayObjectPtr(exit)})
            if (o) o->removeSelf();
        for (auto& b : bands) b->removeSelf();
        alertEnabled = true;
        alertBlocked = false;
        focusOff = false;
        narrationOn = true;
        pickit = false;
        focusedItem = nullptr;
        buttonsBgAlpha = 1;
    }
};

State& st() { return game::untilReset<State>(); }

void ensure();

bool small() { return engine::contentWidth() < 500; }

std::shared_ptr<engine::SpriteObject> buttonSprite(const std::string& path, std::vector<engine::Sequence> seqs) {
    auto s = engine::makeSprite(path, std::move(seqs));
    s->setFillColor(1, 1, 0.8);  // the look of every on-screen control
    return s;
}

engine::Sequence seq(const std::string& name, std::vector<int> frames, double time = 0, int loopCount = 0) {
    engine::Sequence q;
    q.name = name;
    q.frames = std::move(frames);
    q.time = time;
    q.loopCount = loopCount;
    return q;
}

std::vector<engine::Sequence> alertSequences() {
    return {seq("off", {2}), seq("on", {1}), seq("blink", {1, 2}, 1000)};
}

void show(const std::shared_ptr<engine::SpriteObject>& s, const std::string& name) {
    if (!s) return;
    s->setSequence(name);
    s->play();
}

void cancelTyping() {
    auto& s = st();
    if (s.typing) engine::timers().cancel(s.typing);
    s.typing = nullptr;
}

// The whole line at once (a tap while typing).
void complete() {
    auto& s = st();
    s.isTyping = false;
    util::stopChat();
    cancelTyping();
    s.line->setText(s.full);
    s.arrow->alpha = 1;
}

// One typing tick: the first n characters of the line.
void typeTick(int n, size_t length) {
    auto& s = st();
    s.isTyping = true;
    s.line->setText(engine::utf8::sub(s.full, 0, static_cast<size_t>(n)));
    if (static_cast<size_t>(n) < length) return;
    s.typing = nullptr;
    s.isTyping = false;
    s.arrow->alpha = 1;
    if (length > kShortLine)
        util::stopChat();
    else
        s.chatStop = util::makeTimer(kChatStopMs, [] { util::stopChat(); });
}

// The guard rect over tastoMsg: early taps are swallowed, a tap while typing completes the line.
bool guardTap(const engine::TapEvent&) {
    auto& s = st();
    if (s.full.empty()) return false;
    if (s.guarded) return true;
    if (s.isTyping) {
        complete();
        return true;
    }
    return false;
}

// The action button examines the hotspot in reach while no line is up.
bool alertTouch(const engine::TouchEvent& e) {
    auto& s = st();
    if (util::isOnMenu) return false;  // beneath the main menu: not in play
    const bool began = e.phase == engine::TouchPhase::Began;
    const bool ended = e.phase == engine::TouchPhase::Ended;
    if (began) {
        show(s.alert, "on");
        engine::input().setFocus(s.alert, e.id);
    } else if (ended || e.phase == engine::TouchPhase::Cancelled) {
        show(s.alert, "off");
        engine::input().setFocus(nullptr, e.id);
    }
    if (!alertEnabled || alertBlocked || !s.line->text().empty()) return true;
    if (began) {
        s.pending = false;
    } else if (ended) {
        util::HotspotPtr item = focusedItem;  // a copy: the handlers below may change the focus
        if (item && item->changeScene) {
            item->changeScene(*item);
            return true;
        }
        if (item) {
            s.pending = true;
            setNarration(true);
            chat(item->index);
            if (item->makeSound) item->makeSound();
        }
        pickit = true;
    }
    return true;
}

bool inventoryTouch(const engine::TouchEvent& e) {
    auto& s = st();
    if (util::isOnMenu) return false;
    if (e.phase == engine::TouchPhase::Began && !play::flag(s.inventory, "enabled") &&
        !play::flag(s.inventory, "opened"))
        inventarioDisabledAnimation(s.inventory);
    return true;
}

bool exitTap(const engine::TapEvent&) {
    auto& s = st();
    if (util::isOnMenu) return false;
    show(s.exit, "on");
    game::goToMainMenu();  // asks for a second press, then returns to the menu in order
    return true;
}

void makeBands() {
    auto& s = st();
    const double w = engine::contentWidth(), h = engine::contentHeight();
    const double cx = engine::centerX(), cy = engine::centerY();
    const double bottom = util::bottom();
    struct Box {
        double x, y, w, h;
    };
    const Box boxes[4] = {{cx, bottom + 50, w + 200, 100},
                          {cx, bottom - 250, w + 200, 100},
                          {-98, cy, 200, h + 100},
                          {w + 98, cy, 200, h + 100}};
    for (int i = 0; i < 4; ++i) {
        auto r = engine::newRect(nullptr, boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h);
        r->name = "storyboardBand";
        r->setFillColor(0, 0, 0);
        r->isHitTestable = true;  // swallows input even when the upper band is made transparent
        r->addTapListener([](const engine::TapEvent&) { return true; });
        r->addTouchListener([](const engine::TouchEvent&) { return true; });
        s.bands.push_back(r);
    }
}

// The bar and the bands beneath the scenes, where the main menu covers them.
void lower() {
    auto& s = st();
    if (s.lowered) return;
    s.lowered = true;
    std::vector<engine::DisplayObjectPtr> objs = {walker::tastoRight(), walker::tastoLeft(), s.alert, s.inventory,
                                                  s.exit,               s.grp};
    for (auto it = s.bands.rbegin(); it != s.bands.rend(); ++it) objs.push_back(*it);
    for (const auto& o : objs) o->toBack();
}

void everyFrame() {
    if (!util::isOnMenu && util::isInPopupGameMode && !soundOptions::isVisibleNow())
        buttonsUp();
    else if (util::isOnMenu)
        lower();
}


void ensure() {
    auto& s = st();
    if (s.built) return;
    s.built = true;

    const double w = engine::contentWidth(), h = engine::contentHeight();
    const double cx = engine::centerX(), slot = w / 7;
    const double barY = h - 30;

    s.grp = engine::newGroup(nullptr);
    s.grp->name = "storyboardGrp";

    // The dialogue's tap area lies over the action button; the guard rect above it.
    // The tap areas are all but transparent, and black: they lie on the black band below the play
    // strip, where even a hundredth of white shows as a grey square round the action button.
    s.tastoMsg = engine::newRect(s.grp.get(), 5 * slot, barY, 79, 79);
    s.tastoMsg->name = "tastoMsg";
    s.tastoMsg->setFillColor(0, 0, 0);
    s.tastoMsg->alpha = 0.01;

    s.board = engine::newImageRect(s.grp.get(), "img/msg_x2.png", w, small() ? 90 : 70);
    s.board->name = "msgBoard";
    s.board->x = cx;
    s.board->y = 35;
    s.board->setFillColor(0.3, 0, 0.1);
    s.board->alpha = 0;

    initMsg();

    // The next-line arrow blinks on the action button's sheet.
    s.arrow = buttonSprite("img/red_alertButton.png", alertSequences());
    s.grp->insert(s.arrow);
    s.arrow->name = "arrow";
    s.arrow->x = w - 30;
    s.arrow->y = small() ? 60 : 50;
    s.arrow->xScale = s.arrow->yScale = 0.25;
    s.arrow->alpha = 0;
    show(s.arrow, "blink");

    s.guard = engine::newRect(s.grp.get(), 5 * slot, barY, 79, 79);
    s.guard->name = "guardRect";
    s.guard->setFillColor(0, 0, 0);
    s.guard->alpha = 0.01;
    s.guard->addTapListener(guardTap);

    s.inventory = buttonSprite("img/red_inventarioButton.png",
                               {seq("off", {2}), seq("on", {1}), seq("disabled", {1, 2}, 250, 1)});
    engine::stage()->insert(s.inventory);
    s.inventory->name = "tastoInventario";
    s.inventory->x = 2 * slot;
    s.inventory->y = barY;
    s.inventory->xScale = s.inventory->yScale = 0.8;
    s.inventory->addTouchListener(inventoryTouch);

    s.exit = buttonSprite("img/red_exit.png", {seq("off", {2}), seq("on", {1, 2}, 6000, 1), seq("blink", {1, 2}, 1000)});
    engine::stage()->insert(s.exit);
    s.exit->name = "tastoExit";
    s.exit->x = cx;
    s.exit->y = barY;
    s.exit->xScale = s.exit->yScale = 0.8;
    s.exit->addTapListener(exitTap);

    s.alert = buttonSprite("img/red_alertButton.png", alertSequences());
    engine::stage()->insert(s.alert);
    s.alert->name = "tastoAlert";
    s.alert->x = 5 * slot;
    s.alert->y = barY;
    s.alert->xScale = s.alert->yScale = 0.8;
    s.alert->addTouchListener(alertTouch);

    // Space and Enter press the action button as a finger would.
    engine::input().bindVirtualButton("action", s.alert);

    walker::tastoLeft();  // the arrows are the walking controls'; built with the bar
    s.frameListener = engine::eng().addFrameListener(everyFrame);
    everyFrame();  // the bands too, for the frame being built (a listener added now starts later)
}

// Every room and title card builds the box as it is entered (shell/scene_registry.h), so that the
// bar is there from its first frame, also on a card that is the first scene of a run.
[[maybe_unused]] const bool kHooked = [] {
    util::hooks::table().enterPlay = [] {
        if (engine::Engine::exists()) ensure();
    };
    return true;
}();

}  // namespace

util::FocusFields focusFields() { return util::FocusFields{alertEnabled, focusOff, focusedItem}; }

// ---- The objects ----------------------------------------------------------------------------------

engine::GroupPtr storyboardGrp() {
    ensure();
    return st().grp;
}
std::shared_ptr<engine::ImageObject> msgBoard() {
    ensure();
    return st().board;
}
std::shared_ptr<engine::TextObject> msgtext() {
    ensure();
    return st().line;
}
std::shared_ptr<engine::TextObject> talkerLabel() {
    ensure();
    return st().label;
}
std::shared_ptr<engine::SpriteObject> arrow() {
    ensure();
    return st().arrow;
}
std::shared_ptr<engine::RectObject> tastoMsg() {
    ensure();
    return st().tastoMsg;
}
std::shared_ptr<engine::RectObject> guardRect() {
    ensure();
    return st().guard;
}
std::shared_ptr<engine::SpriteObject> tastoAlert() {
    ensure();
    return st().alert;
}
std::shared_ptr<engine::SpriteObject> tastoInventario() {
    ensure();
    return st().inventory;
}
std::shared_ptr<engine::SpriteObject> tastoExit() {
    ensure();
    return st().exit;
}

// ---- Lines ----------------------------------------------------------------------------------------

void setBeforeLineHook(std::function<void(int)> hook) { st().beforeLine = std::move(hook); }

void tellStory(int id, const std::vector<std::string>& args) {
    ensure();
    auto& s = st();
    if (s.beforeLine) {
        auto hook = s.beforeLine;  // the hook may change itself
        hook(id);
    }
    // While the hero has water in his mouth every line is his mumble, its speaker included.
    const nlohmann::json water = util::getVar("acquaInBocca");
    const bool mouthFull = (water.is_boolean() && water.get<bool>()) || (water.is_number() && water.get<double>() != 0);
    const conversation::battuta* record = conversation::getBattuta(mouthFull ? kWaterInMouth : id);
    if (!record) return;  // the lookup has said which id is missing

    cancelTyping();
    if (s.chatStop) engine::timers().cancel(s.chatStop);  // a short line's late stop must not cut this one
    s.chatStop = nullptr;
    s.line->setText("");
    s.label->setText("");
    s.arrow->alpha = 0;

    std::string text = record->text;
    if (util::isIos() && (id == 1175 || id == 1192)) {
        const std::string from = "\u26E7", to = "\u2729";
        for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
            text.replace(p, from.size(), to);
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i + 1) + "}";
        for (size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p + args[i].size()))
            text.replace(p, mark.size(), args[i]);
    }
    s.full = text;
    s.id = id;

    const personaggi::Colore& colour = personaggi::getColoreFromPersonaggio(record->talkerId);
    personaggi::talk(record->talkerId);
    s.label->setFillColor(colour.r, colour.g, colour.b);
    if (!record->talkerLabel.empty()) {
        s.label->setText(record->talkerLabel + ":");
        s.line->y = 55;
    } else {
        s.line->y = 40;
    }

    const size_t length = engine::utf8::length(s.full);
    if (length > 0) {
        s.typing = util::makeTimer(
            1, [length](const engine::TimerEvent& e) { typeTick(e.count, length); }, static_cast<int>(length));
    }

    s.guarded = true;
    util::makeTimer(kGuardMs, [] { st().guarded = false; });

    soundOptions::hide();
    s.board->alpha = 1;
    util::playChat();
    if (length == 0) {
        // Nothing to type: the line is complete at once.
        s.isTyping = false;
        s.arrow->alpha = 1;
        util::stopChat();
    }
}

void chat(int id, const std::vector<std::string>& args) {
    if (id > 0) tellStory(id, args);
}

void clean() {
    ensure();
    auto& s = st();
    cancelTyping();
    s.isTyping = false;
    s.full.clear();
    s.id = 0;
    s.line->setText("");
    s.label->setText("");
    s.arrow->alpha = 0;
    s.board->alpha = 0;
    personaggi::talk("");
    util::stopChat();
}

bool tapEnabled() {
    ensure();
    return !st().line->text().empty();
}

void setNarration(bool on) {
    narrationOn = on;
    if (on)
        walker::disableWalk();
    else
        walker::enableWalk();
}

void init() {
    ensure();
    setNarration(true);
    soundOptions::hide();
    focusedItem = nullptr;
    show(st().exit, "off");
}

void executeAction() {
    auto& s = st();
    const bool pending = s.pending;
    s.pending = false;  // forgotten before the action runs, so that it runs once
    util::HotspotPtr item = focusedItem;
    if (pending && item && item->action) item->action(*item);
}

void enableAlertButton() { alertEnabled = true; }
void disableAlertButton() { alertEnabled = false; }
void destroyAlertButton() { disableAlertButton(); }

void buttonsUp() {
    ensure();
    auto& s = st();
    s.lowered = false;
    if (s.bands.empty())
        makeBands();
    else
        for (auto& b : s.bands) b->toFront();
    s.bands[1]->alpha = buttonsBgAlpha;
    s.grp->toFront();
    s.exit->toFront();
    s.inventory->toFront();
    s.alert->toFront();
    walker::tastoLeft()->toFront();
    walker::tastoRight()->toFront();
}

void tastoAudioOff() { show(tastoExit(), "off"); }

void inventarioDisabledAnimation(const std::shared_ptr<engine::SpriteObject>& button) { show(button, "disabled"); }

void initMsg() {
    auto& s = st();
    if (s.line) return;
    const double w = engine::contentWidth(), cx = engine::centerX();
    const double size = small() ? 14 : 15;

    engine::TextOptions lo;
    lo.font = util::getfont();
    lo.fontSize = size;
    lo.width = w - 80;
    lo.height = 70;
    lo.align = engine::TextAlign::Left;
    s.line = engine::newText(s.grp.get(), lo, cx, 55);
    s.line->name = "msgtext";
    s.line->alpha = kTextAlpha;

    engine::TextOptions la = lo;
    la.height = 20;
    s.label = engine::newText(s.grp.get(), la, cx, 15);
    s.label->name = "talkerLabel";
    s.label->alpha = kTextAlpha;
}

void renewMsg() {}
void destroy() {}

// ---- The line's state -----------------------------------------------------------------------------------

const std::string& fullText() { return st().full; }
bool isTyping() { return st().isTyping; }
bool isGuarded() { return st().guarded; }
bool hasPendingAction() { return st().pending; }
int currentId() { return st().id; }

}  // namespace storyboard
