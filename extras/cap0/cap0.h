// The prequel's kit: the heroes as boys at the villa, played in turns. Its four scenes, the turn
// they all read, the smart items' saved states, the items of each turn, the lines the scenes name,
// and the prequel's room base. Everything lives in the episode record while the prequel runs.
#pragma once

#include <optional>
#include <string>

#include "play/catalogue.h"
#include "play/kit.h"
#include "play/room.h"
#include "shell/util_audio.h"

namespace cap0 {

// ---- Scenes ------------------------------------------------------------------------------------------

// The villa's front, where every turn starts; its name is also the prequel's episode code.
inline constexpr play::SceneId kHub{"extra_cap0_intro"};
inline constexpr play::SceneId kGarden{"extra_cap0_retro"};
inline constexpr play::SceneId kStoreroom{"extra_cap0_room"};
inline constexpr play::SceneId kBasement{"extra_cap0_scantinato"};
// The scenes built so far.
inline constexpr play::SceneId kScenes[] = {kHub, kGarden, kStoreroom, kBasement};

// The extras menu's achievement for the prequel's end.
inline constexpr int kAchievement = 20;

// ---- The turn ---------------------------------------------------------------------------------------

// Whose turn it is: each boy in turn, then the four together, then the boss closes the story.
enum class Turn { Junior, Tony, Tommy, Timmy, Tutti, Boss };
inline constexpr const char* kTurnNames[] = {"Junior", "Tony", "Tommy", "Timmy", "Tutti", "Boss"};
inline const char* turnName(Turn t) { return kTurnNames[static_cast<int>(t)]; }
// The turn of that name (compared exactly); nullopt for anything else.
inline std::optional<Turn> turnNamed(const std::string& name) {
    for (int i = 0; i < 6; ++i)
        if (name == kTurnNames[i]) return static_cast<Turn>(i);
    return std::nullopt;
}

// The saved turn ("extra_cap0_step"): unset when no prequel is in progress.
inline constexpr play::Value kStep{"extra_cap0_step"};
// The saved turn, nullopt when unset (or when the record holds something that is no turn).
inline std::optional<Turn> savedTurn() {
    const auto v = kStep.get();
    return v.is_string() ? turnNamed(v.get<std::string>()) : std::nullopt;
}
inline void saveTurn(Turn t) { kStep.set(turnName(t)); }

// ---- Saved states of the smart items ------------------------------------------------------------------

inline constexpr play::Value kTrapdoor{"extra_Cap0_botola"};
inline constexpr play::Value kJuniorsCage{"extra_Cap0_jrCage"};
inline constexpr play::Value kIronDoor{"extra_Cap0_door"};
inline constexpr play::Value kStuckTommy{"extra_Cap0_tommyIncastrato"};
inline constexpr play::Value kPushingTommy{"extra_Cap0_tommyIncastrato2"};
inline constexpr play::Value kChain{"extra_Cap0_catene"};
inline constexpr play::Value kChainedChild{"extra_Cap0_bambino"};

// ---- Items ------------------------------------------------------------------------------------------

inline constexpr play::Item kBoomerang{"boomerang", 1374};  // Junior's, thrown at the trapdoor's lock
inline constexpr play::Item kNelsa{"nelsa", 1505};          // Tony's plush hippo
inline constexpr play::Item kKey{"key", 1393};              // from Junior's cage, for the iron door
inline constexpr play::Item kSnack{"snack", 1528};          // Tommy's
inline constexpr play::Item kCard{"figurina", 1545};        // Timmy's football sticker
inline constexpr play::Item kCutters{"tronchesi", 1421};    // the storeroom floor's wire cutters

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
// The hub, turn by turn: the arrival (Junior leaves while saying 1486), Tony's, Tommy's and Timmy's
// goodbyes, the boss's arrival. Each last line's tap leaves (or ends the prequel).
inline constexpr int kArrival = 1477, kJuniorGoes = 1486, kArrivalLast = 1487;
inline constexpr int kTonyTurn = 1506, kTonyTurnLast = 1507;
inline constexpr int kTommyTurn = 1529;
inline constexpr int kTimmyTurn = 1544;
inline constexpr int kBossArrives = 1565, kBossLast = 1567;
// The garden: the bush (Junior hides in it), the boy behind the cellar grating, the trapdoor; in
// Tony's turn the broken boomerang, the bush and the open trapdoor.
inline constexpr int kBush = 1488, kHidden = 1489, kBoyAppears = 1490, kHiddenLast = 1491, kMeeting = 1492,
                     kMeetingLast = 1495, kBoyAfter = 1496, kTrapdoorLocked = 1497, kBushAfter = 1498,
                     kTrapdoorOpen = 1499, kBrokenBoomerang = 1508, kTonysBush = 1509, kTonysTrapdoor = 1510;
// The basement: Junior's arrival in the dark and the trap on the last button; Tony's arrival, the
// key through the bars and the iron door; Tommy's and Timmy's word with the caged Junior; the four
// together and the cages going up.
inline constexpr int kCellarFirst = 1500, kCellarSecond = 1502, kCaughtClang = 1503, kCaught = 1504,
                     kTonyCellar = 1511, kSlam = 1513, kTonyCellarLast = 1518, kNelsaOnTheCage = 1519,
                     kKeyThroughTheBars = 1520, kKeyGiven = 1521, kTommyCellar = 1530, kTommySlam = 1532,
                     kTommyCellarLast = 1535, kTimmyCellar = 1546, kTimmyCellarLast = 1548, kTogether = 1557,
                     kTogetherLast = 1562, kCagesUp = 1563, kDoorLocked = 1572, kDoorOpens = 1573;
// The storeroom: Tony pushes the cabinet and slips through the arch; Tommy pushes it and sticks;
// Timmy finds the cutters and frees the chained boy, and everyone pops through.
inline constexpr int kStoreroomFirst = 1522, kArch = 1523, kPushed = 1524, kCabinetBack = 1525, kTonyThrough = 1526,
                     kTonyThroughLast = 1527, kTommyStore = 1536, kTonyBehind = 1537, kTommyPushes = 1539,
                     kPushing = 1540, kStuck = 1541, kTommyStuckLast = 1543, kTimmyStore = 1549, kFloorThing = 1551,
                     kCutThat = 1552, kChainCut = 1553, kThankYou = 1554, kBoyPushes = 1555, kOnThree = 1556,
                     kCuttersFound = 1568, kStuckTommyLook = 1569, kChainedBoy = 1570, kChainLook = 1571,
                     kNotTheSticker = 1574, kSnackForTommy = 1575;
}  // namespace lines

// ---- The prequel's room ------------------------------------------------------------------------------

// What every prequel scene shares: the episode record's resume point under the hub's name and the
// garden's step sound.
template <class Base = play::Room>
class Room : public Base {
protected:
    play::ResumePoint resumePoint() const override { return play::ResumePoint::Episode; }
    std::string episodeCode() const override { return kHub.str(); }
    std::string walkingSound() const override { return util::jr_walk_outside; }
    personaggi::CharacterPtr createHero() override { return nullptr; }
};

}  // namespace cap0
