// The character catalogue: the sheet table agrees with the art's sequence table, the frame
// notation, and what every factory hands back (sheet, speaker key, side, mirror, sequence).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "shell/util.h"
#include "tests/play/test_storyboard_room.h"

using namespace playtest;
using personaggi::CharacterPtr;

TEST(CharacterSheets, TheTableIsTheArtsSequenceTable) {
    std::ifstream in(std::string(BRINDLEMOOR_SOURCE_DIR) + "/assets/img/characters/sequences.txt");
    ASSERT_TRUE(in) << "the art's sequence table is missing";
    const std::regex header(R"(\[(\w+)\] frame (\d+)x(\d+) count (\d+) sheet (\d+)x(\d+) built (load|call))");
    std::vector<personaggi::SheetDef> art;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::smatch m;
        if (std::regex_match(line, m, header)) {
            art.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]),
                           m[7] == "load", {}});
            continue;
        }
        std::istringstream words(line);
        personaggi::SequenceDef q;
        std::string time, flag;
        words >> q.name >> q.frames >> time;
        q.time = std::stod(time.substr(1));
        while (words >> flag) {
            q.once = q.once || flag == "once";
            q.bounce = q.bounce || flag == "bounce";
        }
        ASSERT_FALSE(art.empty());
        art.back().sequences.push_back(q);
    }
    const auto& table = personaggi::sheetTable();
    ASSERT_EQ(table.size(), art.size());
    for (size_t i = 0; i < art.size(); ++i) {
        const auto &a = art[i], &t = table[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(t.name, a.name);
        EXPECT_EQ(std::tie(t.frameWidth, t.frameHeight, t.frameCount, t.sheetWidth, t.sheetHeight, t.builtAtLoad),
                  std::tie(a.frameWidth, a.frameHeight, a.frameCount, a.sheetWidth, a.sheetHeight, a.builtAtLoad));
        ASSERT_EQ(t.sequences.size(), a.sequences.size());
        for (size_t k = 0; k < a.sequences.size(); ++k) {
            const auto &x = t.sequences[k], &y = a.sequences[k];
            EXPECT_EQ(std::tie(x.name, x.frames, x.time, x.once, x.bounce),
                      std::tie(y.name, y.frames, y.time, y.once, y.bounce));
        }
    }
}

TEST(CharacterSheets, EverySequenceShowsFramesOfItsSheetAndEveryGridFitsItsSheet) {
    int atLoad = 0;
    for (const auto& s : personaggi::sheetTable()) {
        SCOPED_TRACE(s.name);
        atLoad += s.builtAtLoad;
        EXPECT_EQ(s.sheetWidth % s.frameWidth, 0);
        EXPECT_EQ(s.sheetHeight % s.frameHeight, 0);
        EXPECT_GE((s.sheetWidth / s.frameWidth) * (s.sheetHeight / s.frameHeight), s.frameCount);
        for (const auto& q : s.sequences) {
            auto frames = personaggi::parseFrames(q.frames);
            ASSERT_TRUE(frames) << q.name;
            for (int f : *frames) EXPECT_TRUE(f >= 1 && f <= s.frameCount) << q.name << " frame " << f;
            EXPECT_GT(q.time, 0);
        }
    }
    EXPECT_EQ(atLoad, 33);
}

TEST(CharacterSheets, TheFrameNotation) {
    struct Case {
        std::string notation;
        std::optional<std::vector<int>> frames;
    };
    using V = std::vector<int>;
    for (const Case& c : std::vector<Case>{{"2x7,4,2,4", V{2, 2, 2, 2, 2, 2, 2, 4, 2, 4}},
                                           {"1-3,2,1-4", V{1, 2, 3, 2, 1, 2, 3, 4}},
                                           {"(1,2)x3,1,3", V{1, 2, 1, 2, 1, 2, 1, 3}},
                                           {"5", V{5}},
                                           {"9-11x2", V{9, 10, 11, 9, 10, 11}},
                                           {"", std::nullopt},
                                           {"1,,2", std::nullopt},
                                           {"0", std::nullopt},
                                           {"3-1", std::nullopt},
                                           {"2x0", std::nullopt},
                                           {"(1,2", std::nullopt},
                                           {"(1,2)", std::nullopt},
                                           {"1,2,", std::nullopt},
                                           {"a", std::nullopt}}) {
        EXPECT_EQ(personaggi::parseFrames(c.notation), c.frames) << '"' << c.notation << '"';
    }
}

namespace {

struct FactoryCase {
    const char* factory;
    std::function<CharacterPtr()> make;
    std::string sheet;
    std::optional<std::string> speaker;  // nullopt: not registered
    std::optional<std::string> secondKey;
    std::string dir;  // "" when not registered
    bool mirrored;
    std::string sequence;
};

class CatalogueTest : public PlayTest {};

}  // namespace

TEST_F(CatalogueTest, EveryFactoryBuildsItsCharacter) {
    using personaggi::CharacterPtr;
    namespace P = personaggi;
    const std::nullopt_t none = std::nullopt;
    const std::vector<FactoryCase> cases = {
        {"createDetective", P::createDetective, "detectiveJrOld", "Junior", "jr", "l", false, "stay"},
        {"createYoungTimmy", P::createYoungTimmy, "timmy", "Timmy", none, "l", false, "stay"},
        {"createTony", P::createTony, "tony", "Tony", none, "l", false, "stay"},
        {"createIrma", P::createIrma, "irma", "Irma", none, "l", false, "stay"},
        {"createCoroner", P::createCoroner, "coroner", "Coroner", none, "l", false, "stay"},
        {"createLupo", P::createLupo, "lupo", none, none, "", false, "stay"},
        {"createTizioIpzia", P::createTizioIpzia, "tizioIpzia", "Tizio del quinto anno", none, "l", false, "stay"},
        {"createCapretta", P::createCapretta, "capretta", none, none, "", false, "stay"},
        {"createContadino", P::createContadino, "contadino", "Contadino", none, "l", false, "stay"},
        {"createSindaco", [] { return P::createSindaco(); }, "sindaco", "Sindaco", none, "l", false, "stay"},
        {"createSindaco(Annibale)", [] { return P::createSindaco("Annibale"); }, "sindaco", "Annibale", none, "l",
         false, "stay"},
        {"createAnacleto", P::createAnacleto, "anacleto", "Anacleto", none, "l", false, "stay"},
        {"createInserviente", P::createInserviente, "inserviente", none, none, "", false, "stay"},
        {"createBoss", P::createBoss, "boss", "Boss", none, "l", false, "stay"},
        {"createBossStanding", P::createBossStanding, "bossStanding", "Boss", none, "l", false, "stay"},
        {"createTimmyFace", P::createTimmyFace, "timmyFace", "Timmy", none, "l", false, "stay"},
        {"createTimmy", P::createTimmy, "timmyOld", "Timmy", none, "l", false, "stay"},
        {"createStrega", P::createStrega, "strega", "Vecchia", none, "l", false, "stay"},
        {"createJrHole", P::createJrHole, "jrhole", "Junior", "jrHole", "l", false, "stay"},
        {"createYoungJr", P::createYoungJr, "detectiveJr", "Junior", none, "l", false, "stay"},
        {"createNonno(Tony)", [] { return P::createNonno("Tony"); }, "nonno", "Nonno di Tony", none, "l", false,
         "Tonystay"},
        {"createNonnetto", [] { return P::createNonnetto("Nonnetto"); }, "nonno", "Nonnetto", none, "l", false,
         "Nonnettostay"},
        {"createVecchietta", P::createVecchietta, "vecchietta", "Vecchietta", none, "l", false, "walk"},
        {"createTommy", P::createTommy, "tommy", "Tommy", none, "l", false, "stay"},
        {"createTommyVeg", P::createTommyVeg, "tommyVeg", "Tommy", none, "l", false, "stay"},
        {"createReception", P::createReception, "reception", "Receptionist", none, "l", false, "stay"},
        {"createReceptionist", P::createReceptionist, "receptionist", none, none, "", false, "walk"},
        {"createReina", P::createReina, "reina", none, none, "", false, "walk"},
        {"createTonino", P::createTonino, "bambinoGrasso", "Tonino", none, "l", false, "stay"},
        {"createSuora1", P::createSuora1, "suora1", "Suora 1", none, "r", false, "stay"},
        {"createSuora2", P::createSuora2, "suora2", "Suora 2", none, "l", false, "stay"},
        {"createSuora3", P::createSuora3, "suora3", "Suora 2", none, "l", false, "off"},
        {"createTommyStar", P::createTommyStar, "tommystar", "Tommy", none, "l", false, "stay"},
        {"createBambino", P::createBambino, "bambino", "Bambino", none, "l", false, "stay"},
        {"createAgnese", [] { return P::createAgnese(); }, "agata", "Agnese", none, "l", false, "stay"},
        {"createAgnese(Agata)", [] { return P::createAgnese("Agata"); }, "agata", "Agata", none, "l", false, "stay"},
        {"createBidella", P::createBidella, "bidella", "Bidella", none, "r", false, "stay"},
        {"createCustode", P::createCustode, "bidello", "Custode", none, "l", false, "stay"},
        {"createBecchino", P::createBecchino, "becchino", "Becchino", none, "l", false, "stay"},
        {"createTonya", P::createTonya, "tonya", "Donna", none, "l", false, "stay"},
        {"createBarman", P::createBarman, "barman", "barman", none, "l", false, "stay"},
        {"createEliseo", P::createEliseo, "eliseo", "Eliseo", none, "l", false, "stay"},
        {"createPescatore", P::createPescatore, "pescatore", "Pescatore", none, "l", false, "1"},
        {"createPescivendolo", P::createPescivendolo, "pescivendolo", "Omone", none, "r", true, "stay"},
        {"createBimbo", P::createBimbo, "bimbo", "Bambino", none, "l", false, "stay"},
        {"createRasta", P::createRasta, "drel", "Rasta", none, "r", false, "stay"},
        {"createBarbone", P::createBarbone, "barbone", "Barbone", none, "l", false, "stay"},
        {"createFantasmaIpzia", P::createFantasmaIpzia, "fantasmaIpzia", "Fantasma", none, "l", false, "stay"},
        {"createMama", P::createMama, "mama", "Signora", none, "l", false, "stay"},
        {"createSignora2", P::createSignora2, "signora2", "Signora 2", none, "l", false, "stay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factory);
        personaggi::CleanpersonaggiAttivi();
        CharacterPtr s = c.make();
        ASSERT_TRUE(s);
        const personaggi::SheetDef* def = personaggi::findSheet(c.sheet);
        ASSERT_TRUE(def);
        EXPECT_EQ(s->sheet()->options().frameWidth, def->frameWidth);
        EXPECT_EQ(s->sheet()->options().frameHeight, def->frameHeight);
        EXPECT_EQ(s->sheet()->options().numFrames, def->frameCount);
        EXPECT_EQ(s->name, c.sheet);
        EXPECT_EQ(s->parent(), nullptr);  // the caller inserts it
        EXPECT_EQ(s->sequence(), c.sequence);
        EXPECT_EQ(s->xScale < 0, c.mirrored);
        if (c.speaker) {
            EXPECT_EQ(play::text(s, "name"), *c.speaker);
            EXPECT_EQ(play::maybeText(s, "secondKey"), c.secondKey);
            EXPECT_EQ(play::text(s, "dir"), c.dir);
            EXPECT_TRUE(s->isPlaying());
            ASSERT_EQ(personaggi::personaggiAttivi().size(), 1u);
            EXPECT_EQ(personaggi::personaggiAttivi()[0], s);
        } else {
            EXPECT_FALSE(play::has(s, "name"));
            EXPECT_FALSE(play::has(s, "dir"));
            EXPECT_FALSE(s->isPlaying());
            EXPECT_TRUE(personaggi::personaggiAttivi().empty());
        }
    }
}

TEST_F(CatalogueTest, TheCopAndTheCameoComePlacedAndPlayingInTheirGroups) {
    auto group = engine::newGroup(nullptr);
    auto cop = personaggi::createCop(120, 200, group);
    EXPECT_EQ(cop->parent(), group.get());
    EXPECT_DOUBLE_EQ(cop->x, 120);
    EXPECT_DOUBLE_EQ(cop->y, 200);
    EXPECT_EQ(cop->sequence(), "stay");
    EXPECT_TRUE(cop->isPlaying());
    auto pruno = personaggi::createilpruno(group, 300, 210);
    EXPECT_EQ(pruno->parent(), group.get());
    EXPECT_DOUBLE_EQ(pruno->x, 300);
    EXPECT_DOUBLE_EQ(pruno->y, 210);
    EXPECT_EQ(pruno->sequence(), "ok");
    EXPECT_TRUE(pruno->isPlaying());
    EXPECT_TRUE(play::flag(pruno, "walking"));
    EXPECT_TRUE(personaggi::personaggiAttivi().empty());
    group->removeSelf();
}

TEST_F(CatalogueTest, SheetsBuiltAtLoadAreSharedAndTheOthersAreBuiltForEachSprite) {
    auto a = personaggi::createTommy(), b = personaggi::createTommy();
    EXPECT_EQ(a->sheet(), b->sheet());
    auto c = personaggi::createTonino(), d = personaggi::createTonino();
    EXPECT_NE(c->sheet(), d->sheet());
    // Each sprite plays its own sequence.
    auto group = engine::newGroup(nullptr);
    group->insert(a);
    group->insert(b);
    a->setSequence("bike");
    a->play();
    g.advanceMs(600);
    EXPECT_EQ(b->sequence(), "stay");
    EXPECT_EQ(a->sequence(), "bike");
    group->removeSelf();
}

TEST_F(CatalogueTest, AGrandfatherTalksWithHisFamilyOfSequencesAndHisGrandsonsColour) {
    auto nonno = personaggi::createNonno("Timmy");
    EXPECT_EQ(play::text(nonno, "name"), "Nonno di Timmy");
    EXPECT_EQ(play::text(nonno, "prefix"), "Timmy");
    EXPECT_EQ(nonno->sequence(), "Timmystay");
    personaggi::talk("Nonno di Timmy");
    EXPECT_EQ(nonno->sequence(), "Timmytalk");
    personaggi::talk("");
    EXPECT_EQ(nonno->sequence(), "Timmystay");
    const auto& colour = personaggi::getColoreFromPersonaggio("Nonno di Timmy");
    const auto& timmy = personaggi::getColoreFromPersonaggio("Timmy");
    EXPECT_EQ(std::tie(colour.r, colour.g, colour.b), std::tie(timmy.r, timmy.g, timmy.b));
}

TEST_F(CatalogueTest, TwoNunsOfOneNameTalkTogetherAndTheCustodianStandsStillAfterHisLook) {
    auto group = engine::newGroup(nullptr);
    auto two = personaggi::createSuora2(), three = personaggi::createSuora3();
    auto custode = personaggi::createCustode();
    for (auto& s : {two, three, custode}) group->insert(s);
    personaggi::talk("Suora 2");
    EXPECT_EQ(two->sequence(), "talk");
    EXPECT_EQ(three->sequence(), "talk");
    g.advanceMs(6000);  // "stay" plays once: frames 5x4, 1x8, 3, 1, 3, 1, 3, 4x4 over 5000 ms
    EXPECT_EQ(custode->sequence(), "stay");
    EXPECT_EQ(custode->sheetFrame(), 4);
    EXPECT_FALSE(custode->isPlaying());
    group->removeSelf();
}

TEST_F(CatalogueTest, TheFishmongerTurnsBackToFaceLeftUnmirrored) {
    auto omone = personaggi::createPescivendolo();
    personaggi::turn(omone);
    EXPECT_EQ(play::text(omone, "dir"), "l");
    EXPECT_DOUBLE_EQ(omone->xScale, 1);
}
