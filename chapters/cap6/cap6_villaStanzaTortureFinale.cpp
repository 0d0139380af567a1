// The epilogue: the dark room again, its lamps on. The boss, the coroner and a policeman stand among
// the chains while the hero tells them how the night ended; halfway through, the player's own
// statistics come up over the room. Every visit unlocks the epilogue's achievement (once is enough)
// and ends in the ending.
#include "chapters/cap6/cap6_villaStanzaTortureFinale.h"

#include <cmath>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "text/conversation.h"

namespace cap6 {

using namespace lines;

// Works on whole seconds: 93784000 ms is 93784 s, which gives 26 hours, 3 minutes and 4 seconds.
// Hours are never wrapped into days, which is why they are the wide field.
PlayTime playTime(const nlohmann::json& milliseconds) {
    PlayTime t;
    if (!milliseconds.is_number()) return t;
    const double ms = milliseconds.get<double>();
    // Written as a negated "greater than" so that NaN, which fails every comparison, also returns
    // the zeros here and never reaches the integer cast below.
    if (!(ms > 0)) return t;
    // Rounds down, so an unfinished second is dropped: 59999 ms counts as 59 s.
    const auto seconds = static_cast<long long>(std::floor(ms / 1000));
    t.hours = seconds / 3600;
    t.minutes = static_cast<int>(seconds % 3600 / 60);
    t.seconds = static_cast<int>(seconds % 60);
    return t;
}

std::string formatPlayTime(const PlayTime& t) {
    return std::to_string(t.hours) + ":" + std::to_string(t.minutes) + ":" + std::to_string(t.seconds);
}

// Played from chapter 1 gives 6, from chapter 6 gives 1; 0, 7 or a missing value gives 0. A number
// stored as a float, even 3.0, fails the integer test and gives 0 too.
int chaptersPlayed(const nlohmann::json& playedFrom) {
    if (!playedFrom.is_number_integer()) return 0;
    const auto from = playedFrom.get<long long>();
    return from >= 1 && from <= 6 ? static_cast<int>(7 - from) : 0;
}

// With 3725000 ms played from chapter 4, the part after the story's own label reads "1:2:5 (3/6)".
// Saved values go in raw, since the two helpers turn unusable ones into zeros.
std::string statisticsText(const nlohmann::json& playedForMs, const nlohmann::json& playedFrom, bool easy) {
    return conversation::getStory(kTimePlayed) + " " + formatPlayTime(playTime(playedForMs)) + " (" +
           std::to_string(chaptersPlayed(playedFrom)) + "/6)\n\n" +
           conversation::getStory(easy ? kEasyMode : kNormalMode);
}

std::string Epilogue::walkingSound() const { return util::jr_walk_wood; }
std::string Epilogue::theme() const { return util::theme_finale; }

void Epilogue::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    image("img/villaStanzaTortureBg0.png", cx, cy)->name = "epilogueBackWall";
    bg = room_ = image("img/villaStanzaTortureBg.png", cx, cy);
    room_->name = "epilogueRoom";
    // The policeman stands on the same floor as the others, by the wall.
    personaggi::createCop(cx - 100, cy, back())->name = "policeman";
    auto boss = personaggi::createBossStanding();
    boss->name = "boss";
    boss->x = cx;
    boss->y = cy;
    front()->insert(boss);
    auto coroner = personaggi::createCoroner();
    coroner->name = "coroner";
    coroner->x = cx + 50;
    coroner->y = cy;
    front()->insert(coroner);
    util::createLight(top(), "l", {}, true);
    image("img/villaStanzaTortureBgLayer2.png", cx, cy, top())->name = "epilogueFront";
    auto lightSwitch = image("img/interruttoreLuce.png", cx + 100, cy, top());
    lightSwitch->name = "lightSwitch";
    lightSwitch->xScale = lightSwitch->yScale = 0.5;
    for (const engine::DisplayObjectPtr& lit :
         {engine::DisplayObjectPtr(boss), engine::DisplayObjectPtr(coroner), engine::DisplayObjectPtr(lightSwitch)})
        play::setFlag(*lit, "noDark");
    // The panel of the statistics lies over everything, and is filled later.
    panel_ = newLayer();
    panel_->name = "statisticsPanel";
    // Unlocked while the set is built, so it does not wait for the dialogue to reach its end.
    achievements::unlock(achievements::keyAt(kEpilogueAchievement));
}

// The statistics are hooked to the line before theirs, because that line needs values filled in
// and showStatistics() has to say it itself.
void Epilogue::script() {
    after(kEpilogueStatistics - 1, [this] { showStatistics(); });
    after(kEpilogueLast, [this] {
        clearBoard();
        cursor = 0;
        fadeOutOver(top(), util::Area(bg), kFadeMs, kEnd);
    });
}

// The hero gets his flag before the three groups are darkened, as the boss, the coroner and the
// switch got theirs in buildSet().
void Epilogue::addCompanions() {
    play::setFlag(hero, "noDark");
    hero->y = engine::centerY();
    for (const auto& g : {back(), front(), top()}) util::endark(g, kDark);
}

void Epilogue::showStatistics() {
    shade_ = engine::newRect(panel_.get(), room_->x, room_->y, room_->width(), room_->height());
    shade_->name = "statisticsShade";
    // The half transparency sits in the fill colour, so the fade can take the object's own alpha
    // from 0 to 1 and still end at a half-dark shade.
    shade_->setFillColor(0, 0, 0, kPanelAlpha);
    shade_->alpha = 0;
    engine::TextOptions o;
    o.text = statisticsText(kPlayedFor.get(), kPlayedFrom.get(), util::easyMode());
    o.font = "MinecraftTimer";
    o.fontSize = kPanelFontSize;
    o.align = engine::TextAlign::Center;
    statistics_ = engine::newText(panel_.get(), o, engine::centerX(), engine::centerY());
    statistics_->name = "statistics";
    statistics_->setFillColor(0.9, 0.8, 0.45);
    statistics_->alpha = 0;
    tween(shade_, {{"alpha", 1}}, kPanelFadeMs);
    tween(statistics_, {{"alpha", 1}}, kPanelFadeMs);
    const PlayTime t = playTime(kPlayedFor.get());
    // The cursor holds the next line to say. This line is said directly, with its values, so the
    // cursor is moved past it by hand; left alone, the dialogue would not carry on from the line
    // after it.
    cursor = kEpilogueStatistics + 1;
    // The spoken line gets hours, minutes and the count of game overs; the seconds appear only on
    // the panel.
    say(kEpilogueStatistics,
        {std::to_string(t.hours), std::to_string(t.minutes), std::to_string(util::getGameOverCount())});
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kEpilogue.name, cap6::Epilogue);
