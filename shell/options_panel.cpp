// The options panel: volume, language and the bells switch, credits, privacy link, version.
#include "shell/options_panel.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json_util.h"
#include "engine/platform.h"
#include "shell/config.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace soundOptions {

namespace {

// One row of the chooser. The pointers refer to string literals, so a row owns nothing. The code
// is what rowOf matches against the saved language and what onLangArrow passes to loadLang, so
// changing one makes an older settings file miss its row.
struct Language {
    const char* code;
    const char* name;
    const char* credit;  // the translators and revisers, supplied with the translations
};

// Cycle order of the language chooser.
const Language kLanguages[] = {
    {"ARA", "العربية", "Brindlemoor translation team\nRevised by our playtesters"},
    {"CZE", "Čeština", "Brindlemoor translation team"},
    {"DEU", "Deutsch", "Brindlemoor translation team"},
    {"ENG", "English", "Brindlemoor writing team\nProofread by our playtesters"},
    {"ESP", "Español", "Brindlemoor translation team"},
    {"FRA", "Français", "Brindlemoor translation team\nRevised by our playtesters"},
    {"IND", "B. Indonesia", "Brindlemoor translation team"},
    {"IT", "Italiano", "Brindlemoor translation team"},
    {"HIN", "Hindi", "Brindlemoor translation team"},
    {"HUN", "Magyar", "Brindlemoor translation team\nRevised by our playtesters"},
    {"POL", "Polski", "Brindlemoor translation team\nRevised by our playtesters"},
    {"POR", "Português", "Brindlemoor translation team"},
    {"RUS", "Русский", "Brindlemoor translation team"},
    {"UKR", "Yкраї́нська", "Brindlemoor translation team"},
    {"TGL", "Tagalog", "Brindlemoor translation team"},
    {"TUR", "Türkçe", "Brindlemoor translation team"},
    {"GRE", "ελληνικά", "Brindlemoor translation team"},
    {"ZHO", "中文（繁體）", "Brindlemoor translation team"},
    {"VIE", "Tiếng Việt", "Brindlemoor translation team"},
    {"KOR", "한국어", "Brindlemoor translation team"},
    {"AZE", "Azərbaycanca", "Brindlemoor translation team"},
};
// Derived from the table, so a row added to it joins the cycle and the search of rowOf without
// another change.
constexpr int kLanguageCount = static_cast<int>(sizeof kLanguages / sizeof kLanguages[0]);

// The parts of one selector that later code rewrites: the handlers set value, relabel sets label,
// and build greys all four when the bells are not live.
struct Chooser {
    std::shared_ptr<engine::TextObject> label, value;
    std::shared_ptr<engine::ImageObject> left, right;
};

// The panel's state, kept between openings. The group is what puts the panel on the stage, so
// removing it takes the whole panel away; the other pointers only give access to its parts. hiding
// is true only while hide() is running its close steps.
struct PanelState {
    bool shown = false;
    bool hiding = false;
    std::function<void()> onHidden;
    int langIndex = 0;
    engine::GroupPtr group;
    std::shared_ptr<engine::RectObject> shade;
    std::shared_ptr<engine::TextObject> title, closeLabel, credits;
    Chooser volume, lang, bells;
    bool bellsLive = false;
    void release() {
        if (group) group->removeSelf();
    }
};
PanelState& st() { return game::untilReset<PanelState>(); }

// A centred text in the game font.
std::shared_ptr<engine::TextObject> text(engine::Group* g, const std::string& s, double size, double boxW, double boxH,
                                         double x, double y) {
    return util::newGameText(g, s, size, boxW, boxH, engine::TextAlign::Center, x, y);
}

void spit() { util::playSoundEffect("spit", 0); }

// Compares codes exactly and gives -1 for an unknown one. Callers must test for that before using
// the result as an index into kLanguages.
int rowOf(const std::string& code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == kLanguages[i].code) return i;
    return -1;
}

// Tests the type before reading, because get<std::string>() throws on a json value of another
// kind. A missing or unusable entry gives a text that matches no row, which sends build to its
// fallbacks.
std::string settingsLang() {
    auto it = util::settingsTable.find("lang");
    return it != util::settingsTable.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int currentVolume() {
    // A missing or bad value is the default 10, which is also what the game plays at then.
    auto it = util::settingsTable.find("generalVolume");
    if (it == util::settingsTable.end()) return 10;
    // A value outside the range counts as bad and is not clamped: a stored 12 gives 10, and so
    // does a stored -3.
    return engine::json::intIn(*it, 0, 10).value_or(10);
}

// Both conditions must hold. The flag's type is tested first, since get<bool>() throws on a value
// that is not a boolean. build calls this once per opening and keeps the answer in bellsLive.
bool bellsLiveNow() {
    auto last = util::getLastScene();
    if (!last || *last != kBellsScene) return false;
    auto flag = util::getVar("showCampaneSettings");
    return flag.is_boolean() && flag.get<bool>();
}

// Writes every text that depends on the language. It needs the widgets already built, langIndex
// set to a valid row and the wanted language loaded, because getStory supplies the words; that is
// why onLangArrow calls it after loadLang and build calls it last.
void relabel() {
    auto& s = st();
    const Language& row = kLanguages[s.langIndex];
    s.title->setText("- " + conversation::getStory(237) + " -");
    s.volume.label->setText(conversation::getStory(238));
    s.lang.label->setText(conversation::getStory(239));
    s.bells.label->setText(conversation::getStory(240));
    s.lang.value->setText(row.name);
    s.closeLabel->setText(conversation::getStory(306));
    s.credits->setText(std::string("Credits: ") + row.credit);
}

void onVolumeArrow(int dir) {
    // Starts from the stored setting, not from the number on display. At 10 a step up gives
    // clamp(11) = 10, so the same volume is set again and the sound still plays.
    const int v = std::clamp(currentVolume() + dir, 0, 10);
    util::setGeneralVolume(v);
    st().volume.value->setText(std::to_string(v));
    spit();
}

void onLangArrow(int dir) {
    auto& s = st();
    // The remainder of a negative number is negative in C++, hence the added count. With 21 rows,
    // a step back from row 0 gives (-1 + 21) % 21 = 20, and a step forward from row 20 gives 21 %
    // 21 = 0.
    s.langIndex = ((s.langIndex + dir) % kLanguageCount + kLanguageCount) % kLanguageCount;
    // What is stored is the code loadLang returns, not the one asked for; the next opening looks
    // up that stored code.
    util::settingsTable["lang"] = conversation::loadLang(std::string(kLanguages[s.langIndex].code));
    util::saveSetting();
    relabel();
    spit();
}

void onBellsArrow(int dir) {
    auto& s = st();
    if (!s.bellsLive) {
        util::playSoundEffect("chatEnd", 0);
        return;
    }
    // The arrows set a state rather than toggle it: the one with a positive dir turns the bells
    // on, however often it is tapped, and the other turns them off.
    const bool on = dir > 0;
    util::setCampane(on);
    s.bells.value->setText(on ? "ON" : "OFF");
    spit();
}

// Builds one selector in the panel's group and wires both arrows to the same handler. onArrow is a
// plain function that finds the panel through st(), so the listeners hold no pointer to panel
// parts.
Chooser makeChooser(const engine::GroupPtr& group, const std::string& name, double x, double y, void (*onArrow)(int)) {
    util::Selettore sel = util::createSelettore(group);
    sel.group->name = name;
    sel.group->x = x;
    sel.group->y = y;
    Chooser c{sel.title, sel.value, sel.leftArrow, sel.rightArrow};
    c.label->name = name + "Label";
    c.value->name = name + "Value";
    c.left->name = name + "Left";
    c.right->name = name + "Right";
    for (const auto& arrow : {c.left, c.right}) {
        // Read once here and captured by value. An arrow without a "dir" entry gets 0, a step that
        // leaves the volume and the language row where they are.
        const int dir = arrow->data.value("dir", 0);
        arrow->addTapListener([onArrow, dir](const engine::TapEvent&) {
            onArrow(dir);
            return true;
        });
    }
    return c;
}

// Fills st() with a new set of widgets. The group comes first because everything else is added to
// it, and the choosers and credits must exist before the closing relabel().
void build() {
    auto& s = st();
    const double cw = engine::contentWidth(), ch = engine::contentHeight();
    const double cx = engine::centerX(), cy = engine::centerY();

    s.group = engine::newGroup(nullptr);
    s.group->name = "soundOptions";
    engine::Group* g = s.group.get();

    s.shade = util::newShade(g);
    s.shade->name = "optionsShade";
    util::newPanelImage(g, cw, ch)->name = "optionsPanel";
    const double top = cy - ch / 2, bottomEdge = cy + ch / 2;

    auto version = text(g, "V: " + engine::eng().device().appVersion(), 12, 0, 0, cx, top + 60);
    version->name = "optionsVersion";
    version->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b);

    s.title = text(g, "", 14, 200, 30, cx, top + 50);
    s.title->name = "optionsTitle";
    s.title->setFillColor(0.8, 0.8, 0.8);

    // Made with its real words, unlike the title, because buttonPos and buttonBg are given this
    // label before relabel runs. The x of 0 is a placeholder that buttonPos replaces.
    s.closeLabel = text(g, conversation::getStory(306), 16, 200, 30, 0, bottomEdge - 40);
    s.closeLabel->name = "optionsClose";
    s.closeLabel->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b);
    s.closeLabel->x = util::buttonPos(s.closeLabel.get(), "r");
    util::buttonBg(s.closeLabel, [](const engine::TouchEvent&) { hide(); });
    s.closeLabel->y += util::getOsShiftText();

    auto privacy = text(g, "Privacy policy", 12, 130, 30, cx, cy + 50);
    privacy->name = "privacyLink";
    auto privacyFrame = util::buttonBg(privacy, [](const engine::TouchEvent&) {
        util::playCommonSound(util::se_buttonOkHandle);
        if (engine::Engine::exists()) engine::eng().platform().openURL(game::config::privacyUrl());
    });
    if (privacyFrame.bg) {
        privacyFrame.bg->customColor = [](util::ButtonFrame& f) {
            f.setFillColor(util::kGold.r, util::kGold.g, util::kGold.b, 0.05);
        };
        privacyFrame.bg->restoreColor();
    }
    privacy->setFillColor(0.7, 0.6, 0.15);
    privacy->y += 3 + util::getOsShiftText();

    const double chooserY = cy - 60;
    s.volume = makeChooser(s.group, "volume", cx - 150, chooserY, onVolumeArrow);
    s.volume.value->setText(std::to_string(currentVolume()));

    s.lang = makeChooser(s.group, "lang", cx, chooserY, onLangArrow);
    s.credits = text(g, "", 10, 200, 40, cx, chooserY + 65);
    s.credits->name = "credits";
    s.credits->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b);

    s.bells = makeChooser(s.group, "bells", cx + 150, chooserY, onBellsArrow);
    s.bells.value->setText(util::isCampaneOn() ? "ON" : "OFF");
    // Fixed for this opening: onBellsArrow tests this copy. The value text above shows the stored
    // switch even when the chooser is greyed.
    s.bellsLive = bellsLiveNow();
    if (!s.bellsLive)
        for (engine::DisplayObject* o : {static_cast<engine::DisplayObject*>(s.bells.label.get()),
                                         static_cast<engine::DisplayObject*>(s.bells.value.get()),
                                         static_cast<engine::DisplayObject*>(s.bells.left.get()),
                                         static_cast<engine::DisplayObject*>(s.bells.right.get())})
            o->setFillColor(0.5, 0.5, 0.5);

    // The settings' code; a file without one (or with a code of no row) shows the language in use.
    int row = rowOf(settingsLang());
    if (row < 0) row = rowOf(conversation::currentLang());
    // "ENG" is in the table, so this last fallback always finds a row. Without it langIndex could
    // be -1 and relabel would read before the start of kLanguages.
    if (row < 0) row = rowOf("ENG");
    s.langIndex = row;
    relabel();
}

}  // namespace

void show(const engine::TouchEvent&, std::function<void()> onHidden) {
    if (!engine::Engine::exists()) return;
    auto& s = st();
    // Must happen before build, which overwrites s.group; otherwise the old panel would stay on
    // the stage with nothing here left to remove it.
    if (s.group) s.group->removeSelf();  // opened again while open: the old panel goes
    s.group.reset();
    s.shown = true;
    s.onHidden = std::move(onHidden);
    if (util::isOnMenu) util::playCommonSound(util::se_buttonOkHandle);
    build();
}

// Closes in a fixed order: the shade stops listening, the callback runs, then the group goes.
// During the callback the panel is therefore still on the stage and isVisibleNow() still returns
// true.
bool hide() {
    auto& s = st();
    // Lets onHidden call hide() itself: the inner call returns here instead of closing a second
    // time.
    if (s.hiding) return true;
    const bool wasShown = s.shown;
    if (wasShown) {
        s.hiding = true;
        if (s.shade) {
            s.shade->clearTouchListeners();
            s.shade->clearTapListeners();
        }
        // Moved out and cleared before the call, so the stored callback cannot run twice.
        auto onHidden = std::move(s.onHidden);
        s.onHidden = nullptr;
        if (onHidden) onHidden();
        if (s.group) s.group->removeSelf();
        s.group.reset();
        s.shade.reset();
        s.hiding = false;
        if (util::isOnMenu) {
            util::playCommonSound(util::se_buttonOkHandle);
            util::stopEffect();
        }
    }
    s.shown = false;
    return true;
}

bool isVisibleNow() { return st().shown; }

// Built on the first call and kept for the run, so the reference stays valid; resetAll does not
// touch it. This list and the two below follow the table's order, so one index names the same
// language in all three.
const std::vector<std::string>& languageCodes() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        for (const auto& l : kLanguages) out.emplace_back(l.code);
        return out;
    }();
    return v;
}

const std::vector<std::string>& languageNames() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        for (const auto& l : kLanguages) out.emplace_back(l.name);
        return out;
    }();
    return v;
}

const std::vector<std::string>& translatorCredits() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        for (const auto& l : kLanguages) out.emplace_back(l.credit);
        return out;
    }();
    return v;
}

}  // namespace soundOptions
