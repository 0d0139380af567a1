// The character catalogue: the 49 sheets with their sequences, and the factories.
#include "play/catalogue.h"

#include <cctype>
#include <map>

#include "engine/engine.h"
#include "play/fields.h"
#include "shell/lifetime.h"

namespace personaggi {

namespace {

// Readable names for the bool fields of the tables. A kLoad sheet is built once and shared by its
// sprites, while a kCall sheet is built again for each new sprite.
constexpr bool kLoad = true, kCall = false;
// The first flag of a sequence chooses between playing once and looping, the second makes it
// bounce. Since they are given by position, a bouncing loop has to spell out kLoop before kBounce.
constexpr bool kOnce = true, kLoop = false, kBounce = true;

// Sequence lists that several sheets share, drawn on the same frame layout.
// A figure that stands blinking and talks: tizioIpzia, timmyFace, barbone, fantasmaIpzia.
const std::vector<SequenceDef> kStandAndTalk = {
    {"stay", "2x8,3,2,3,2", 5000},
    {"talk", "1,2", 500},
};
// A boy who walks, stands and talks: bambinoGrasso, bambino.
const std::vector<SequenceDef> kBoy = {
    {"walk", "1-3,2,1-4", 1000},
    {"stay", "4,2,4,2x7", 5000},
    {"talk", "2,5", 500},
};
// A lady who stands, walks and talks: mama, signora2.
const std::vector<SequenceDef> kLady = {
    {"stay", "1x4,3", 2000},
    {"walk", "4,5,4,6", 1000},
    {"talk", "1,2", 500},
};

// Frame size, count, sheet size, when the sheet is built, and the sequences: in catalogue order,
// the same table as assets/img/characters/sequences.txt, from which the sheets are drawn.
const std::vector<SheetDef> kSheets = {
    {"detectiveJrOld", 50, 80, 31, 350, 400, kLoad, {
         {"walk", "1-3,2", 800},
         {"run", "1-3,2", 300},
         {"stay", "2x7,4,2,4", 5000},
         {"think", "5x7,6,5,6", 5000},
         {"jump", "3", 5000, kOnce},
         {"take", "7", 5000, kOnce},
         {"talk", "2,8", 500},
         {"fall", "8", 500},
         {"passout", "4", 500},
         {"walkstay", "1-3", 800, kLoop, kBounce},
         {"walktalk", "1,8,3,8", 800},
         {"soppiattowalk", "9-11,10", 1000},
         {"soppiattotalk", "2,8", 500},
         {"soppiattostay", "2x7,4,2,4", 5000},
         {"boatwalk", "2x7,4,2,4", 5000},
         {"boatstay", "2x7,4,2,4", 5000},
         {"sitstay", "12x4,13,12x2,14x5", 5000},
         {"sittalk", "12,15", 500},
         {"infermierawalk", "16,17,16,18", 800},
         {"infermierastay", "16x6,19", 5000},
         {"infermieratalk", "16,20", 500},
         {"icetalk", "21,22", 500},
         {"icewalk", "21,22", 500},
         {"punch", "23", 100},
         {"hit", "24", 500},
         {"bottle", "25", 500},
         {"bottlestay", "26x7,27", 5000},
         {"bottletalk", "26,28", 500},
         {"funewalk", "29,30x2", 1000},
         {"funefall", "31", 500},
     }},
    {"timmy", 50, 50, 11, 150, 200, kLoad, {
         {"sit", "5", 100},
         {"cry", "6,7", 1000},
         {"walk", "1-3,2,1-4", 1000},
         {"stay", "2x4,4,2,4,2x3", 5000},
         {"talk", "2,8", 500},
         {"talkSit", "5,9", 1000},
         {"bike", "10,11", 1000},
         {"run", "1-3,2", 250},
         {"jump", "1", 1000},
         {"scivola", "5", 1000},
     }},
    {"tony", 50, 50, 16, 200, 200, kLoad, {
         {"push", "6,7", 1000},
         {"stayBlind", "5", 1000},
         {"talkBlind", "5,12", 500},
         {"walkBlind", "8-10", 500, kLoop, kBounce},
         {"walk", "1-3,2,1-4", 1000},
         {"stay", "2x2,4,2,4,2x5", 5000},
         {"talk", "2,11", 500, kLoop, kBounce},
         {"bike", "13,14", 500, kLoop, kBounce},
         {"push2", "15,16", 1000},
     }},
    {"irma", 50, 80, 4, 150, 160, kLoad, {
         {"stay", "1x4,2", 2000},
         {"talk", "1,3", 500},
         {"die", "4", 200, kOnce},
     }},
    {"ilpruno", 50, 80, 4, 150, 160, kCall, {
         {"ok", "1-4", 1000},
     }},
    {"coroner", 50, 80, 3, 100, 160, kLoad, {
         {"stay", "1,3,1x5", 2000},
         {"talk", "1,2", 500},
     }},
    {"lupo", 80, 50, 4, 160, 100, kCall, {
         {"stay", "1,2", 2000},
         {"walk", "3", 500},
     }},
    {"tizioIpzia", 80, 128, 3, 160, 256, kCall, kStandAndTalk},
    {"capretta", 80, 50, 4, 160, 100, kCall, {
         {"stay", "1,2,4", 2000},
         {"walk", "3", 500},
     }},
    {"contadino", 50, 80, 4, 150, 160, kCall, {
         {"stay", "1x3,2x3,1x3,2x3,3x3,4x8", 2000},
         {"talk", "1,4", 500},
         {"walk", "4", 500},
     }},
    {"sindaco", 120, 100, 14, 360, 500, kCall, {
         {"stay", "1x6,2", 2000},
         {"talk", "1,3", 500},
         {"badhandsup", "11,4", 100, kOnce},
         {"badhandsuptalk", "11,10", 500},
         {"badstay", "4x5,5,4", 2000},
         {"badtalk", "4,6", 500},
         {"badwalk", "7,8,7,9", 1000},
         {"badrun", "7,8,7,9", 300},
         {"punch", "12", 100},
         {"hit", "13", 500},
         {"passoutstay", "14", 500},
         {"passouttalk", "13,14", 500},
     }},
    {"anacleto", 50, 80, 7, 150, 240, kLoad, {
         {"stay", "1,2", 2000},
         {"talk", "1,2", 500},
         {"walk", "1,7", 500},
         {"die", "3-6", 200, kOnce},
     }},
    {"inserviente", 50, 80, 4, 150, 160, kLoad, {
         {"stay", "1,2,1,2,1,2,3,2,1,2,1,4", 1000},
     }},
    {"boss", 50, 50, 6, 100, 150, kLoad, {
         {"talk", "1,2", 500},
         {"scream", "5,6", 500},
         {"screamtalk", "5,6", 500},
         {"screamstay", "2x6,4,2,4,2", 3000},
         {"stay", "2x6,4,2,4,2", 3000},
     }},
    {"bossStanding", 50, 80, 5, 150, 160, kLoad, {
         {"stay", "2x8,3,2,3,2", 5000},
         {"talk", "1,2", 500},
         {"walk", "4,2,5,2", 800},
     }},
    {"cop", 50, 80, 2, 100, 80, kCall, {
         {"stay", "1x2,2", 3000},
     }},
    {"timmyFace", 200, 200, 3, 400, 400, kCall, kStandAndTalk},
    {"timmyOld", 50, 80, 12, 200, 240, kLoad, {
         {"stay", "8", 5000},
         {"talk", "7,8", 500},
         {"standstay", "1,2,1x8,2", 5000},
         {"standtalk", "1,3", 500},
         {"standwalk", "4-6,5", 1000},
         {"bottle", "9", 5000},
         {"bottlestay", "10,11,10x4", 5000},
         {"bottletalk", "10,12", 500},
     }},
    {"strega", 50, 80, 9, 200, 240, kLoad, {
         {"stay", "1-3", 1000},
         {"walk", "3,4", 500},
         {"fall", "5", 500},
         {"talk", "1,6", 500},
         {"run", "7,8", 250},
         {"kill", "9", 500},
         {"jump", "7", 500},
         {"scivola", "9", 500},
     }},
    {"jrhole", 32, 32, 4, 64, 64, kLoad, {
         {"stay", "1x7,2,1,2", 5000},
         {"arm", "3", 5000},
         {"talk", "1,4", 500},
     }},
    {"detectiveJr", 50, 50, 21, 250, 250, kLoad, {
         {"walk", "1-3,2,1-4", 1000},
         {"stay", "2x7,4,2,4", 5000},
         {"pickDown", "13", 100},
         {"pickUp", "14", 100},
         {"talk", "2,15", 500},
         {"bike", "5-8", 1000},
         {"walkLight", "9-11", 375, kLoop, kBounce},
         {"stayLight", "10x7,12,10,12", 5000},
         {"talkLight", "10,16", 500},
         {"scopa", "17,18", 1000},
         {"shooter", "19-21,20", 500},
         {"shooterwalk", "19-21,20", 500},
         {"shooterstay", "20", 500},
     }},
    {"nonno", 50, 60, 16, 200, 240, kLoad, {
         {"Timmystay", "1x6,3,1x2,3", 5000},
         {"Timmytalk", "1,2", 500},
         {"Tonystay", "4x6,6,4,6", 5000},
         {"Tonytalk", "4,5", 500},
         {"Tommystay", "7,9,7x4", 5000},
         {"Tommytalk", "7,8", 500},
         {"Juniorstay", "10x3,12,10x3,12", 5000},
         {"Juniortalk", "10,11", 500},
         {"Nonnettostay", "13x3,15,13x3,15", 5000},
         {"Nonnettotalk", "13,14", 500},
         {"Nonnettodie", "16", 500},
     }},
    {"vecchietta", 50, 80, 3, 100, 160, kLoad, {
         {"walk", "1-3", 1000, kOnce},
     }},
    {"tommy", 50, 50, 12, 150, 200, kLoad, {
         {"walk", "1-3,2,1-4", 1000},
         {"stay", "4,2,4,2x7", 5000},
         {"talk", "2,5", 500},
         {"bike", "6,7", 1000},
         {"push", "8", 1000},
         {"incastratostay", "9x9,11", 5000},
         {"incastratotalk", "9,10", 500},
         {"push2stay", "2,12", 500},
         {"push3stay", "2,12", 200},
     }},
    {"tommyVeg", 50, 100, 10, 200, 300, kLoad, {
         {"walk", "5,4,6,4", 1000},
         {"stay", "3x7,1,3,1,3x4", 5000},
         {"talk", "3,2", 500},
         {"bottle", "7", 500},
         {"bottlestay", "8,9,8x6,9", 5000},
         {"bottletalk", "8,10", 500},
     }},
    {"reception", 200, 100, 4, 200, 400, kLoad, {
         {"stay", "1,3,1,3,1,3,1x3", 5000},
         {"talk", "1,2", 500},
         {"gone", "4", 500},
     }},
    {"receptionist", 80, 80, 3, 160, 160, kLoad, {
         {"walk", "1-3", 500},
     }},
    {"reina", 50, 80, 14, 250, 240, kLoad, {
         {"walk", "7,8,7,9", 1000},
         {"stay", "2x5,3,2x3,3,2", 5000},
         {"talk", "1,2", 500},
         {"back", "7", 500},
         {"poison", "4,5", 500},
         {"kill", "13", 1000},
         {"oldtalk", "10,11", 1000},
         {"oldwalk", "7,8,7,9", 1000},
         {"oldstay", "11x4,12,11,12,11", 5000},
         {"die", "14", 5000},
     }},
    {"bambinoGrasso", 50, 50, 5, 100, 150, kCall, kBoy},
    {"suora1", 50, 80, 5, 150, 160, kLoad, {
         {"walk", "1-3", 800, kLoop, kBounce},
         {"stay", "5,4,5x7", 5000},
         {"talk", "2,4", 500},
         {"walkstay", "1-3", 800, kLoop, kBounce},
         {"walktalk", "1,4,3", 800, kLoop, kBounce},
     }},
    {"suora2", 50, 80, 5, 150, 160, kLoad, {
         {"walk", "1-3", 1000, kLoop, kBounce},
         {"stay", "2x4,5", 5000},
         {"talk", "2,4", 500},
     }},
    {"suora3", 50, 80, 4, 150, 160, kLoad, {
         {"off", "1,2", 1000},
         {"on", "3", 1000},
         {"talk", "3,4", 500},
     }},
    {"tommystar", 150, 150, 2, 150, 300, kLoad, {
         {"stay", "1", 1000},
         {"talk", "1,2", 500},
     }},
    {"bambino", 50, 50, 5, 100, 150, kLoad, kBoy},
    {"agata", 52, 80, 6, 156, 160, kLoad, {
         {"jump", "4,5", 250},
         {"stay", "1x5,2", 5000},
         {"talk", "1,3", 500},
         {"stand", "6", 500},
     }},
    {"bidella", 50, 80, 5, 150, 160, kLoad, {
         {"stay", "(1,2)x7,1,3", 3000},
         {"talk", "1,4", 500},
     }},
    {"bidello", 50, 80, 5, 150, 160, kLoad, {
         {"stay", "5x4,1x8,3,1,3,1,3,4x4", 5000, kOnce},
         {"talk", "1,2", 500},
     }},
    {"becchino", 100, 32, 6, 100, 192, kLoad, {
         {"off", "6x4,4,5,6x11", 5000},
         {"stay", "1x5,2,1x2", 5000},
         {"talk", "1,3", 500},
     }},
    {"tonya", 50, 80, 13, 250, 240, kLoad, {
         {"stay", "2x3,1", 2000},
         {"talk", "2,3", 500},
         {"standstay", "8x3,7", 2000},
         {"standtalk", "8,9", 500},
         {"glassesstay", "5x3,4", 2000},
         {"glassestalk", "5,6", 500},
         {"bottle", "10", 500},
         {"bottlestay", "11x3,12,11,12,11x2,12", 5000},
         {"bottletalk", "11,13", 500},
     }},
    {"barman", 50, 80, 2, 100, 80, kLoad, {
         {"stay", "1,2", 500},
     }},
    {"eliseo", 50, 80, 8, 200, 160, kCall, {
         {"died", "8", 2000, kOnce},
         {"die", "4-7", 2000, kOnce},
         {"stay", "1x8,3", 5000},
         {"talk", "2,1", 500},
     }},
    {"pescatore", 50, 80, 6, 150, 160, kLoad, {
         {"1", "1x3,2,1x7", 5000},
         {"2", "3x10,4", 5000},
         {"3", "5x6,6,5x2,6,5", 5000},
     }},
    {"pescivendolo", 80, 100, 7, 240, 300, kLoad, {
         {"stay", "5,6x4,1-4", 5000},
         {"talk", "2,3", 500},
         {"schiaffo", "7", 100, kOnce},
     }},
    {"bimbo", 50, 50, 5, 100, 150, kCall, {
         {"stay", "1,2", 500},
         {"talk", "4,5", 500},
     }},
    {"drel", 50, 80, 3, 100, 160, kCall, {
         {"stay", "1,2,1x5,2", 5000},
         {"talk", "1,3", 500},
     }},
    {"barbone", 50, 80, 3, 100, 160, kCall, kStandAndTalk},
    {"fantasmaIpzia", 50, 80, 3, 100, 160, kCall, kStandAndTalk},
    {"mama", 50, 80, 6, 150, 160, kCall, kLady},
    {"signora2", 50, 80, 6, 150, 160, kCall, kLady},
};

// What a factory does besides building the sprite.
struct FactoryDef {
    // Must be the name of an entry in kSheets; with any other name make returns nullptr.
    const char* sheet;
    const char* speaker;    // nullptr: not registered
    const char* secondKey;  // nullptr: none
    const char* dir;        // nullptr: as registration leaves it ("l")
    // Like dir, this has an effect only when speaker is set, because make handles both inside that
    // branch.
    bool mirrored = false;
};

// The two things a sprite is made from. A copy shares the picture through the pointer but has its
// own list of sequences.
struct Built {
    std::shared_ptr<engine::ImageSheet> sheet;
    std::vector<engine::Sequence> sequences;
};

// Sheets built at load: made together on the first call of any factory, shared for the run.
struct Shared {
    // Set by loadSharedSheets; separate from the map so that the test does not depend on what was
    // built.
    bool loaded = false;
    // Keyed by sheet name, and holds just the kLoad sheets.
    std::map<std::string, Built> sheets;
};

Shared& shared() { return game::untilReset<Shared>(); }

// Turns a table entry into engine objects. The sheet size and frame size together give the grid:
// irma has frames of 50 x 80 on 150 x 160, so three columns and two rows, of which numFrames uses
// the first 4 of 6 cells.
Built buildSheet(const SheetDef& def) {
    engine::SheetOptions o;
    o.frameWidth = def.frameWidth;
    o.frameHeight = def.frameHeight;
    o.numFrames = def.frameCount;
    o.sheetContentWidth = def.sheetWidth;
    o.sheetContentHeight = def.sheetHeight;
    // The picture's file name comes from the sheet name, so renaming an entry means renaming its
    // picture and the name its factory passes.
    return Built{engine::ImageSheet::load("img/" + def.name + ".png", o), sequencesOf(def)};
}

void loadSharedSheets() {
    auto& s = shared();
    // Each call of newCharacter comes through here; after the first one this test is all the work
    // left.
    if (s.loaded) return;
    // Set before the loop, so the building is tried once and is not started again by a later call,
    // whatever the loads return.
    s.loaded = true;
    for (const auto& def : kSheets)
        if (def.builtAtLoad) s.sheets[def.name] = buildSheet(def);
}

// A new sprite of the sheet, in no group, not started.
CharacterPtr newCharacter(const std::string& sheetName) {
    // Runs for kCall sheets as well, so the first sprite of any kind pays for building all the
    // kLoad sheets.
    loadSharedSheets();
    const SheetDef* def = findSheet(sheetName);
    if (!def) return nullptr;
    // For a kLoad sheet the map entry is sure to exist, since loadSharedSheets has run, and
    // copying it shares the picture. A kCall sheet is built here and belongs to this sprite, so
    // nothing keeps it in the map.
    Built b;
    if (def->builtAtLoad)
        b = shared().sheets[sheetName];
    else
        b = buildSheet(*def);
    // The sprite is in no group yet, so the returned pointer is its sole owner until a caller
    // inserts it.
    auto sprite = std::make_shared<engine::SpriteObject>(b.sheet, b.sequences);
    sprite->name = sheetName;  // for tests and the display-tree dump
    return sprite;
}

// The common steps: the sprite, its registration and what its entry says besides.
CharacterPtr make(const FactoryDef& f) {
    // The registration needs an existing sprite, so an unknown sheet ends here with nullptr and
    // registers nothing.
    auto c = newCharacter(f.sheet);
    if (!c) return nullptr;
    // An entry without a speaker gives the bare sprite: no registration, no direction and no
    // mirroring, even if the entry names them.
    if (f.speaker) {
        // The test on secondKey is needed because building a std::string from a null pointer is
        // undefined; no key becomes an empty optional.
        createPersonaggio(c, f.speaker, f.secondKey ? std::optional<std::string>(f.secondKey) : std::nullopt);
        // Comes after the registration, which sets a direction of its own that this one replaces.
        if (f.dir) play::setText(c, "dir", f.dir);
        // Changes the sign and keeps the size, so a scale of 1 becomes -1 and one of 0.5 becomes
        // -0.5.
        if (f.mirrored) c->xScale *= -1;
    }
    return c;
}

// One sheet of old men, each a family of sequences named by its prefix.
CharacterPtr makeOldMan(const std::string& speaker, const std::string& who) {
    // The prefix picks the figure within the nonno sheet: who "Tony" starts "Tonystay", next to
    // "Tonytalk". who must therefore be Timmy, Tony, Tommy, Junior or Nonnetto, the five that have
    // a stay sequence there, in this exact spelling.
    auto c = newCharacter("nonno");
    createPersonaggio(c, speaker);
    play::setText(c, "prefix", who);
    c->setSequence(who + "stay");
    c->play();
    return c;
}

// Declared ahead because the two parsers call each other: a list is made of items, and a bracketed
// item holds a list.
bool parseInto(const std::string& s, size_t& pos, std::vector<int>& out, int depth);

// A whole number at pos; false when there is none.
bool number(const std::string& s, size_t& pos, int& out) {
    // Kept to tell afterwards whether a digit was read; comparing the value with 0 would not tell
    // "0" from no number at all.
    size_t start = pos;
    long long v = 0;
    // The cast matters: isdigit is undefined for negative values, which a plain char may hold.
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        v = v * 10 + (s[pos] - '0');
        // Tested after every digit, so a long run of digits cannot overflow v. 100000 still passes
        // and 100001 is refused.
        if (v > 100000) return false;
        ++pos;
    }
    out = static_cast<int>(v);
    // pos moves past the digits, so the caller goes on at the sign that follows. On a failure pos
    // may have moved too, and the parse as a whole is given up.
    return pos > start;
}

// One item: N, A-B, NxK or (list)xK.
bool parseItem(const std::string& s, size_t& pos, std::vector<int>& out, int depth) {
    // Collects one item before repeating it, so a factor applies to that item alone: "2,4x2" gives
    // 2, 4, 4. In the same way "1-3" gives 1, 2, 3, "2x7" gives seven 2s, and "(1,2)x7" gives
    // fourteen frames.
    std::vector<int> item;
    if (pos < s.size() && s[pos] == '(') {
        ++pos;
        // The inner list stops at the first sign that is not part of it, which has to be the
        // closing bracket tested next.
        if (!parseInto(s, pos, item, depth + 1)) return false;
        if (pos >= s.size() || s[pos] != ')') return false;
        ++pos;
        // Looks at the "x" without stepping over it; the shared code for repeats below reads it.
        if (pos >= s.size() || s[pos] != 'x') return false;  // a bracket is always repeated
    } else {
        int a = 0;
        // Frames count from 1, so a 0 is refused here, as is an item that does not start with a
        // digit.
        if (!number(s, pos, a) || a < 1) return false;
        if (pos < s.size() && s[pos] == '-') {
            ++pos;
            int b = 0;
            // Ranges run upwards: "3-1" is refused, and "2-2" gives the single frame 2.
            if (!number(s, pos, b) || b < a) return false;
            for (int f = a; f <= b; ++f) item.push_back(f);
        } else {
            item.push_back(a);
        }
    }
    // Stays 1 for an item without a factor. A range may take one too, without brackets: "1-3x2"
    // gives 1, 2, 3, 1, 2, 3.
    int times = 1;
    if (pos < s.size() && s[pos] == 'x') {
        ++pos;
        // "x0" is refused, since it would make the item vanish and could leave a sequence with no
        // frames.
        if (!number(s, pos, times) || times < 1) return false;
    }
    for (int i = 0; i < times; ++i) out.insert(out.end(), item.begin(), item.end());
    return true;
}

bool parseInto(const std::string& s, size_t& pos, std::vector<int>& out, int depth) {
    // Limits the recursion. The outermost list has depth 0 and each bracket adds 1, so four nested
    // brackets are read and a fifth makes the notation invalid.
    if (depth > 4) return false;
    for (;;) {
        // Also refuses a comma at the end: after "1," the next item finds no digit.
        if (!parseItem(s, pos, out, depth)) return false;
        if (pos < s.size() && s[pos] == ',') {
            ++pos;
            continue;
        }
        // Any sign other than a comma ends the list without an error. Whether that sign may stand
        // there is for the caller to check: a bracket expects ")", and parseFrames expects the end
        // of the text.
        return true;
    }
}

}  // namespace

// ---- The table ------------------------------------------------------------------------------------

const std::vector<SheetDef>& sheetTable() { return kSheets; }

// Compares names exactly and returns the first match. The pointer leads into the constant table,
// so callers may keep it but must not delete it.
const SheetDef* findSheet(const std::string& name) {
    for (const auto& s : kSheets)
        if (s.name == name) return &s;
    return nullptr;
}

std::optional<std::vector<int>> parseFrames(const std::string& notation) {
    std::vector<int> out;
    size_t pos = 0;
    // The second test catches leftovers: "1,2)" parses as a list up to the bracket, with pos at 3
    // of 4, and is refused as a whole. No partial list is returned.
    if (!parseInto(notation, pos, out, 0) || pos != notation.size()) return std::nullopt;
    return out;
}

// Translates the compact table form into the engine's sequences, in the order of the table. The
// frame notation is expanded here: "2x8,3,2,3,2" becomes twelve frame numbers.
std::vector<engine::Sequence> sequencesOf(const SheetDef& sheet) {
    std::vector<engine::Sequence> out;
    for (const auto& d : sheet.sequences) {
        engine::Sequence q;
        q.name = d.name;
        // Notation that cannot be read falls back to frame 1, so the sequence still exists under
        // its name and has a picture to show.
        q.frames = parseFrames(d.frames).value_or(std::vector<int>{1});
        q.time = d.time;
        // A loop count of 1 plays the frames once; 0 is used for sequences that go on repeating.
        q.loopCount = d.once ? 1 : 0;
        q.loopDirection = d.bounce ? engine::LoopDirection::Bounce : engine::LoopDirection::Forward;
        out.push_back(std::move(q));
    }
    return out;
}

// ---- The factories --------------------------------------------------------------------------------

CharacterPtr createDetective() {
    // Registered with a second key besides the speaker name, which of these factories only this
    // one and createJrHole do.
    auto c = make({"detectiveJrOld", "Junior", "jr", nullptr});
    // A disguise follows the hero from room to room.
    const std::string prefix = getJrPrefix();
    play::setText(c, "prefix", prefix);
    // The prefix selects the outfit: "infermiera" starts "infermierastay", and no prefix starts
    // plain "stay". A prefix needs its own stay sequence in the detectiveJrOld sheet for this to
    // find one.
    c->setSequence(prefix + "stay");
    c->play();
    return c;
}

// The usual pattern: make builds and registers the sprite, with no second key and no direction of
// its own. make starts no sequence, unlike createDetective and makeOldMan.
CharacterPtr createYoungTimmy() { return make({"timmy", "Timmy", nullptr, nullptr}); }
CharacterPtr createTony() { return make({"tony", "Tony", nullptr, nullptr}); }
CharacterPtr createIrma() { return make({"irma", "Irma", nullptr, nullptr}); }

CharacterPtr createilpruno(const engine::GroupPtr& group, double x, double y) {
    // Goes past make, so this figure is not registered as a speaker; it is placed, flagged as
    // walking and started right here.
    auto c = newCharacter("ilpruno");
    c->x = x;
    c->y = y;
    // The group may be null; the sprite then has no parent and lives through the returned pointer.
    if (group) group->insert(c);
    play::setFlag(c, "walking", true);
    // "ok" is the one sequence of this sheet, so a change of its name in the table must be made
    // here too.
    c->setSequence("ok");
    c->play();
    return c;
}

CharacterPtr createCoroner() { return make({"coroner", "Coroner", nullptr, nullptr}); }
// Without a speaker name make returns the plain sprite and sets no direction.
CharacterPtr createLupo() { return make({"lupo", nullptr, nullptr, nullptr}); }
CharacterPtr createTizioIpzia() { return make({"tizioIpzia", "Tizio del quinto anno", nullptr, nullptr}); }
CharacterPtr createCapretta() { return make({"capretta", nullptr, nullptr, nullptr}); }
CharacterPtr createContadino() { return make({"contadino", "Contadino", nullptr, nullptr}); }

CharacterPtr createSindaco(std::optional<std::string> name) {
    // A named local is needed because FactoryDef stores a bare char pointer; the string has to
    // live until make returns. The caller's name replaces the default speaker, while the sheet
    // stays the same.
    const std::string speaker = name.value_or("Sindaco");
    return make({"sindaco", speaker.c_str(), nullptr, nullptr});
}

CharacterPtr createAnacleto() { return make({"anacleto", "Anacleto", nullptr, nullptr}); }
CharacterPtr createInserviente() { return make({"inserviente", nullptr, nullptr, nullptr}); }
CharacterPtr createBoss() { return make({"boss", "Boss", nullptr, nullptr}); }
CharacterPtr createBossStanding() { return make({"bossStanding", "Boss", nullptr, nullptr}); }

// Placed and started like createilpruno and likewise not registered, but without the walking flag.
// A null group leaves the sprite for the caller to insert.
CharacterPtr createCop(double x, double y, const engine::GroupPtr& group) {
    auto c = newCharacter("cop");
    c->y = y;
    c->x = x;
    c->setSequence("stay");
    c->play();
    if (group) group->insert(c);
    return c;
}

CharacterPtr createTimmyFace() { return make({"timmyFace", "Timmy", nullptr, nullptr}); }
// Speaks under the same name as createYoungTimmy and createTimmyFace; the three differ in their
// sheets, and so in the sequences a scene can ask for.
CharacterPtr createTimmy() { return make({"timmyOld", "Timmy", nullptr, nullptr}); }
CharacterPtr createStrega() { return make({"strega", "Vecchia", nullptr, nullptr}); }
CharacterPtr createJrHole() { return make({"jrhole", "Junior", "jrHole", nullptr}); }
CharacterPtr createYoungJr() { return make({"detectiveJr", "Junior", nullptr, nullptr}); }
// The speaker name and the prefix differ here: "Timmy" registers "Nonno di Timmy" and plays
// "Timmystay".
CharacterPtr createNonno(const std::string& who) { return makeOldMan("Nonno di " + who, who); }
// Here one word serves as both speaker and prefix, so it must match a family in the sheet, as
// "Nonnetto" does.
CharacterPtr createNonnetto(const std::string& who) { return makeOldMan(who, who); }
CharacterPtr createVecchietta() { return make({"vecchietta", "Vecchietta", nullptr, nullptr}); }
CharacterPtr createTommy() { return make({"tommy", "Tommy", nullptr, nullptr}); }
CharacterPtr createTommyVeg() { return make({"tommyVeg", "Tommy", nullptr, nullptr}); }
CharacterPtr createReception() { return make({"reception", "Receptionist", nullptr, nullptr}); }
CharacterPtr createReceptionist() { return make({"receptionist", nullptr, nullptr, nullptr}); }
CharacterPtr createReina() { return make({"reina", nullptr, nullptr, nullptr}); }
// The factory, sheet and speaker names need not agree: this one draws from bambinoGrasso, as
// createCustode does from bidello and createRasta from drel.
CharacterPtr createTonino() { return make({"bambinoGrasso", "Tonino", nullptr, nullptr}); }
// Sets the direction to "r" without turning the picture; createPescivendolo is the factory that
// asks for both.
CharacterPtr createSuora1() { return make({"suora1", "Suora 1", nullptr, "r"}); }
CharacterPtr createSuora2() { return make({"suora2", "Suora 2", nullptr, nullptr}); }
CharacterPtr createSuora3() { return make({"suora3", "Suora 2", nullptr, nullptr}); }
CharacterPtr createTommyStar() { return make({"tommystar", "Tommy", nullptr, nullptr}); }
CharacterPtr createBambino() { return make({"bambino", "Bambino", nullptr, nullptr}); }

CharacterPtr createAgnese(std::optional<std::string> name) {
    // As in createSindaco, the local string keeps the speaker's characters alive during make. The
    // figure comes from the agata sheet, whichever name is given.
    const std::string speaker = name.value_or("Agnese");
    return make({"agata", speaker.c_str(), nullptr, nullptr});
}

CharacterPtr createBidella() { return make({"bidella", "Bidella", nullptr, "r"}); }
CharacterPtr createCustode() { return make({"bidello", "Custode", nullptr, "l"}); }
CharacterPtr createBecchino() { return make({"becchino", "Becchino", nullptr, "l"}); }
CharacterPtr createTonya() { return make({"tonya", "Donna", nullptr, "l"}); }
CharacterPtr createBarman() { return make({"barman", "barman", nullptr, "l"}); }
CharacterPtr createEliseo() { return make({"eliseo", "Eliseo", nullptr, nullptr}); }
CharacterPtr createPescatore() { return make({"pescatore", "Pescatore", nullptr, nullptr}); }
// Faces right mirrored, so that a turn brings it back to "l" unmirrored.
CharacterPtr createPescivendolo() { return make({"pescivendolo", "Omone", nullptr, "r", true}); }
// Uses the speaker name of createBambino with another sheet, which has no walk sequence.
CharacterPtr createBimbo() { return make({"bimbo", "Bambino", nullptr, nullptr}); }
CharacterPtr createRasta() { return make({"drel", "Rasta", nullptr, "r"}); }
CharacterPtr createBarbone() { return make({"barbone", "Barbone", nullptr, nullptr}); }
CharacterPtr createFantasmaIpzia() { return make({"fantasmaIpzia", "Fantasma", nullptr, nullptr}); }
CharacterPtr createMama() { return make({"mama", "Signora", nullptr, nullptr}); }
CharacterPtr createSignora2() { return make({"signora2", "Signora 2", nullptr, nullptr}); }

}  // namespace personaggi
