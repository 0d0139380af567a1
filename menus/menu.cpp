/*
 * Builds the main menu and leads from it into a new game, a saved game, a chapter or a bonus
 * episode. The constructor draws everything, create reads the saved game and starts the shared
 * effects, and destroy undoes both. Buttons open panels that float over the menu; whoever opens
 * one also sets game::actionOnBack, and whoever closes it clears or replaces that hook. Each way
 * out ends in leaveFor, which sets leaving_ so that later taps on the menu's buttons do nothing.
 */
#include "menus/menu.h"

#include "engine/sheets.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "menus/achievements_list.h"
#include "menus/extra.h"
#include "menus/msn.h"
#include "menus/new_game_confirmation.h"
#include "menus/panel_kit.h"
#include "menus/play_chapter.h"
#include "menus/secret_menu.h"
#include "menus/supporters_club.h"
#include "play/inventario.h"
#include "shell/config.h"
#include "shell/options_panel.h"
#include "shell/popup.h"
#include "shell/scene_registry.h"
#include "shell/startup.h"
#include "shell/util.h"
#include "text/conversation.h"

namespace menus {

namespace {

constexpr double kRevealMs = 1500;
constexpr double kPeekMs = 60000;
constexpr double kDripMs = 30000;
constexpr double kTapWindowMs = 1000;
// Used for four bands, so 2004 specks in all.
constexpr int kSpecksPerBand = 501;
const engine::Color kRed{0.9, 0.15, 0.05, 1};
const engine::Color kWalkthrough{0.7, 0.6, 0.15, 1};
const char* const kSequelName = "Brindlemoor 2";

// Returning true ends the event here, so nothing beneath the background gets it.
bool swallowTap(const engine::TapEvent&) { return true; }
bool swallowTouch(const engine::TouchEvent&) { return true; }

// An empty address is ignored without a word; one that the platform refuses leaves a console line.
void openPage(const std::string& url) {
    if (url.empty()) return;
    if (!engine::eng().platform().openURL(url)) engine::log("Menu: the page " + url + " could not be opened");
}

// Run before the menu is shown and again whenever the application resumes.
void immersive() {
    auto& device = engine::eng().device();
    device.setStatusBarHidden(true);
    device.setImmersiveSticky();
}

// An empty text box of w x 30 at x, y, so that buttonBg frames a picture.
std::shared_ptr<engine::TextObject> pictureSlot(engine::Group* g, double w, double x, double y) {
    return util::newGameText(g, "", 16, w, 30, engine::TextAlign::Center, x, y, {1, 1, 1, 1});
}

}  // namespace

// The build that owns the menu's shared switches (the menu flag, the blink and dust slots, the
// panels, the back hook). A menu entered from the menu is built before the old one goes, so the
// old one's destroy must leave them to the new build.
static MainMenu* liveMenu = nullptr;

// Callbacks that can outlive a menu ask here instead of keeping this. The answer is null without
// an engine, without a menu scene, or when that scene is of another type.
MainMenu* currentMenu() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<MainMenu*>(engine::scenes().find("menu"));
}

// ---- The module body -------------------------------------------------------------------------------

MainMenu::MainMenu() {
    // Claimed first, so that an older menu destroyed after this point sees it is no longer the
    // live one.
    liveMenu = this;
    engine::eng().device().setStatusBarHidden(true);
    util::isOnExtra = false;  // every entry switches the episode record off
    group_ = engine::newGroup(view().get());
    group_->name = "menuGroup";
    buildBackdrop();
    buildButtons();
    buildHeartAndShare();
    // The callback holds this, so the handle is kept for destroy to cancel.
    revealTimer_ = engine::timers().performWithDelay(kRevealMs, [this](const engine::TimerEvent&) { reveal(); });
    buildPeek();
    buildSpecks();

    const double cw = engine::contentWidth(), ch = engine::contentHeight(), cx = engine::centerX();
    // Two black bars, 100 high, lie just outside the canvas: from -100 to 0 and from ch to ch +
    // 100. They come after the specks and hide those scattered past the edges.
    for (double y : {-50.0, ch + 50}) {
        auto cover = engine::newRect(group_.get(), cx, y, cw + 200, 100);
        cover->name = y < 0 ? "menuCoverTop" : "menuCoverBottom";
        cover->setFillColor(0, 0, 0);
    }

    // These were built before the specks and the covers, so they are lifted above them again.
    walkthrough_.text->toFront();
    sequel_->toFront();
    heartGroup_->toFront();
    msn::show();
    title_->addTapListener([this](const engine::TapEvent& e) {
        countTitleTap(e);
        return true;
    });
    systemListener_ = engine::eng().addSystemListener([](const std::string& type) {
        if (type == "applicationResume") immersive();
    });
}

// A fallback for a menu that goes without its destroy event. destroy sets systemListener_ to 0, so
// the listener is not removed twice, and the engine itself may already be gone.
MainMenu::~MainMenu() {
    if (liveMenu == this) liveMenu = nullptr;
    if (systemListener_ && engine::Engine::exists()) engine::eng().removeSystemListener(systemListener_);
}

void MainMenu::buildBackdrop() {
    const double cw = engine::contentWidth(), ch = engine::contentHeight();
    const double cx = engine::centerX(), cy = engine::centerY();
    engine::Group* g = group_.get();

    background_ = engine::newImageRect(g, "img/bg1.png", cw + 100, ch);
    background_->name = "menuBackground";
    background_->x = cx;
    background_->y = cy;
    background_->setFillColor(0.5, 0.5, 0.5);
    background_->addTapListener(swallowTap);
    background_->addTouchListener(swallowTouch);

    blood_ = engine::newImage(g, "img/blood.png", cx, -130);
    blood_->name = "menuBlood";
    blood_->yScale = 2;
    blood_->alpha = 1;
    engine::TweenOptions drip;
    drip.time = kDripMs;
    drip.iterations = 0;  // every pass starts again at full opacity at the top
    drip_ = engine::transitions().to(blood_, {{"y", 200}, {"alpha", 0}}, drip);

    // Keeps the picture's proportions of 1034 to 100: on a canvas 517 wide the title is 50 high.
    const double titleH = cw / 1034.0 * 100;
    title_ = engine::newImageRect(g, "img/title.png", cw, titleH);
    title_->name = "menuTitle";
    title_->x = cx;
    title_->y = cy - 70;
    title_->setFillColor(0.45, 0.08, 0.05);
    // Both colours and the time have to be in data before startBlinkingObj gets the title.
    title_->data["r1"] = 0.45;
    title_->data["g1"] = 0.08;
    title_->data["b1"] = 0.05;
    title_->data["r2"] = 0.8;
    title_->data["g2"] = 0.08;
    title_->data["b2"] = 0.05;
    title_->data["time"] = 1000;
    util::startBlinkingObj(title_);
}

// Makes a button from a text id and a member function. The id is kept in the label so that
// refreshMenuTexts can fetch the text again later, and the action is skipped once the menu is
// being left.
MainMenu::Label MainMenu::makeLabel(int textId, double x, double y, const std::string& name,
                                    void (MainMenu::*action)()) {
    Label l;
    l.textId = textId;
    l.text = util::newGameText(group_.get(), conversation::getStory(textId), 16, 200, 30, engine::TextAlign::Center, x,
                               y, util::kGold);
    l.text->name = name;
    l.parts = util::buttonBg(l.text, [this, action](const engine::TouchEvent&) {
        if (!leaving_) (this->*action)();
    });
    if (l.parts.bg) l.parts.bg->name = name + "Frame";
    // The text moves after its frame was made, so the frame stays at y and the text alone takes
    // the platform's shift.
    l.text->y += util::getOsShiftText();
    return l;
}

void MainMenu::buildButtons() {
    const double cw = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    const double left = cw / 4, right = 3 * cw / 4;
    continue_ = makeLabel(230, left, cy - 10, "menuContinue", &MainMenu::continueGame);
    newGame_ = makeLabel(231, left, cy + 45, "menuNewGame", &MainMenu::startNewGame);
    playChapter_ = makeLabel(725, left, cy + 90, "menuPlayChapter", &MainMenu::openPlayChapter);
    extras_ = makeLabel(1366, right, cy - 10, "menuExtras", &MainMenu::openExtras);
    achievements_ = makeLabel(20101, right, cy + 45, "menuAchievements", &MainMenu::openAchievements);
    // Built by hand rather than with makeLabel, because openOptions needs the touch event and
    // makeLabel's actions take no argument.
    options_.textId = 237;
    options_.text = util::newGameText(group_.get(), conversation::getStory(237), 16, 200, 30, engine::TextAlign::Center,
                                      right, cy + 90, util::kGold);
    options_.text->name = "menuOptions";
    options_.parts = util::buttonBg(options_.text, [this](const engine::TouchEvent& e) {
        if (!leaving_) openOptions(e);
    });
    if (options_.parts.bg) options_.parts.bg->name = "menuOptionsFrame";
    options_.text->y += util::getOsShiftText();

    consoleIcon_ = engine::newImage(group_.get(), "img/alert.png", 0, 30);
    consoleIcon_->name = "menuConsoleIcon";
    consoleIcon_->setFillColor(1, 0.3, 0.15);
    // Almost invisible until the third quick tap on the title puts it under the finger.
    consoleIcon_->alpha = 0.01;

    // The sequel link waits for the reveal before it gets its frame.
    sequel_ = util::newGameText(group_.get(), kSequelName, 16, 200, 30, engine::TextAlign::Center, cx,
                                playChapter_.text->y - util::getOsShiftText() + 40, kRed);
    sequel_->name = "menuSequel";
    sequel_->alpha = 0;

    walkthrough_.textId = 1800;
    walkthrough_.text = util::newGameText(group_.get(), conversation::getStory(1800), 16, 300, 30,
                                          engine::TextAlign::Center, cx, 30, kWalkthrough);
    walkthrough_.text->name = "menuWalkthrough";
    walkthrough_.parts = util::buttonBg(walkthrough_.text, [this](const engine::TouchEvent&) {
        if (leaving_) return;
        okClick();
        openPage(game::config::walkthroughUrl());
    });
    if (walkthrough_.parts.bg) walkthrough_.parts.bg->name = "menuWalkthroughFrame";
    walkthrough_.text->y += util::getOsShiftText();
}

void MainMenu::buildHeartAndShare() {
    const double cw = engine::contentWidth();
    heartGroup_ = engine::newGroup(group_.get());
    heartGroup_->name = "menuHeartGroup";
    heartGroup_->alpha = 0;
    const double hx = cw / 4 - 86, hy = 30;
    auto slot = pictureSlot(heartGroup_.get(), 32, hx, hy);
    // The slot's empty text gives buttonBg something to frame; the heart is then laid over it at
    // the same point.
    auto parts = util::buttonBg(slot, [this](const engine::TouchEvent&) {
        if (!leaving_) openSupporters();
    });
    if (parts.bg) parts.bg->name = "menuHeartFrame";
    auto sheet = engine::loadSheet("img/love.png");
    // Ten steps in 600 ms make 60 ms each. Frame 3 fills four of them, so the heart rests there
    // for 240 ms.
    engine::Sequence on{"on", {1, 2, 2, 3, 3, 3, 3, 2, 2, 1}, 1, 1, 600, 0, engine::LoopDirection::Forward};
    heart_ = engine::newSprite(heartGroup_.get(), sheet, {on});
    heart_->name = "menuHeart";
    heart_->x = hx;
    heart_->y = hy;
    heart_->play();

    share_ = engine::newImage(group_.get(), "img/tastoShare.png", 0, 30);
    share_->name = "menuShare";
    share_->x = 3 * cw / 4 + 118 - share_->width();
    share_->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b);
    // On iOS the picture is hidden and gets no slot, so there is nothing to tap.
    if (util::isIos()) {
        share_->isVisible = false;
        return;
    }
    // The slot takes the picture's width before the picture is scaled to 0.8, which leaves a
    // margin inside the frame.
    auto shareSlot = pictureSlot(group_.get(), share_->width(), share_->x, share_->y);
    auto shareParts = util::buttonBg(shareSlot, [this](const engine::TouchEvent&) {
        if (!leaving_) shareGame();
    });
    if (shareParts.bg) shareParts.bg->name = "menuShareFrame";
    // The slot and its frame were added after the picture and would cover it.
    share_->toFront();
    share_->xScale = share_->yScale = 0.8;
}

// Parks a figure off the canvas and lets it rise at the bottom edge after kPeekMs. The steps are
// chained by callbacks that hold it weakly, so one that runs after the menu is gone finds nothing
// and stops.
void MainMenu::buildPeek() {
    auto sheet = engine::loadSheet("img/anacletoStupid.png");
    engine::Sequence stay{"stay", {1, 2}, 1, 1, 2000, 0, engine::LoopDirection::Forward};
    engine::Sequence die{"die", {3, 4, 5, 6}, 1, 1, 200, 1, engine::LoopDirection::Forward};
    peek_ = engine::newSprite(group_.get(), sheet, {stay, die});
    peek_->name = "menuPeek";
    peek_->x = -200;
    peek_->y = -100;
    peek_->setSequence("stay");
    peek_->play();
    std::weak_ptr<engine::SpriteObject> weak = peek_;
    peekTimer_ = util::makeTimer(kPeekMs, [weak] {
        auto p = weak.lock();
        if (!p || p->isRemoved()) return;
        p->toFront();
        p->x = engine::centerX();
        // It starts 100 below the bottom edge and the relative move of -100 brings its centre onto
        // the edge. A tap sends it 150 down, to 150 below the edge.
        p->y = engine::contentHeight() + 100;
        engine::TweenOptions up;
        up.delta = true;
        up.onComplete = [weak] {
            auto p = weak.lock();
            if (!p || p->isRemoved()) return;
            // Added when the rise is over, so the figure cannot be hit on its way up.
            p->addTapListener([weak](const engine::TapEvent&) {
                auto p = weak.lock();
                if (!p) return true;
                p->setSequence("die");
                p->play();
                p->clearTapListeners();  // knocked down once; later taps do nothing
                engine::TweenOptions down;
                down.delta = true;
                engine::transitions().to(p, {{"y", 150}}, down);
                effect("punch");
                return true;
            });
        };
        engine::transitions().to(p, {{"y", -100}}, up);
    });
}

void MainMenu::buildSpecks() {
    auto& eng = engine::eng();
    const int cw = engine::contentWidth(), ch = engine::contentHeight();
    auto specks = engine::newGroup(group_.get());
    specks->name = "menuSpecks";
    // The bands overlap, so the specks thicken near the edges: at the top, y from -10 to 15 is
    // filled by both bands, from 16 to 20 by the first alone.
    const int bands[4][2] = {{-10, 20}, {-10, 15}, {ch - 20, ch + 10}, {ch - 15, ch + 10}};
    for (const auto& band : bands) {
        for (int i = 0; i < kSpecksPerBand; ++i) {
            auto r = engine::newRect(specks.get(), eng.randomInt(-60, cw + 60), eng.randomInt(band[0], band[1]),
                                     eng.randomInt(1, 3), eng.randomInt(1, 3));
            r->setFillColor(0.5, 0.1, 0.05, 1);
            r->alpha = eng.randomInt(1, 10) / 10.0;
        }
    }
}

// Gives the sequel link its frame and fades it in together with the heart. The frame could not be
// made earlier without showing, as its parts start opaque and are set to alpha 0 here.
void MainMenu::reveal() {
    // The timer has fired, so destroy must not find a handle to cancel.
    revealTimer_ = nullptr;
    if (isDestroyed()) return;
    sequelParts_ = util::buttonBg(sequel_, [this](const engine::TouchEvent&) {
        if (leaving_) return;
        openPage(util::isIos() ? game::config::sequelStoreUrlIos() : game::config::sequelStoreUrl());
    });
    if (sequelParts_.bg) sequelParts_.bg->name = "menuSequelFrame";
    sequel_->y += util::getOsShiftText();
    sequel_->toFront();
    if (!util::isIos()) {
        sequel_->setFont(sequel_->options().font, 14);
        sequel_->setText(sequel_->text() + " (ads)");
    }
    engine::TweenOptions fade;
    // The heart's group carries its frame along, whereas the sequel's frame parts are separate
    // objects and have to be listed one by one. A part that was not made is skipped.
    std::vector<engine::DisplayObjectPtr> shown = {sequel_, heartGroup_};
    for (auto part : {std::static_pointer_cast<engine::DisplayObject>(sequelParts_.bg),
                      std::static_pointer_cast<engine::DisplayObject>(sequelParts_.leftBar),
                      std::static_pointer_cast<engine::DisplayObject>(sequelParts_.rightBar)}) {
        if (!part) continue;
        part->alpha = 0;
        shown.push_back(part);
    }
    for (auto& o : shown) engine::transitions().to(o, {{"alpha", 1}}, fade);
}

// ---- Scene events -----------------------------------------------------------------------------------

void MainMenu::create(const engine::SceneEvent& e) {
    hasSavedGame_ = util::loadGame();
    // Continue needs a resume scene that is a room or a title card; any other name in the file
    // (the menu, the popup, a scene this build lacks) is refused with one console line and
    // Continue acts as without a saved game. New game still asks before the file is replaced.
    canContinue_ = hasSavedGame_ && util::getLastScene().has_value();
    if (hasSavedGame_ && !canContinue_ && !util::gameData.contains("lastScene"))
        engine::log("Menu: the saved game names no scene to resume");
    if (!canContinue_) {
        continue_.text->setFillColor(kDarkGrey.r, kDarkGrey.g, kDarkGrey.b);
        // The frame takes no more touches, and continueGame tests canContinue_ as well.
        if (continue_.parts.bg) continue_.parts.bg->disabled = true;
    }
    util::nowOnMenu(true);
    util::reproducTheme();
    util::makeDustyAir(background_);
    // Looks the menu up when it runs, since this hook is global and a newer menu may have taken
    // over by then.
    extra::onHidden = [] {
        if (auto* m = currentMenu()) m->refreshMenuTexts();
    };
    refreshMenuTexts();
    const auto& data = e.data();
    auto it = data.find("goToExtra");
    // Another scene can ask for the extras to open at once. A value that is missing or not a
    // boolean counts as no.
    if (it != data.end() && it->is_boolean() && it->get<bool>()) openExtras();
}

void MainMenu::show(const engine::SceneEvent& e) {
    if (e.phase == engine::SceneEvent::Phase::Will) immersive();
}

// Cancels what belongs to this build in any case, but touches the shared switches only while this
// is still the live menu. The group goes last, after the timers and tweens that work on its
// objects.
void MainMenu::destroy(const engine::SceneEvent&) {
    auto& eng = engine::eng();
    if (systemListener_) eng.removeSystemListener(systemListener_);
    systemListener_ = 0;
    if (peekTimer_) eng.timers().cancel(peekTimer_);
    if (peek_) eng.transitions().cancel(peek_.get());
    if (revealTimer_) eng.timers().cancel(revealTimer_);
    if (drip_) eng.transitions().cancel(drip_);
    if (liveMenu == this) {
        liveMenu = nullptr;
        // Cleared before extra::hide below, which would otherwise run it and relabel a menu that
        // is going.
        extra::onHidden = nullptr;
        util::stopBlinkingObj();
        util::stopDustyAir();
        util::nowOnMenu(false);
        // Panels that are still open go with the menu, silently; no back hook of theirs stays.
        newGameConfirmation::hide();
        playChapter::hide();
        extra::hide();
        achievementsList::hide();
        supportersClub::hide();
        secretMenu::discard();
        game::actionOnBack = nullptr;
    }
    removeGroup(group_);
}

// Fetches the labels' texts again, as they may have changed while a panel was open.
void MainMenu::refreshMenuTexts() {
    for (Label* l : {&continue_, &newGame_, &playChapter_, &extras_, &achievements_, &options_, &walkthrough_})
        if (l->text) l->text->setText(conversation::getStory(l->textId));
    // The " (ads)" of the reveal goes; the font size stays.
    if (sequel_) sequel_->setText(kSequelName);
}

// ---- Leaving ------------------------------------------------------------------------------------------

bool MainMenu::canGo(const std::string& target, const std::string& why) {
    if (engine::scenes().isRegistered(target)) return true;
    engine::log("Menu: " + why + " \"" + target + "\" is not a scene of this build; staying on the menu");
    return false;
}

// Leaves for target, or returns false with the menu still usable, as leaving_ is set after the
// checks. removeScene can end this object, so no member is used after it, and target must not
// refer to one: the callers pass locals.
bool MainMenu::leaveFor(const std::string& target) {
    if (leaving_) return false;
    if (!canGo(target, "the scene")) return false;
    leaving_ = true;
    engine::scenes().removeScene("menu");
    engine::scenes().gotoScene(target);
    return true;
}

// Reads the file again at the tap, so the target comes from its present state and not from what
// create saw.
void MainMenu::continueGame() {
    if (!canContinue_) {
        effect("chatEnd");
        return;
    }
    okClick();
    util::loadGame();
    const auto target = util::getLastScene();
    if (!target) return;  // the file changed under the menu: the console has said why
    const nlohmann::json walking = util::getVar("walkingFileName");
    // The walking sound is part of the saved game and is put back before the scene starts.
    if (walking.is_string()) util::setWalkingSound(walking.get<std::string>());
    leaveFor(*target);
}

// Asks for the difficulty in a popup and runs callback on confirmation. The back hook replaces the
// one of the panel beneath and closes both: the chapter selection, or the new-game question if
// there was a saved game. Without either, the popup alone is closed.
void MainMenu::askDifficulty(std::function<void()> callback, bool fromChapterSelection) {
    const bool hadSave = hasSavedGame_;
    game::actionOnBack = [fromChapterSelection, hadSave] {
        cancelClick();
        engine::scenes().hideOverlay();
        if (fromChapterSelection)
            playChapter::hide();
        else if (hadSave)
            newGameConfirmation::hide();
    };
    okClick();
    popup::popupParams p;
    p.w = engine::contentWidth() - 20;
    p.h = 200;
    p.title = conversation::getStory(1700);
    p.descr = conversation::getStory(1701);
    p.okdescr = conversation::getStory(306);
    p.callback = std::move(callback);
    p.diffMode = true;
    popup::show(std::move(p));
}

void MainMenu::startNewGame() {
    auto start = [this] { startFresh(); };
    if (!hasSavedGame_) {
        askDifficulty(start, false);
        return;
    }
    // One function serves as the cancel button and the back hook, so both ways out do the same.
    auto close = [] {
        game::actionOnBack = nullptr;
        cancelClick();
        newGameConfirmation::hide();
    };
    game::actionOnBack = close;
    okClick();
    newGameConfirmation::show([this, start] { askDifficulty(start, false); }, close);
}

void MainMenu::startFresh() {
    game::actionOnBack = nullptr;
    newGameConfirmation::hide();
    // Tested before anything is reset, so that a refusal leaves the pockets and the saved game as
    // they were.
    if (!canGo("cap1", "the first chapter")) return;
    // A new game always starts with empty pockets, also when no readable saved game was there.
    inventario::renewInventario();
    util::newGame();
    leaveFor("cap1");
}

void MainMenu::openPlayChapter() {
    auto close = [] {
        game::actionOnBack = nullptr;
        cancelClick();
        playChapter::hide();
    };
    game::actionOnBack = close;
    okClick();
    playChapter::show(
        [this](const std::string& code) {
            // Kept in the menu until the difficulty is confirmed, which happens in a later
            // callback.
            chosenChapter_ = code;
            askDifficulty([this] { startChapter(); }, true);
        },
        close);
}

void MainMenu::startChapter() {
    game::actionOnBack = nullptr;
    playChapter::hide();
    // A copy, because the panel and then the menu itself go before the name is last used.
    const std::string code = chosenChapter_;
    if (!canGo(code, "the chapter")) return;
    inventario::renewInventario();
    util::newGame();
    // Comes after newGame, so that the fresh game resumes at the chosen chapter.
    util::setLastScene(code);
    leaveFor(code);
}

void MainMenu::openExtras() {
    auto close = [] {
        game::actionOnBack = nullptr;
        cancelClick();
        extra::hide();
    };
    game::actionOnBack = close;
    okClick();
    extra::show([this] { playExtra(); }, close);
}

// Starts the chosen episode. The code is read before the panel is hidden, since hiding clears it;
// with none chosen the panel just closes.
void MainMenu::playExtra() {
    game::actionOnBack = nullptr;
    okClick();
    const std::string code = extra::selectedChapter.value_or("");
    extra::hide();
    if (code.empty()) return;
    // Has to be set before loadGame, which then reads the episode record. If the episode cannot be
    // entered, both steps are undone in the same order, so the menu is back on the ordinary game.
    util::isOnExtra = true;
    util::loadGame();  // the episode record; an empty one when there is no file
    // Resumes where the episode was left, or starts at its first scene, whose name is the code
    // itself.
    const std::string target = util::getLastSceneExtra(code).value_or(code);
    if (!canGo(target, "the episode")) {
        util::isOnExtra = false;
        util::loadGame();
        return;
    }
    util::setTheme("");
    leaveFor(target);
}

void MainMenu::openAchievements() {
    auto close = [] {
        game::actionOnBack = nullptr;
        cancelClick();
        achievementsList::hide();
    };
    game::actionOnBack = close;
    okClick();
    achievementsList::show(close);
}

void MainMenu::openSupporters() {
    auto close = [] {
        game::actionOnBack = nullptr;
        cancelClick();
        supportersClub::hide();
    };
    game::actionOnBack = close;
    okClick();
    supportersClub::show(close);
}

void MainMenu::openOptions(const engine::TouchEvent& e) {
    game::actionOnBack = [] { soundOptions::hide(); };
    soundOptions::show(e, [] {
        game::actionOnBack = nullptr;
        // The texts are fetched again after the options close, through currentMenu because the
        // menu may have changed.
        if (auto* m = currentMenu()) m->refreshMenuTexts();
    });
}

void MainMenu::shareGame() {
    okClick();
    // A second tap that arrives while the share sheet is still open is dropped.
    if (shareBusy_) return;
    shareBusy_ = true;
    auto& platform = engine::eng().platform();
    if (platform.canShare()) {
        platform.share(std::string(game::config::kAppName) + "\n\n", engine::eng().resourcePath("img/banner.png"),
                       game::config::storeUrl());
        shareBusy_ = false;  // the sheet has reported back
        return;
    }
    // Where the platform cannot share, a popup says so in place of the sheet.
    popup::popupParams p;
    p.w = engine::contentWidth() - 20;
    p.h = 200;
    p.title = conversation::getStory(315);
    p.descr = conversation::getStory(300);
    p.okdescr = conversation::getStory(306);
    popup::show(std::move(p));
    shareBusy_ = false;
}

// ---- The console gesture ------------------------------------------------------------------------------

void MainMenu::countTitleTap(const engine::TapEvent& e) {
    auto count = tapCount_;
    ++*count;
    // The count belongs to this build: a timer firing after the menu went only touches it.
    util::makeTimer(kTapWindowMs, [count] {
        if (*count < 3) *count = 0;
    });
    if (*count != 3) return;
    consoleIcon_->x = e.x;
    consoleIcon_->y = e.y;
    consoleIcon_->alpha = 1;
    consoleIcon_->addTapListener([this](const engine::TapEvent&) {
        openConsole();
        return false;  // the tap goes on to the title beneath
    });
}

// The icon hears a tap before the title counts it. The first tap on the icon finds 3 and is
// refused, then the title makes it 4; the next one opens the console.
void MainMenu::openConsole() {
    if (*tapCount_ <= 3 || secretMenu::isShowing() || leaving_) return;
    game::actionOnBack = [] { secretMenu::hide(); };
    secretMenu::show();
    okClick();
}

}  // namespace menus

// Registers the class under the name that currentMenu looks up and leaveFor removes.
BRINDLEMOOR_SCENE("menu", menus::MainMenu);
