// The character catalogue: one factory per kind of character sprite, each building a new sprite
// from one of the 49 character sheets with its named sequences and, for most of them, registering
// it as a character (personaggi::createPersonaggio) under its speaker key.
//
// The sheets and their sequences are one table (catalogue.cpp), in the notation of
// assets/img/characters/sequences.txt, which the image generator draws from: "2x7" is frame 2 seven
// times, "1-3" is 1, 2, 3, "(1,2)x7" the pair seven times; "once" plays a single time and holds the
// last frame, "bounce" plays forward then back. Sheets marked built at load are made on the first
// call of any factory and shared by every sprite made from them for the rest of the run (each
// sprite plays its own sequence); the others are made anew on every call of their factory.
//
// A factory returns a sprite that is in no group: the caller inserts it into its scene group,
// floors it (util::SetItemYToBottom) and sets x, scale and any other sequence itself. Registered
// sprites play "stay" and face "l" unmirrored unless their entry says otherwise; unregistered ones
// have no name or dir and are not started, except createCop and createilpruno, which also place,
// insert and start theirs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "play/personaggi.h"

namespace personaggi {

// ---- The factories, in catalogue order ------------------------------------------------------------

CharacterPtr createDetective();      // Junior as an adult, "Junior" ("jr"); prefix = getJrPrefix(), plays prefix + "stay"
CharacterPtr createYoungTimmy();     // "Timmy" as a boy
CharacterPtr createTony();           // "Tony" as a boy
CharacterPtr createIrma();           // "Irma"
// The maker's cameo: not registered; at (x, y) in group, "walking" set, "ok" playing.
CharacterPtr createilpruno(const engine::GroupPtr& group, double x, double y);
CharacterPtr createCoroner();        // "Coroner"
CharacterPtr createLupo();           // a wolf, not registered, not started
CharacterPtr createTizioIpzia();     // "Tizio del quinto anno"
CharacterPtr createCapretta();       // a goat, not registered, not started
CharacterPtr createContadino();      // "Contadino"
// The mayor, registered under name ("Sindaco" when none is given).
CharacterPtr createSindaco(std::optional<std::string> name = std::nullopt);
CharacterPtr createAnacleto();       // "Anacleto"
CharacterPtr createInserviente();    // the hospice attendant, not registered, not started
CharacterPtr createBoss();           // the boss seated at his desk, "Boss"
CharacterPtr createBossStanding();   // the boss standing, "Boss"
// A policeman: not registered; at (x, y), "stay" playing, in group.
CharacterPtr createCop(double x, double y, const engine::GroupPtr& group);
CharacterPtr createTimmyFace();      // Timmy's face close up, "Timmy"
CharacterPtr createTimmy();          // Timmy as an adult, "Timmy"
CharacterPtr createStrega();         // the witch, "Vecchia"
CharacterPtr createJrHole();         // Junior stuck in a hole, "Junior" ("jrHole")
CharacterPtr createYoungJr();        // Junior as a boy, "Junior"
// The grandfather of who ("Junior", "Timmy", "Tony" or "Tommy"): "Nonno di " + who, prefix who,
// plays who + "stay".
CharacterPtr createNonno(const std::string& who);
// An old man of the hospice (callers pass "Nonnetto"): registered as who, prefix who, plays who + "stay".
CharacterPtr createNonnetto(const std::string& who);
CharacterPtr createVecchietta();     // an old lady of the hospice, "Vecchietta" (her sheet has only "walk")
CharacterPtr createTommy();          // "Tommy" as a boy
CharacterPtr createTommyVeg();       // Tommy as an adult, "Tommy"
CharacterPtr createReception();      // the receptionist behind the desk, "Receptionist"
CharacterPtr createReceptionist();   // the receptionist walking, not registered, not started
CharacterPtr createReina();          // the nurse, not registered (scenes register her), not started
CharacterPtr createTonino();         // a fat boy, "Tonino"
CharacterPtr createSuora1();         // the first nun, "Suora 1", dir "r" unmirrored
CharacterPtr createSuora2();         // the second nun, "Suora 2"
CharacterPtr createSuora3();         // the third nun, also "Suora 2" (poses "off" and "on")
CharacterPtr createTommyStar();      // Tommy close up, "Tommy"
CharacterPtr createBambino();        // a boy, "Bambino"
// Agnese, registered under name ("Agnese" when none is given; callers pass "Agata" for Agata).
CharacterPtr createAgnese(std::optional<std::string> name = std::nullopt);
CharacterPtr createBidella();        // the caretaker woman, "Bidella", dir "r" unmirrored
CharacterPtr createCustode();        // the custodian, "Custode"
CharacterPtr createBecchino();       // the gravedigger, "Becchino"
CharacterPtr createTonya();          // Tonya, "Donna" (scenes register her again as "Tonya")
CharacterPtr createBarman();         // the barman, "barman"
CharacterPtr createEliseo();         // "Eliseo"
CharacterPtr createPescatore();      // a fisherman, "Pescatore" (poses "1", "2", "3")
CharacterPtr createPescivendolo();    // the fishmonger, "Omone", dir "r" and mirrored
CharacterPtr createBimbo();          // a small boy, "Bambino"
CharacterPtr createRasta();          // the rasta, "Rasta", dir "r" unmirrored
CharacterPtr createBarbone();        // the tramp, "Barbone"
CharacterPtr createFantasmaIpzia();  // the ghost, "Fantasma"
CharacterPtr createMama();           // a mother, "Signora"
CharacterPtr createSignora2();       // a second lady, "Signora 2"

// ---- The table ------------------------------------------------------------------------------------

struct SequenceDef {
    std::string name;
    std::string frames;  // the frame notation ("2x7,4,2,4")
    double time = 0;     // ms for one pass
    bool once = false;   // loopCount 1
    bool bounce = false;
};

struct SheetDef {
    std::string name;  // the image is "img/" + name + ".png"
    int frameWidth = 0, frameHeight = 0, frameCount = 0;
    int sheetWidth = 0, sheetHeight = 0;
    bool builtAtLoad = false;
    std::vector<SequenceDef> sequences;
};

// The 49 sheets in catalogue order.
const std::vector<SheetDef>& sheetTable();
const SheetDef* findSheet(const std::string& name);

// The frame list of a notation; nullopt when the notation is malformed (an empty item, a frame
// below 1, a repeat below 1, an unbalanced bracket, a range that runs backwards).
std::optional<std::vector<int>> parseFrames(const std::string& notation);
// A sheet's sequences as the sprite facility takes them.
std::vector<engine::Sequence> sequencesOf(const SheetDef& sheet);

}  // namespace personaggi
