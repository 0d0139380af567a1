// The characters' registry, their speech animation, the label colours, entrances, walks and turns.
#include "play/personaggi.h"

#include <algorithm>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"

namespace personaggi {

namespace {

constexpr double kEntranceWalk = 50;
constexpr double kEntranceMs = 1500;
constexpr double kFadeMs = 500;

// Shared by the registry, speech and costume functions. The registry's pointers keep a sprite
// object alive after it leaves the screen, until one of the Clean functions drops the entry.
struct State {
    std::vector<CharacterPtr> registry;  // personaggiAttivi, in registration order
    // Empty optional means nothing is kept and getJrPrefix asks the saved game; a kept empty
    // string is a real answer.
    std::optional<std::string> jrPrefix;  // the kept costume prefix
};

State& st() { return game::untilReset<State>(); }

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: for "sit" and "walk" the unsigned subtraction 3 - 4 would
    // wrap round to a huge position.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void showSequence(const CharacterPtr& c, const std::string& name) {
    // Callers pass the result of a cast, which is null when the object is not a sprite; such an
    // object still moves, without a sequence.
    if (!c) return;
    c->setSequence(name);  // a name the sheet lacks keeps the current sequence
    c->play();
}

// The prefix of a character; an unset one is stored as "" from then on.
std::string ensurePrefix(const engine::DisplayObjectPtr& c) {
    if (!play::maybeText(c, "prefix")) play::setText(c, "prefix", "");
    return play::text(c, "prefix");
}

void startTalking(const CharacterPtr& c) {
    // While the player holds an arrow no mouth starts moving.
    if (play::flag(c, "walking") || walker::isMarching() != 0) return;
    std::string seq;
    // The first flag set wins, so a blind character who also sits uses "talkBlind". The costume
    // prefix counts only in the last case. stopTalking tests the flags in the same order, so that
    // each talking sequence is answered by its own resting one.
    if (play::flag(c, "blind"))
        seq = "talkBlind";
    else if (play::flag(c, "light"))
        seq = "talkLight";
    else if (play::flag(c, "sit"))
        seq = "talkSit";
    else
        seq = play::text(c, "prefix") + "talk";
    showSequence(c, seq);
}

void stopTalking(const CharacterPtr& c) {
    // The walk owns the sequence until it ends; changing it here would make the character slide in
    // a resting pose.
    if (play::flag(c, "walking")) return;
    if (play::flag(c, "blind")) {
        // Without canStay a blind character keeps its current sequence, which the play call at the
        // end still runs.
        if (play::flag(c, "canStay")) c->setSequence("stayBlind");
    } else if (play::flag(c, "light")) {
        c->setSequence("stayLight");
    } else if (play::flag(c, "sit")) {
        c->setSequence("sit");
    } else if (!endsWith(c->sequence(), "walk")) {
        // A character the march switched to walking during its line keeps walking.
        c->setSequence(play::text(c, "prefix") + "stay");
    }
    c->play();
}

struct ColourEntry {
    const char* key;
    Colore colour;
};

// Turns a 0..255 channel into the 0..1 range of Colore: 200 becomes about 0.78.
constexpr double v(int channel) { return channel / 255.0; }

// Built on the first call and kept, so references to its colours stay valid. The entries store
// bare pointers, so keys must be string literals. Where a key is listed twice, the first entry
// wins.
const std::vector<ColourEntry>& colourTable() {
    static const std::vector<ColourEntry> table = [] {
        std::vector<ColourEntry> t;
        auto add = [&](std::initializer_list<const char*> keys, Colore c) {
            for (const char* k : keys) t.push_back({k, c});
        };
        add({"Junior", "Nonno di Junior"}, {v(255), v(160), v(0)});
        add({"Timmy", "Nonno di Timmy", "Nonnetto", "Eliseo"}, {v(0), v(200), v(50)});
        add({"Tommy", "Nonno di Tommy"}, {v(200), v(200), v(0)});
        add({"Tony", "Nonno di Tony", "Tonya", "Donna"}, {v(255), v(0), v(0)});
        add({"Infermiera", "Renée", "Reina"}, {v(150), v(255), v(255)});
        add({"Vecchia"}, {v(150), v(100), v(150)});
        add({"Anacleto"}, {v(150), v(50), v(100)});
        add({"Agnese", "Receptionist", "Agata", "Signora"}, {v(250), v(150), v(100)});
        add({"Rasta"}, {v(150), v(200), v(255)});
        add({"Tizio del quinto anno"}, {v(50), v(155), v(255)});
        add({"Bidella"}, {v(50), v(255), v(100)});
        add({"Custode"}, {v(255), v(255), v(0)});
        add({"Becchino"}, {v(150), v(150), v(150)});
        add({"Suora 1", "Suore", "Irma"}, {v(50), v(100), v(200)});
        add({"Coroner"}, {v(50), v(150), v(150)});
        add({"Omone"}, {v(100), v(255), v(150)});
        add({"Bambino"}, {v(0), v(200), v(200)});
        add({"Sindaco", "Fantasma"}, {v(0), v(255), v(100)});
        add({"Boss", "Interfono", "Barbone"}, {v(150), v(100), v(40)});
        add({"Gesù", "Programmatore"}, {v(30), v(255), v(100)});
        add({"Contadino", "Tizio pazzo"}, {v(150), v(150), v(100)});
        add({"Signora 2"}, {v(50), v(150), v(200)});
        add({"Tutti"}, {v(255), v(50), v(200)});
        // These channels are already fractions; passed through v, the 1 would become 1/255, almost
        // black.
        add({"Voce", "Annibale"}, {1, 0.1, 0.2});
        add({"Autista"}, {0.5, 1, 0.2});
        return t;
    }();
    return table;
}

}  // namespace

// ---- The registry --------------------------------------------------------------------------------

void createPersonaggio(const CharacterPtr& sprite, const std::string& name, std::optional<std::string> secondKey) {
    if (!sprite) return;
    sprite->setSequence("stay");  // sheets without one keep their first sequence
    sprite->play();
    // Recorded without looking at xScale, so the sprite should face left when it is registered;
    // turn and faceHim work from this value.
    play::setText(sprite, "dir", "l");
    play::setText(sprite, "name", name);
    // Otherwise a sprite registered again without a second key would keep its old one and be
    // matched by it on removal.
    if (secondKey)
        play::setText(sprite, "secondKey", *secondKey);
    else
        play::clear(sprite, "secondKey");
    st().registry.push_back(sprite);
}

void CleanpersonaggiAttivi() { st().registry.clear(); }

void CleanpersonaggiAttivi(const engine::DisplayObjectPtr& c) {
    // A null character empties the whole registry, so a caller whose pointer may be null removes
    // everyone.
    if (!c) {
        CleanpersonaggiAttivi();
        return;
    }
    auto& reg = st().registry;
    const std::string name = play::text(c, "name");
    const std::optional<std::string> second = play::maybeText(c, "secondKey");
    // Searches from the newest entry and removes one at most. Entries are matched by name, not by
    // pointer, so of two sprites with the same name the later registered goes, whichever was
    // passed.
    for (auto it = reg.rbegin(); it != reg.rend(); ++it) {
        if (play::text(*it, "name") != name) continue;
        // The second key narrows the search only if the character passed has one; without it, any
        // entry of that name matches.
        if (second && play::text(*it, "secondKey") != *second) continue;
        // A reverse iterator's base lies one element further on. With A, B, C and the search at B,
        // base() is C, and stepping once first gives B, the entry to erase.
        reg.erase(std::next(it).base());
        return;
    }
}

const std::vector<CharacterPtr>& personaggiAttivi() { return st().registry; }

// ---- Speech --------------------------------------------------------------------------------------

void talk(const std::string& key) {
    const auto entries = st().registry;  // a copy: sequence events may reach scene code
    for (const auto& c : entries) {
        if (!c || c->isRemoved()) continue;  // a sprite removed while still registered
        // Every character with this name speaks, and the others who were speaking stop. A key that
        // no character bears therefore just ends the current speech.
        if (play::text(c, "name") == key) {
            startTalking(c);
            // Set even if startTalking left the sequence alone because of a walk, so that the next
            // line still brings this character to rest.
            play::setFlag(c, "isTalking", true);
        } else if (play::flag(c, "isTalking")) {
            stopTalking(c);
            play::setFlag(c, "isTalking", false);
        }
    }
}

const Colore& getColoreFromPersonaggio(const std::string& key) {
    static const Colore white{1, 1, 1};
    for (const auto& e : colourTable())
        if (key == e.key) return e.colour;
    return white;
}

// ---- Turns ----------------------------------------------------------------------------------------

void turn(const engine::DisplayObjectPtr& c) {
    if (!c) return;
    // Any direction other than "l" becomes "l". The text and the mirroring must change together,
    // as faceHim and the walks trust the text alone.
    play::setText(c, "dir", play::text(c, "dir") == "l" ? "r" : "l");
    c->xScale *= -1;
}

void faceHim(const engine::DisplayObjectPtr& a, const engine::DisplayObjectPtr& b) {
    if (!a || !b) return;
    // Compares directions, not positions: if both face "l", a turns to "r" and b stays. If they
    // already differ nothing happens, even when they stand back to back.
    if (play::text(a, "dir") == play::text(b, "dir")) turn(a);
}

// ---- Moving characters ----------------------------------------------------------------------------

engine::TransitionHandle comeIn(const engine::DisplayObjectPtr& c, double targetX, const std::string& from,
                                double timeMs, std::function<void()> onDone) {
    if (!c) return nullptr;
    const std::string prefix = ensurePrefix(c);
    showSequence(std::dynamic_pointer_cast<engine::SpriteObject>(c), prefix + "walk");
    // Keeps talk from replacing the walk sequence until the tween completes.
    play::setFlag(c, "walking", true);
    // Coming from the side it faces, the character turns to face the way it walks.
    if (from == play::text(c, "dir")) turn(c);
    engine::TweenOptions o;
    o.time = timeMs;
    // A weak pointer, so the pending tween callback does not keep the character alive. If it has
    // gone by then, onDone is not called.
    std::weak_ptr<engine::DisplayObject> weak = c;
    o.onComplete = [weak, onDone = std::move(onDone)] {
        auto obj = weak.lock();
        if (!obj) return;
        const std::string p = ensurePrefix(obj);
        // While the player marches, the walk sequence stays.
        if (walker::isMarching() == 0) showSequence(std::dynamic_pointer_cast<engine::SpriteObject>(obj), p + "stay");
        // Cleared before onDone, so that a line started there can move the character's mouth.
        play::setFlag(obj, "walking", false);
        if (onDone) onDone();
    };
    return engine::transitions().to(c, {{"x", targetX}}, std::move(o));
}

// Blocks the controls, puts the hero at his starting place and lets comeIn walk him in, while two
// timers give the controls back. Those timers run on time alone and do not wait for onArrived.
void makeComingFrom(const std::string& side, const engine::DisplayObjectPtr& c, const engine::DisplayObjectPtr& bg,
                    std::function<void()> onArrived, std::optional<double> xOffset, std::optional<bool> fade,
                    std::optional<double> timeMs) {
    if (!c) return;
    const double offset = xOffset.value_or(0);
    const double time = timeMs.value_or(kEntranceMs);
    // Nothing is focused and the action button does nothing while the hero walks in.
    storyboard::alertEnabled = false;
    storyboard::focusOff = true;
    // With no offset, "l" walks from 0 to 50 and "r" from the right edge to 50 inside it. "c"
    // starts 50 left of the centre and also walks right, hence the "l" it passes on. Any other
    // side is treated as the right.
    if (side == "l") {
        c->x = offset;
        comeIn(c, offset + kEntranceWalk, "l", time, std::move(onArrived));
    } else if (side == "c") {
        c->x = offset + engine::centerX() - kEntranceWalk;
        comeIn(c, offset + engine::centerX(), "l", time, std::move(onArrived));
    } else {
        c->x = offset + engine::contentWidth();
        comeIn(c, offset + engine::contentWidth() - kEntranceWalk, "r", time, std::move(onArrived));
    }
    walker::joystickOn = false;
    // Restored to on whatever was set meanwhile.
    util::makeTimer(time + 100, [] {
        walker::joystickOn = true;
        storyboard::alertEnabled = true;
        storyboard::focusOff = false;
    });
    // A finger kept on an arrow across the change of room walks on.
    util::makeTimer(time + 150, [] { walker::simulateGoThere(); });
    // An absent fade means yes, but without a background, or with one that has no parent, the room
    // appears with no fade.
    if (fade.value_or(true) && bg) {
        if (auto group = bg->parentShared()) util::fadeIn(group, kFadeMs, util::Area(bg), [] { util::destroyFader(); });
    }
    util::stopWalkSound();
    walker::playWalkSound(1);
}

// Here dir is the way to face, whereas comeIn takes the side come from, so the turning tests are
// opposite. dir is not checked against targetX: a wrong one makes the character walk backwards.
// While walking stays set, talk leaves its sequence alone.
engine::TransitionHandle walkTo(const engine::DisplayObjectPtr& c, const std::string& dir, double targetX,
                                double timeMs, std::function<void()> onDone) {
    if (!c) return nullptr;
    play::setFlag(c, "walking", true);  // left set: the caller releases the character
    if (play::text(c, "dir") != dir) turn(c);
    const std::string prefix = ensurePrefix(c);
    showSequence(std::dynamic_pointer_cast<engine::SpriteObject>(c), prefix + "walk");
    engine::TweenOptions o;
    o.time = timeMs;
    std::weak_ptr<engine::DisplayObject> weak = c;
    o.onComplete = [weak, onDone = std::move(onDone)] {
        auto obj = weak.lock();
        if (!obj || obj->isRemoved()) return;  // the sprite went meanwhile: nothing more
        showSequence(std::dynamic_pointer_cast<engine::SpriteObject>(obj), play::text(obj, "prefix") + "stay");
        if (onDone) onDone();
    };
    return engine::transitions().to(c, {{"x", targetX}}, std::move(o));
}

// ---- The adult hero's costume prefix --------------------------------------------------------------

void setJrPrefix(const std::string& prefix) {
    st().jrPrefix = prefix;
    util::setVar("JrPrefix", prefix);
}

std::string getJrPrefix() {
    if (st().jrPrefix) return *st().jrPrefix;
    const nlohmann::json saved = util::getVar("JrPrefix");
    // The saved prefix is not copied into memory, so each call reads it again until setJrPrefix is
    // called. Anything but a text gives no prefix.
    return saved.is_string() ? saved.get<std::string>() : std::string();
}

// Forgets only the copy in memory; the next getJrPrefix returns what the saved game holds.
void resetJrPrefix() { st().jrPrefix.reset(); }

}  // namespace personaggi
