// Sound on seven channels with one role each, and the music switch.
#include "shell/util_audio.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "engine/engine.h"
#include "shell/lifetime.h"
#include "shell/util_frame.h"
#include "shell/util_internal.h"
#include "shell/util_saved.h"

namespace util {

namespace {

constexpr int kMusic = 1, kChat = 2, kEffect = 3, kCommon = 4, kAmbient = 5, kWalk = 6, kChatEnd = 7;
constexpr int kReserved = 12;
constexpr int kLoadTries = 11;

struct AudioState {
    // One owned handle per role; each is freed through release() before its slot is filled again.
    // The shared se_ handles live outside this struct.
    engine::SoundHandle effect, ambient, walk, chatLoop, chatEnd, music;
    std::string playingPath;        // the track now wanted on channel 1 ("" silence)
    bool quick = false;             // the last setTheme asked for a quick start
    bool switchOn = false;          // reproducTheme was called
    unsigned walkPlay = 0;          // numbers the footsteps' plays (a late completion is ignored)
    std::optional<std::set<std::string>> known;  // the sound files present
};
AudioState& st() { return game::untilReset<AudioState>(); }

// Null while no engine exists, which turns the playing and stopping functions into no-ops.
engine::Audio* audio() { return engine::Engine::exists() ? &engine::Engine::get().audio() : nullptr; }

std::string pathOf(const std::string& name) { return "sound/" + name + musicExt; }

// Opens a sound as a stream, trying again while it fails (11 tries in all); nullptr at the end.
engine::SoundHandle loadCommonSound(const std::string& path) {
    auto* a = audio();
    if (!a) return nullptr;
    for (int i = 0; i < kLoadTries; ++i)
        if (auto s = a->loadStream(path)) return s;
    return nullptr;
}

// Clears the slot as well as disposing of the sound, so a second call on the same slot does
// nothing.
void release(engine::SoundHandle& s) {
    if (s && audio()) audio()->dispose(s);
    s = nullptr;
}

// Plays a named sound on an effect-like channel, replacing what played there.
void playOn(int channel, engine::SoundHandle& slot, const std::string& name, int loops, std::optional<double> volume) {
    auto* a = audio();
    if (!a) return;
    // The channel is stopped before its old handle is disposed of. If the new sound then fails to
    // load, the channel stays silent and the slot null.
    a->stop(channel);
    release(slot);
    slot = loadCommonSound(pathOf(name));
    if (!slot) return;
    // Without an explicit volume the effects setting decides: an effetti() of 5 gives 0.5.
    a->setVolume(volume ? *volume : effetti() / 10.0, channel);
    engine::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    a->play(slot, o);
}

// The walking sound stored in the record now in use, checked against our sounds.
std::string storedWalkingName() {
    const nlohmann::json& record = isOnExtra ? extraData : gameData;
    if (record.is_object()) {
        auto it = record.find("walkingFileName");
        if (it != record.end() && !it->is_null()) {
            // A name that is not a string or not among our sounds is reported and replaced by the
            // default below; a missing or null entry takes the default without a report.
            if (it->is_string() && isKnownSound(it->get<std::string>())) return it->get<std::string>();
            detail::reportUnknown("Saved game: the walking sound", it->is_string() ? it->get<std::string>() : it->dump());
        }
    }
    return jr_walk_outside;
}

void loadWalking(const std::string& name) {
    release(st().walk);
    st().walk = loadCommonSound(pathOf(name));
}

}  // namespace

bool isKnownSound(const std::string& name) {
    // Names become part of a path in pathOf(), so only 1 to 64 letters, digits, underscores and
    // hyphens pass. Something like "../x" fails before the directory is looked at.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    auto& known = st().known;
    // The directory is read once and the set kept for the life of the AudioState, so files added
    // later are not noticed.
    if (!known) {
        detail::touch();
        known.emplace();
        // With an error code, a missing or unreadable directory leaves the set empty or partial
        // instead of throwing.
        std::error_code ec;
        const std::filesystem::path dir =
            engine::Engine::exists() ? std::filesystem::path(engine::Engine::get().resourcePath("sound")) : "sound";
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == musicExt) known->insert(it->path().stem().string());
    }
    return known->count(name) > 0;
}

void initCommonSound() {
    detail::touch();
    auto* a = audio();
    if (!a) return;
    a->reserveChannels(kReserved);
    se_buttonOkHandle = loadCommonSound(pathOf("button"));
    se_buttonCancelHandle = loadCommonSound(pathOf("cancelButton"));
    se_inventarioHandle = loadCommonSound(pathOf("inventarioIn"));
    se_doorClosed = loadCommonSound(pathOf("doorClosed"));
    se_doorCreek = loadCommonSound(pathOf("doorCreak"));
    se_newWeapon = loadCommonSound(pathOf("newWeapon"));
    se_energyDrink = loadCommonSound(pathOf("allowed"));
    auto& s = st();
    release(s.chatEnd);
    s.chatEnd = loadCommonSound(pathOf("chatEnd"));
    // The closing sound is set lower than the loop: a chatVolume() of 15 gives 0.3 here and 0.5 on
    // the typing channel.
    a->setVolume(chatVolume() / 50.0, kChatEnd);
    // The typing loop runs endless on its channel, paused between lines.
    release(s.chatLoop);
    s.chatLoop = loadCommonSound(pathOf("chat"));
    a->setVolume(chatVolume() / 30.0, kChat);
    if (s.chatLoop) {
        engine::PlayOptions o;
        o.channel = kChat;
        o.loops = -1;
        a->play(s.chatLoop, o);
        // Paused at once, so playChat() only has to resume the channel.
        a->pause(kChat);
    }
}

void playSoundEffect(const std::string& name, int loops, std::optional<double> volume) {
    detail::touch();
    playOn(kEffect, st().effect, name, loops, volume);
}

void stopEffect() {
    if (auto* a = audio()) a->stop(kEffect);
    release(st().effect);
}

void playAmbient(const std::string& name, int loops, std::optional<double> volume) {
    detail::touch();
    playOn(kAmbient, st().ambient, name, loops, volume);
}

void stopAmbient() {
    if (auto* a = audio()) a->stop(kAmbient);
    release(st().ambient);
}

// The handles are shared and reused, so this stops the channel but never disposes of the sound. A
// null handle returns before the stop and leaves the current sound playing.
void playCommonSound(const engine::SoundHandle& handle) {
    auto* a = audio();
    if (!a || !handle) return;
    a->stop(kCommon);
    a->setVolume(effetti() / 10.0, kCommon);
    engine::PlayOptions o;
    o.channel = kCommon;
    a->play(handle, o);
}

void playOldDoor() { playCommonSound(se_doorCreek); }
void playDoorClosed() { playCommonSound(se_doorClosed); }

void playChat() {
    auto* a = audio();
    if (!a) return;
    // Brings the loop back to its beginning, and sounds the closing of a line that was still being
    // typed.
    stopChat();
    // Both volumes are set again for each line, so a changed setting is heard from the next line
    // on.
    a->setVolume(chatVolume() / 30.0, kChat);
    a->setVolume(chatVolume() / 50.0, kChatEnd);
    a->resume(kChat);
}

void stopChat() {
    auto* a = audio();
    if (!a) return;
    // Must be asked before the pause: the closing sound belongs only to a line whose typing was
    // still running.
    if (a->isPlaying(kChat)) playChatEnd();
    a->pause(kChat);
    a->rewind(kChat);
}

void playChatEnd() {
    auto* a = audio();
    if (!a || !st().chatEnd) return;
    engine::PlayOptions o;
    o.channel = kChatEnd;
    a->play(st().chatEnd, o);
}

void initWalkingSound() {
    detail::touch();
    loadWalking(storedWalkingName());
}

void setWalkingSound(const std::string& name) {
    detail::touch();
    // An unknown name leaves the loaded sound and the record as they were.
    if (!isKnownSound(name)) {
        detail::reportUnknown("The walking sound", name);
        return;
    }
    if (st().walk) {
        if (auto* a = audio()) a->stop(kWalk);
        release(st().walk);
        iSPlayingWalkingSound = false;
    }
    // In memory only: the name reaches the file with the next write of the record.
    nlohmann::json& record = isOnExtra ? extraData : gameData;
    if (record.is_object()) record["walkingFileName"] = name;
    loadWalking(name);
}

void playWalkSound(int loops) {
    auto* a = audio();
    auto& s = st();
    if (!a || !s.walk) return;
    // Footsteps still sounding go on: the walking controls ask for them every frame.
    if (a->isPlaying(kWalk)) return;
    a->setVolume(effetti() / 20.0, kWalk);
    // The number ties a completion to its own play. If play 3 is stopped, the counter becomes 4,
    // and the late completion carrying 3 no longer matches and leaves iSPlayingWalkingSound alone.
    const unsigned id = ++s.walkPlay;
    engine::PlayOptions o;
    o.channel = kWalk;
    o.loops = loops;
    o.onComplete = [id](const engine::AudioCompletion&) {
        if (st().walkPlay == id) iSPlayingWalkingSound = false;
    };
    // A result of 0 counts as not started, so the flag stays unchanged.
    if (a->play(s.walk, o) != 0) iSPlayingWalkingSound = true;
}

void stopWalkSound() {
    iSPlayingWalkingSound = false;
    // Advanced before the stop, so that a completion caused by the stop itself already carries an
    // outdated number.
    ++st().walkPlay;
    if (auto* a = audio()) a->stop(kWalk);
}

void musicFadeIn() {
    if (auto* a = audio()) a->fadeTo(kMusic, effetti() / 10.0, 2000);
}

void musicFadeOut() {
    // Only the volume changes; the handle and playingPath stay, so themeDriver() sees no new track
    // to start.
    if (auto* a = audio()) a->fadeTo(kMusic, 0, 4000);
}

// Starts nothing itself: themeDriver() reads the theme from the record and changes the track. The
// quick flag waits in the state until playSound() uses it.
void setTheme(const std::string& name, bool quick) {
    setVar("theme", name);
    st().quick = quick;
}

void reproducTheme() {
    detail::touch();
    st().switchOn = true;
}

// Takes a full path, unlike playSoundEffect(), which takes a bare name. An empty path means
// silence: nothing is loaded, but the quick flag is still used up.
void playSound(const std::string& path) {
    detail::touch();
    auto& s = st();
    auto* a = audio();
    if (!path.empty() && a) {
        release(s.music);
        s.music = a->loadSound(path);  // a music track is loaded whole
        if (s.music) {
            a->setVolume(effetti() / 20.0, kMusic);
            engine::PlayOptions o;
            o.channel = kMusic;
            o.loops = -1;
            // A quick start fades in over 1 second instead of 5.
            o.fadeInMs = s.quick ? 1000 : 5000;
            a->play(s.music, o);
        }
    }
    s.quick = false;
}

void stopSound(std::optional<int> channel) {
    if (auto* a = audio(); a && channel) a->stop(*channel);
    release(st().music);
}

// Compares the track wanted now with playingPath and acts only on a difference, so repeated calls
// do not restart the music. The menu has its own track and ignores the record.
void themeDriver() {
    auto& s = st();
    if (isOnMenu) {
        const std::string wanted = pathOf("menu");
        if (wanted != s.playingPath) {
            stopSound(kMusic);
            s.playingPath = wanted;
            // The menu's music gets the short fade whatever setTheme() last asked for.
            s.quick = true;
            playSound(wanted);
        }
        return;
    }
    const nlohmann::json& record = isOnExtra ? extraData : gameData;
    std::string wanted;
    if (record.is_object()) {
        auto it = record.find("theme");
        // A missing, null or empty theme means silence without a report.
        if (it != record.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
            const auto& theme = it->get_ref<const std::string&>();
            if (isKnownSound(theme)) wanted = pathOf(theme);
            else detail::reportUnknown("Saved game: the music theme", theme);  // silence
        } else if (it != record.end() && !it->is_null() && !it->is_string()) {
            detail::reportUnknown("Saved game: the music theme", it->dump());
        }
    }
    if (wanted != s.playingPath) {
        stopSound(kMusic);
        // Noted before loading, so a track that fails to load is not tried again on every call.
        s.playingPath = wanted;
        playSound(wanted);
    }
}

namespace detail {
bool themeSwitchOn() { return st().switchOn; }

void resetAudio() {
    // These handles are globals outside AudioState, so a reset has to clear them by name.
    se_buttonOkHandle = se_buttonCancelHandle = se_inventarioHandle = se_doorClosed = se_doorCreek = se_newWeapon =
        se_energyDrink = nullptr;
    iSPlayingWalkingSound = false;
}
}  // namespace detail

}  // namespace util
