/*
 * Shows a small console over the menu and applies the codes typed into it to the stored game. show
 * builds the panel, with a text field placed off the canvas and an echo text in the gold box that
 * repeats what is typed. tryCode takes the field's text to apply, which compares it with the known
 * codes and changes the save, the inventory or the unlocked chapters. The result goes into
 * codeAccepted, which hide reads to choose its click, so it must be set before hide runs. hide and
 * discard share the teardown.
 */
#include "menus/secret_menu.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "menus/panel_kit.h"
#include "play/inventario.h"
#include "shell/lifetime.h"
#include "shell/startup.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "text/conversation.h"

namespace secretMenu {

namespace {

struct State {
    engine::GroupPtr group;
    std::shared_ptr<engine::TextField> field;
    std::shared_ptr<engine::TextObject> echo;
    // These two are globals outside State, so destroying the State would not clear them.
    void release() {
        codeAccepted.reset();
        tastoClose = nullptr;
    }
};
State& st() { return game::untilReset<State>(); }

// The non-empty runs of characters between "=" signs.
std::vector<std::string> splitPieces(const std::string& rest) {
    // Empty pieces are dropped, so "lamp==2" and "=lamp=2=" both give "lamp" and "2", while
    // "lamp=2=3" gives three pieces.
    std::vector<std::string> out;
    std::string cur;
    for (char c : rest) {
        if (c == '=') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece has no "=" after it and is still waiting in cur when the loop ends.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Tests the data in memory and reads no file; a gameData that is not a JSON object counts as no
// game.
bool savedGameLoaded() { return util::gameData.is_object(); }

bool isConsoleScene(const std::string& name) {
    for (const auto& s : consoleScenes())
        if (s == name) return true;
    return false;
}

// Runs the first code that matches text; false when none matches or its condition fails.
bool apply(const std::string& text) {
    if (text == "RIDEPEDAL") {
        if (!savedGameLoaded()) return false;
        util::setLastScene("cap4_bikeRunIntro");
        return true;
    }
    if (util::startsWith(text, "SETKEY=")) {
        // 7 is the length of "SETKEY=", so what is left starts with the key.
        const auto pieces = splitPieces(text.substr(7));
        // The piece count is checked first, so a malformed code is refused without loading
        // anything. Loading before setVar makes the change apply to the stored game, which
        // saveGame then writes back.
        if (pieces.size() != 2 || !util::loadGame()) return false;
        // Both pieces are strings: "SETKEY=lamp=2" passes the text "2", not a number.
        util::setVar(pieces[0], pieces[1]);
        util::saveGame();
        return true;
    }
    if (text == "WAVEDRIFT") {
        if (!savedGameLoaded()) return false;
        util::setLastScene("cap4_lagoGiocoContadino");
        return true;
    }
    // The codes without arguments are compared whole, so this one is not caught by the shorter
    // WAVEDRIFT above.
    if (text == "WAVEDRIFT2") {
        if (!savedGameLoaded()) return false;
        util::setLastScene("cap4_lagoMotoscafo");
        return true;
    }
    if (text == "FREEALLROOM") {
        for (const char* code : {"cap1", "cap2", "cap3", "cap4", "cap5", "cap6"}) util::unlockedChapter(code);
        return true;
    }
    if (util::startsWith(text, "JUMPSCENE=")) {
        // 10 is the length of "JUMPSCENE="; the rest must equal a listed scene exactly.
        const std::string scene = text.substr(10);
        // Refusing here, before the inventory and the game are renewed, lets a mistyped scene
        // leave the current save as it was.
        if (!isConsoleScene(scene)) return false;
        // A fresh game starts with empty pockets, like a new game from the menu.
        inventario::renewInventario();
        util::newGame();
        // Comes after newGame so that the scene is set on the fresh game and not on the one it
        // replaces.
        util::setLastScene(scene);
        return true;
    }
    return false;
}

}  // namespace

// The list is the whole check on a jump target, so a scene missing from it cannot be reached by
// the code. The six fineCap entries stand together at the end, after the scenes of cap6.
const std::vector<std::string>& consoleScenes() {
    static const std::vector<std::string> scenes = {
    "cap1", "cap1_bagno", "cap1_balcone", "cap1_timmyRun", "cap1_basement", "cap1_hole", "cap1_intro",
    "cap1_soggiornoVilla", "cap1_stanzaRagni", "cap1_timmy", "cap1_tommy", "cap1_tony", "cap1_topRoom", "cap2",
    "cap2_anacletoForrest", "cap2_ingressoLabirinto", "cap2_labirinto", "cap2_villaAnacleto",
    "cap2_villaCorridoioEst", "cap2_villaDeposito", "cap2_villaGiardino", "cap2_villaStanza1",
    "cap2_villaStanza2", "cap2_villaVetrata", "cap3", "cap3_bar", "cap3_campaneOff", "cap3_istitutoAgataDie",
    "cap3_istitutoCasa", "cap3_istitutoChiaveAgnese", "cap3_istitutoCorridoio", "cap3_istitutoCripta",
    "cap3_istitutoCriptaInside", "cap3_istitutoGiardino", "cap3_istitutoHills", "cap3_istitutoCimitero",
    "cap3_istitutoIngresso", "cap3_istitutoIngressoStealth", "cap3_istitutoLibreria", "cap3_istitutoLibreria2",
    "cap3_istitutoLibreria3", "cap3_istitutoLoop", "cap3_istitutoParco", "cap3_istitutoPozzo",
    "cap3_istitutoStanzaAgnese", "cap3_istitutoStealth", "cap3_istitutoUfficioAgnese", "cap4",
    "cap4_bikeRunGame", "cap4_bikeRunIntro", "cap4_lagoAutogrill", "cap4_lagoBarcaEliseo",
    "cap4_lagoBarcaEliseoInterno", "cap4_lagoBenzinaio", "cap4_lagoBenzinaioRetro", "cap4_lagoAltalena",
    "cap4_lagoBinari", "cap4_lagoBosco", "cap4_lagoCasaIrma", "cap4_lagoCase", "cap4_lagoCase2",
    "cap4_lagoEliseo", "cap4_lagoFineMolo", "cap4_lagoGiocoContadino", "cap4_lagoMolo", "cap4_lagoMotoscafo",
    "cap4_lagoPanoramica", "cap4_lagoParcogiochi", "cap4_lagoTunnel", "cap5", "cap5_ospizioCentrale",
    "cap5_ospizioCorridoio", "cap5_ospizioCorridoio2", "cap5_ospizioCorridoio3", "cap5_ospizioCorridoio4",
    "cap5_ospizioCucina", "cap5_ospizioGiardinoInterno", "cap5_ospizioIngresso", "cap5_ospizioIngresso2",
    "cap5_ospizioLavanderia", "cap5_ospizioNonni", "cap5_ospizioNonniNostalgia", "cap5_ospizioNonnoFigo",
    "cap5_ospizioReception", "cap5_ospizioReception2", "cap5_ospizioRegistro", "cap5_ospizioReinaDead",
    "cap5_ospizioRetro", "cap5_ospizioSpogliatoio", "cap5_ospizioSpogliatoioBagno",
    "cap5_ospizioViaCommerciale", "cap5_tanaTimmy", "cap6", "cap6_capanna", "cap6_entrataVilla",
    "cap6_garageVilla", "cap6_ingressoVilla", "cap6_retroVilla", "cap6_stradaBarbone", "cap6_stradaTonya",
    "cap6_stradaTonya2", "cap6_villaAtrio", "cap6_villaStanzaStatue", "cap6_villaStanzaBussola",
    "cap6_villaStanzaGemelli", "cap6_villaInterno", "cap6_villaStanzaCarillon", "cap6_villaStanzaPiano",
    "cap6_villaStanzaTorture", "cap6_incidenteAuto", "cap6_boscoLimo", "cap6_boscoLimoBack",
    "cap6_boscoLagoGhiacciato", "cap6_boscoLoop", "cap6_boscoFune", "cap6_boscoTramortito", "cap6_cappella",
    "cap6_fight", "cap6_fightRound1", "cap6_annibaleDead", "cap6_dirupo", "cap6_villaStanzaTortureFinale",
    "fineCap1", "fineCap2", "fineCap3", "fineCap4", "fineCap5", "fineCap6",
    };
    return scenes;
}

std::string statsText(double playedMs, int gameOvers) {
    // NaN, infinite, zero and negative times count as 0; converting a NaN or an infinity to an
    // integer below would be undefined.
    const double secs = std::isfinite(playedMs) && playedMs > 0 ? playedMs / 1000 : 0;
    const long long s = static_cast<long long>(std::floor(secs));
    // Fields are not padded with zeros: 3725000 ms is 3725 s, which gives 1, 2 and 5 and reads
    // "1:2:5".
    const long long hours = s / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    return conversation::getStory(1633) + " " + std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
           std::to_string(seconds) + "\n" + conversation::getStory(1634) + " " + std::to_string(gameOvers);
}

void show() {
    auto& s = st();
    // Opening the console while it is shown drops the old field, echo and group first, so there is
    // one panel at a time.
    if (s.group) {
        s.field = nullptr;
        s.echo = nullptr;
        menus::removeGroup(s.group);
    }
    const double cw = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    s.group = engine::newGroup(menus::panelParent());
    s.group->name = "secretMenu";
    engine::Group* g = s.group.get();

    util::newShade(g, [] { engine::TextField::clearFocus(); })->name = "secretShade";
    auto panel = util::newPanelImage(g, cw - 20, 250);
    panel->name = "secretPanel";
    const double pw = panel->width();
    // On content narrower than 600 units the heading sits 5 units higher: 60 above the centre in
    // place of 55.
    const double headY = cy - 55 - (cw < 600 ? 5 : 0);
    util::newGameText(g, "- " + conversation::getStory(1632) + " -", 14, pw - 40, 60, engine::TextAlign::Center, cx,
                      headY, menus::kLightGrey)
        ->name = "secretHeading";

    // These zeros are what the statistics show when no saved game can be loaded.
    double played = 0;
    int gameOvers = 0;
    if (util::loadGame()) {
        // Despite its name, the variable is handed to statsText as milliseconds. A value that is
        // not a number, such as text, leaves the time at 0.
        const nlohmann::json ms = util::getVar("playedForSec");
        if (ms.is_number()) played = ms.get<double>();
        gameOvers = util::getGameOverCount();
    }
    auto stats = util::newGameText(g, statsText(played, gameOvers), 12, 300, 40, engine::TextAlign::Center, cx, cy - 20,
                                   {1, 1, 1, 1});
    stats->name = "stats";

    tastoClose = menus::button(g, conversation::getStory(780), "r", 0, cy + 85, [] { hide(); }, "tastoClose").label;

    const double shift = util::getOsShiftText();
    // The prompt hangs 40 below the statistics and the box 20 below the prompt, so with stats at y
    // 140 they land at 180 and 200.
    auto prompt = util::newGameText(g, conversation::getStory(1635), 12, pw - 100, 30, engine::TextAlign::Left, cx,
                                    stats->y + 40, {1, 1, 1, 1});
    prompt->name = "secretPrompt";

    const double inputW = cw - 100;
    auto input = engine::newRect(g, cx, prompt->y + 20, inputW, 20);
    input->name = "secretInput";
    input->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b, 0.8);
    input->setStrokeColor(util::kGold.r, util::kGold.g, util::kGold.b);
    input->strokeWidth = 2;
    s.echo = util::newGameText(g, "", 12, inputW - 20, 20, engine::TextAlign::Left, cx, input->y, {0, 0, 0, 0.8});
    s.echo->name = "secretEcho";

    engine::TextFieldOptions fo;
    // The field is kept out of sight and serves for keyboard input; the player sees its text
    // through the echo in the gold box.
    fo.x = -100;
    fo.y = -100;
    fo.width = inputW;
    fo.height = 20;
    fo.font = util::getfont();
    fo.maxLength = kMaxCodeLength;
    // Weak pointers in the listener and in focus keep neither object alive after discard has let
    // go of it.
    std::weak_ptr<engine::TextObject> weakEcho = s.echo;
    fo.listener = [weakEcho](const engine::TextFieldEvent& e) {
        if (auto echo = weakEcho.lock()) echo->setText(e.text);
    };
    s.field = engine::TextField::create(g, fo);
    s.field->name = "secretField";
    s.field->setMirror(s.echo);
    std::weak_ptr<engine::TextField> weakField = s.field;
    auto focus = [weakField] {
        if (auto f = weakField.lock()) f->setKeyboardFocus(true);
    };
    input->addTapListener([focus](const engine::TapEvent&) {
        focus();
        return true;
    });
    input->addTouchListener([](const engine::TouchEvent&) { return true; });

    menus::button(g, conversation::getStory(1449), "l", 0, cy + 85, [] { tryCode(); }, "secretTry");
    // The text shift is added last because the box took its y from the prompt and the echo from
    // the box; added earlier, it would move the box too.
    prompt->y += shift;
    s.echo->y += shift;
}

bool hide() {
    // An unset result counts as not accepted, so closing before the first try plays the cancel
    // click.
    if (codeAccepted.value_or(false))
        menus::okClick();
    else
        menus::cancelClick();
    discard();
    game::actionOnBack = nullptr;
    return true;
}

void discard() {
    auto& s = st();
    // The keyboard is given up while the field still exists, before the pointers and the group are
    // dropped.
    if (s.field) s.field->setKeyboardFocus(false);
    s.field = nullptr;
    s.echo = nullptr;
    tastoClose = nullptr;
    menus::removeGroup(s.group);
}

bool isShowing() { return st().group != nullptr; }

void tryCode() {
    auto& s = st();
    // Cleared before the check, so that a refused code does not leave the result of an earlier
    // accepted one.
    codeAccepted = false;
    // Without a field the text is empty, which matches no code and ends in the cancel click.
    const std::string text = s.field ? s.field->text() : std::string();
    if (apply(text)) {
        codeAccepted = true;
        // hide removes the panel that holds the Try button, so nothing of the panel is used after
        // it.
        hide();
        return;
    }
    menus::cancelClick();
}

}  // namespace secretMenu
