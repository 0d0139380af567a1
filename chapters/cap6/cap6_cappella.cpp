// The chapel: the hero tied on the floor, the mayor's talk, three menus one after another, the
// ritual ticking over the cauldron and the crawl to the dagger (cap6_cappella.h).
#include "chapters/cap6/cap6_cappella.h"

#include <utility>

#include "engine/easing.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace cap6 {

using namespace lines;
using personaggiConversation::conversationOption;

// The index wraps at kRitualLength, so the list must hold exactly that many entries: 6 + 3 + 14 +
// 1 = 24. One too many fails to compile, but one too few would leave a null pointer at the end for
// setText().
const std::array<const char*, kRitualLength> kRitual = {
    // What goes into the pot.
    "Tre cipolle di palude",
    "Un pugno di sale nero",
    "Due denti d'aglio marcio",
    "Una coda di lucertola",
    "Mezzo litro di brodo",
    "Un pizzico di cenere",
    // How it is cooked.
    "Soffriggi a fuoco lento",
    "Sfuma col vino rosso",
    "Copri e lascia sobbollire",
    // Then the same two steps, seven times.
    "Gira tre volte a sinistra",
    "Assaggia e taci",
    "Gira tre volte a sinistra",
    "Assaggia e taci",
    "Gira tre volte a sinistra",
    "Assaggia e taci",
    "Gira tre volte a sinistra",
    "Assaggia e taci",
    "Gira tre volte a sinistra",
    "Assaggia e taci",
    "Gira tre volte a sinistra",
    "Assaggia e taci",
    "Gira tre volte a sinistra",
    "Assaggia e taci",
    // And how it ends.
    "Si e' scotto. Si riprova.",
};

void Chapel::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    util::setTheme("");
    bg = image("img/cappella.png", cx, cy);
    bg->name = "chapel";
    util::createDarkAtmosphere(bg, back());
    phone_ = image("img/noPhone.png", cx + 35, cy + 25);
    phone_->name = "phone";
    phone_->setFillColor(0.3);
    // Made now and kept hidden, so that it lies behind the mayor and the cauldron, which join the
    // same group later; startRitual() shows it.
    blood_ = image("img/blood.png", bg->x, 0);
    blood_->name = "ritualBlood";
    blood_->isVisible = false;
}

void Chapel::addCompanions() {
    const double cx = engine::centerX(), floor = util::bottom();
    // The mayor, a black shape by his cauldron until he steps into the light.
    mayor_ = personaggi::createSindaco(std::string(kMayorKey));
    mayor_->name = "mayor";
    back()->insert(mayor_);
    play::setText(mayor_, "prefix", "bad");
    play::playSequence(mayor_, "badstay");
    personaggi::turn(mayor_);
    mayor_->x = cx - 100;
    util::SetItemYToBottom(mayor_.get(), bg.get(), -20);
    mayor_->setFillColor(0, 0, 0);
    cauldron_ = util::createcalderone(mayor_->x - 50, 0, back());
    cauldron_->name = "cauldron";
    util::SetItemYToBottom(cauldron_.get(), bg.get(), -5);
    pentacle_ = image("img/pentacoloAterra.png", cx, floor - 20);
    pentacle_->name = "pentacle";
    pentacle_->xScale = pentacle_->yScale = 0.5;
    dagger_ = image("img/pugnale.png", cx + kDaggerDx, floor - 40);
    dagger_->name = "dagger";
    dagger_->setFillColor(0.5);
    // The hero lies on his side, tied, in front of it all but the chapel's front.
    personaggi::turn(hero);
    // crawl() compares the rotation with exactly 90 to choose the next tilt, so he has to start
    // from that value.
    hero->rotation = 90;
    play::playSequence(hero, "passout");
    rope_ = image("img/cordaPerLegare.png", hero->x, hero->y, front());
    rope_->name = "rope";
    rope_->rotation = 90;
    util::createLight(front(), "l");
    util::createLight(front(), "r");
    front_ = image("img/cappellaLayer2.png", engine::centerX(), engine::centerY(), front());
    front_->name = "chapelFront";
    if (alert) alert->toFront();
}

void Chapel::enter() {
    hero->x = engine::centerX();
    // addCompanions() placed the rope by the hero's earlier x, so it has to move along with him.
    rope_->x = hero->x;
    // The fader over the front group covers the whole chapel.
    util::fadeIn(front(), kFadeInMs, util::Area(bg), [this] {
        startRun(kChapelWakes);
        play::playSequence(hero, "stay");
        playAmbient(util::theme_spiders, kAmbienceVolume);
    });
}

void Chapel::script() {
    // The talk: each tap turns the hero to the mayor (he may have looked away) and reads on.
    for (int line = kChapelWakes; line < kChapelTalkEnd; ++line) {
        // The line before kMayorSteps has its own handler below, which brings the mayor forward
        // before the next line is said.
        if (line + 1 == kMayorSteps) continue;
        after(line, [this] {
            faceTheMayor();
            sayNext();
        });
    }
    after(kMayorSteps - 1, [this] {
        mayorStepsOut();
        sayNext();
    });
    after(kChapelTalkEnd, [this] {
        // One menu, then a spoken line: menuClosed() starts kAfterTheSpit once the menu has
        // closed.
        chain({menuA()}, kAfterTheSpit);
        clearBoard();
    });
    after(kPhoneFlashes - 1, [this] {
        tween(phone_, {{"fillR", 1}, {"fillG", 1}, {"fillB", 1}}, 3000, {}, engine::easing::continuousLoop);
        sayNext();
    });
    after(kPhoneFlashes, [this] {
        // With no final line, closing the second menu starts the crawl. The ritual begins while
        // the first menu is open, and its timer runs on through both.
        chain({menuB(), menuC()}, std::nullopt);
        personaggi::turn(mayor_);
        startRitual();
        clearBoard();
    });
}

// ---- The menus -----------------------------------------------------------------------------------

Chapel::Menu Chapel::menuA() {
    // The callbacks only add a side effect; menuClosed() decides what comes next, so keeping quiet
    // needs none.
    return {conversationOption(kSpit, true, true, false, [this](int) { spit(); }),
            conversationOption(kKeepQuiet, true, true)};
}

Chapel::Menu Chapel::menuB() {
    return {conversationOption(kRitualMenu, true, true, false,
                               [](int) { util::playSoundEffect("itch", 1, kItchVolume); }),
            conversationOption(kRitualSecond, true, true, false, [](int) {})};
}

Chapel::Menu Chapel::menuC() {
    return {conversationOption(kReachTheDagger, true, true, false,
                               [this](int) {
                                   // The talk leaves him facing the mayor on the left, while the
                                   // dagger lies to the right. turn() flips him, so without the
                                   // test a hero already facing right would be turned away from
                                   // it.
                                   if (play::text(hero, "dir") == "l") personaggi::turn(hero);
                               }),
            conversationOption(kOneMoreWord, true, false, false, [](int) {})};
}

void Chapel::chain(std::vector<Menu> menus, std::optional<int> finalLine) {
    // The list must not be empty: openNextMenu() would return without showing anything, and the
    // final line, which is started only from menuClosed(), would never come.
    queue_ = std::move(menus);
    finalLine_ = finalLine;
    openNextMenu();
}

void Chapel::openNextMenu() {
    if (queue_.empty()) return;
    cursor = 0;
    // Taken off the queue before it is shown, so menuClosed() sees only what is still to come. For
    // menuB and menuC, one is left when the first closes and none when the second does.
    Menu next = std::move(queue_.front());
    queue_.erase(queue_.begin());
    personaggiConversation::show(std::move(next), hero, mayor_, [this] { menuClosed(); });
}

void Chapel::menuClosed() {
    // The queue is asked first, so a final line waits until the last menu is done, and the crawl
    // starts only when neither is left.
    if (!queue_.empty()) {
        timer(kMenuPauseMs, [this] { openNextMenu(); });
    } else if (finalLine_) {
        // The timer's lambda gets its own copy, since finalLine_ is emptied at once. Taps are held
        // through the pause and released just before the run starts.
        const int line = *finalLine_;
        finalLine_.reset();
        holdTaps();
        timer(kMenuPauseMs, [this, line] {
            holdTaps(false);
            startRun(line);
        });
    } else {
        crawl();
        util::playSoundEffect("crawling", -1, kCrawlingVolume);
    }
}

// ---- What happens in the talk ---------------------------------------------------------------------

void Chapel::faceTheMayor() {
    if (play::text(hero, "dir") == "r") personaggi::turn(hero);
}

void Chapel::mayorStepsOut() {
    mayor_->setFillColor(0, 0, 0);
    // The default duration is passed explicitly because the easing comes after it in the argument
    // list.
    tween(mayor_, {{"y", mayor_->y + 10}, {"fillR", 0.7}, {"fillG", 0.7}, {"fillB", 0.7}},
          engine::TweenOptions{}.time, {}, engine::easing::inCubic);
}

void Chapel::spit() {
    auto drop = engine::newRoundedRect(front().get(), hero->x + 15, hero->y - 10, 4, 4, 1);
    drop->name = "spit";
    drop->setFillColor(0.7, 1, 0);
    tween(drop, {{"x", mayor_->x}, {"y", mayor_->y - 35}}, kSpitMs, [drop] { drop->removeSelf(); });
    util::playSoundEffect("spit");
}

void Chapel::startRitual() {
    engine::TextOptions o;
    o.font = "Minecraft";
    o.fontSize = 12;
    o.align = engine::TextAlign::Center;
    // It shares the cauldron's x, 50 units left of the mayor, and stays blank until the first tick
    // a second later.
    ritualText_ = engine::newText(back().get(), o, mayor_->x - 50, engine::centerY() - 15);
    ritualText_->name = "ritualText";
    ritualText_->setFillColor(1, 0.1333, 0.1333);
    blood_->isVisible = true;
    blood_->alpha = 0.3;
    tween(blood_, {{"y", 100}}, 30000);
    play::playSequence(mayor_, "badhandsuptalk");
    play::setFlag(mayor_, "walking");
    timer(
        kRitualTickMs,
        [this] {
            // The count keeps growing and only the index wraps: ticks 0 to 23 show the list once
            // in 24 seconds, then 24 % 24 = 0 starts it again. The 0 passed last keeps the timer
            // repeating.
            ritualText_->setText(kRitual[static_cast<size_t>(ritualTicks_ % kRitualLength)]);
            ++ritualTicks_;
        },
        0);
}

// ---- The crawl ------------------------------------------------------------------------------------

void Chapel::crawl() {
    crawling_ = true;
    // Each step's tween calls crawl() again when it ends, so this test is made between steps. From
    // the centre, 150 units at 5 a step take 30 steps, and the 31st call stops the looping sound
    // and fades out.
    if (hero->x >= dagger_->x) {
        util::stopEffect();
        fadeOutOver(front(), util::Area(bg), kFadeOutMs, kPunch);
        return;
    }
    ++crawlSteps_;
    const double x = hero->x + kCrawlDx, y = hero->y + kCrawlDy;
    // He rocks from 90 to 85 and back, one tilt a step.
    const double turnTo = hero->rotation == 90 ? 85 : 90;
    // The rope gets the same targets and time as the hero, which keeps it on him. Only his tween
    // carries the callback, so a single chain of steps runs.
    tween(rope_, {{"x", x}, {"y", y}, {"rotation", turnTo}}, engine::TweenOptions{}.time);
    tween(hero, {{"x", x}, {"y", y}, {"rotation", turnTo}}, engine::TweenOptions{}.time, [this] { crawl(); });
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kChapel.name, cap6::Chapel);
