// Chapter 6's kit: the street, the villa and the woods. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base (the grown-up detective in the snow).
#pragma once

#include <functional>
#include <string>

#include "engine/display.h"
#include "play/catalogue.h"
#include "play/kit.h"
#include "play/room.h"
#include "shell/util_effects.h"
#include "shell/util_weather.h"

namespace cap6 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap6"};
// The street: the abduction, the tramp's stretch, the spot where Tonya was taken.
inline constexpr play::SceneId kAbduction{"cap6_stradaTonya"};
inline constexpr play::SceneId kFirstScene = kAbduction;
inline constexpr play::SceneId kTrampStreet{"cap6_stradaBarbone"};
inline constexpr play::SceneId kWalletStreet{"cap6_stradaTonya2"};
// The villa's grounds: the gate (outside it, or the yard inside), its side with the fence, the
// gardener's shed, the garage, the front door.
inline constexpr play::SceneId kVillaGate{"cap6_ingressoVilla"};
inline constexpr play::SceneId kVillaSide{"cap6_retroVilla"};
inline constexpr play::SceneId kShed{"cap6_capanna"};
inline constexpr play::SceneId kGarage{"cap6_garageVilla"};
inline constexpr play::SceneId kVillaDoor{"cap6_entrataVilla"};
// Inside: the hall with the statue, the corridor behind it, the room of the busts.
inline constexpr play::SceneId kHall{"cap6_villaAtrio"};
inline constexpr play::SceneId kCorridor{"cap6_villaInterno"};
inline constexpr play::SceneId kBustsRoom{"cap6_villaStanzaStatue"};
// The rooms the hall and the corridor lead on to (the compass, the twins, the music box).
inline constexpr play::SceneId kCompassRoom{"cap6_villaStanzaBussola"};
inline constexpr play::SceneId kTwinsRoom{"cap6_villaStanzaGemelli"};
inline constexpr play::SceneId kMusicBoxRoom{"cap6_villaStanzaCarillon"};
// Beyond the music box: the piano room.
inline constexpr play::SceneId kPianoRoom{"cap6_villaStanzaPiano"};
// ---- The piano room's far side: the dark room behind the sliding bookcase, and the car it sends the
// hero after (the chase).
inline constexpr play::SceneId kDarkRoom{"cap6_villaStanzaTorture"};
// ---- The chase and the woods: the car chase and its crash, the forest road by the wreck, the
// woods behind it where the mayor hides, the endless snowy forest, and the rope beyond it.
inline constexpr play::SceneId kChase{"cap6_incidenteAuto"};
inline constexpr play::SceneId kForestRoad{"cap6_boscoLimo"};
inline constexpr play::SceneId kBehindTheWreck{"cap6_boscoLimoBack"};
inline constexpr play::SceneId kEndlessForest{"cap6_boscoLoop"};
inline constexpr play::SceneId kRope{"cap6_boscoFune"};
// Behind the wreck: the blood tracks have led to the mayor.
inline constexpr play::Flag kMayorShown{"sindacoShowed"};
namespace lines {
// The crash (1240, 1241); the forest road's two comments; the blood tracks (1244 to 1248); the talk
// by the mayor (1249 to 1254, the siren at 1253); the endless forest: arrival, the ghosts, the rope.
inline constexpr int kAfterTheCrash = 1240, kAfterTheCrashEnd = 1241, kByTheWreck = 1242, kRoadEnds = 1243,
                     kBloodTracks = 1244, kBloodTracksEnd = 1248, kMayorTalk = 1249, kMayorSiren = 1253,
                     kMayorTalkEnd = 1254, kForestArrival = 1255, kGhostsCome = 1256, kGhostsFarEnough = 1450;
}  // namespace lines
// ---- The rope, the frozen lake and the ambush: the crossing over the gorge, the lake whose ice
// slides under the hero and cracks, the clearing where the mayor waits behind a tree, and the
// chapel the blow sends him to.
inline constexpr play::SceneId kFrozenLake{"cap6_boscoLagoGhiacciato"};
inline constexpr play::SceneId kAmbush{"cap6_boscoTramortito"};
inline constexpr play::SceneId kChapel{"cap6_cappella"};
// Falls from the rope, counted over every visit; the tenth unlocks the rope's achievement.
inline constexpr play::Counter kRopeFalls{"ach_funeGameOverCount"};
inline constexpr int kRopeFallsForAchievement = 10;
inline constexpr int kRopeAchievement = 16;
namespace lines {
// The rope's end, the fall and the other side; the lake on arrival and at frames 500, 1000 and 1500;
// the clearing on arrival and where the tracks stop.
inline constexpr int kRopeEnd = 1451, kRopeFall = 753, kRopeCrossed = 1257, kLakeArrival = 1259, kLakeFish = 1260,
                     kLakeMammoth = 1261, kLakeMermaid = 1262, kClearing = 1263, kTracksStop = 1264;
}  // namespace lines
// ---- The chapel and the fight: the hero tied on the chapel floor while the mayor cooks, the punch
// that frees him, and the fight with its two bars (in the chapel, or in the snow if he flees).
inline constexpr play::SceneId kPunch{"cap6_fight"};
inline constexpr play::SceneId kFight{"cap6_fightRound1"};
// Where the fight leads once the mayor is beaten.
inline constexpr play::SceneId kAftermath{"cap6_annibaleDead"};
// The mayor's speaker key once he is unmasked, and the names over the fight's bars (the same in every
// language).
inline constexpr const char* kMayorKey = "Annibale";
inline constexpr const char* kHeroName = "Junior";
namespace lines {
// The chapel: his waking line, the talk (the mayor comes out of the dark at 1275), the first menu
// (1278 spit, 1281 keep quiet) and the line after it, the phone (1288), the ritual's two menus
// (1289 and 1292; 1295 the dagger, 1298 one more word).
inline constexpr int kChapelWakes = 1265, kChapelTalkEnd = 1277, kMayorSteps = 1275, kSpit = 1278, kKeepQuiet = 1281,
                     kAfterTheSpit = 1284, kPhoneFlashes = 1288, kRitualMenu = 1289, kRitualSecond = 1292,
                     kReachTheDagger = 1295, kOneMoreWord = 1298;
// The punch: the shout, the three lines after it; the fight: the knock-down and its talk to 1310.
inline constexpr int kShout = 1301, kAfterThePunch = 1302, kAfterThePunchEnd = 1304, kKnockedDown = 1305,
                     kCrowCaws = 1306, kKnockedDownEnd = 1310;
}  // namespace lines
// ---- The end of the story: the mayor beaten in the snow, his flight over the cliff, the epilogue in
// the villa's dark room with the player's statistics, and the game's ending with its credits.
inline constexpr play::SceneId kCliff{"cap6_dirupo"};
inline constexpr play::SceneId kEpilogue{"cap6_villaStanzaTortureFinale"};
inline constexpr play::SceneId kEnd{"fineCap6"};
// The game ends on the main menu.
inline constexpr play::SceneId kAfterTheEnd{"menu"};
// What the epilogue's statistics read: the milliseconds played and the chapter this saved game was
// first played from (1 to 6).
inline constexpr play::Value kPlayedFor{"playedForSec"};
inline constexpr play::Value kPlayedFrom{"playedFrom"};
// The setting the ending writes: the player has seen the story through.
inline constexpr const char* kGameFinishedSetting = "gameFinished";
// The achievement of the epilogue, by catalogue position.
inline constexpr int kEpilogueAchievement = 17;
namespace lines {
// The aftermath: the arrival, the talk with the stunned mayor (1312 to 1323), his menu's two rows,
// the line after it and the one said with his flight.
inline constexpr int kMayorStunned = 1311, kStunnedTalk = 1312, kStunnedTalkEnd = 1323, kAskTheMayor = 1324,
                     kThreatenTheMayor = 1327, kMayorKnocksHim = 1330, kMayorFlees = 1331;
// The cliff: the chase to the edge, the line after the fall, the menu's two rows.
inline constexpr int kToTheEdge = 1332, kOverTheEdge = 1333, kLookDown = 1334, kTurnAway = 1337;
// The epilogue: 1452 to 1460, the statistics with 1458; the panel's heading and its two endings.
inline constexpr int kEpilogueFirst = 1452, kEpilogueStatistics = 1458, kEpilogueLast = 1460,
                     kTimePlayed = 1633, kNormalMode = 1701, kEasyMode = 1702;
// The ending: the first line, the friends' talk 1340 to 1351 (1347 is not said), the title, and
// the nine credit lines 1638 to 1646.
inline constexpr int kEndFirst = 1373, kFriendsTalk = 1340, kFriendsSkipFrom = 1346, kFriendsSkipTo = 1348,
                     kFriendsTalkEnd = 1351, kGameTitle = 1352, kFirstCredit = 1638, kLastCredit = 1646;
}  // namespace lines

// The scenes built so far (a test wants every one of them registered); the villa's further rooms,
// the woods and the end join the list as they are built.
inline constexpr play::SceneId kScenes[] = {kTitleCard, kAbduction, kTrampStreet, kWalletStreet, kVillaGate,
                                            kVillaSide, kShed,       kGarage,      kVillaDoor,    kHall,
                                            kCorridor,  kBustsRoom,  kCompassRoom, kTwinsRoom,   kMusicBoxRoom,
                                            kPianoRoom, kDarkRoom,
                                            kChase,     kForestRoad, kBehindTheWreck, kEndlessForest,
                                            kRope,      kFrozenLake, kAmbush,
                                            kChapel,    kPunch,      kFight,
                                            kAftermath, kCliff,      kEpilogue,   kEnd};

// ---- Items -------------------------------------------------------------------------------------------

inline constexpr play::Item kWireCutters{"tronchesi", 1421};
inline constexpr play::Item kModernKey{"chiaveModerna", 1393};
// What the busts give: a clockwork penguin, two dolls and the first of the statue's gems.
inline constexpr play::Item kPenguin{"pinguino", 1429};
inline constexpr play::Item kDoll1{"bambola1", 1440};
inline constexpr play::Item kDoll2{"bambola2", 1440};
inline constexpr play::Item kGem1{"gemma1", 1428, 2, 2};
inline constexpr play::Item kGem2{"gemma2", 1428, 2, 2};
inline constexpr play::Item kGem3{"gemma3", 1428, 2, 2};
inline constexpr play::Item kGem4{"gemma4", 1428, 2, 2};
// The gems the violinist's statue takes, in any order.
inline constexpr const play::Item* kGems[] = {&kGem1, &kGem2, &kGem3, &kGem4};

// ---- Saved keys --------------------------------------------------------------------------------------

// The street. The tramp's talks: unset, 1 (sent away), 2 (he wants to see what is found), 3 (he
// pointed at the laundry ticket).
inline constexpr play::Value kTalkedWithTramp{"talkedWithBarbone"};
inline constexpr play::Flag kWalletTaken{"portafogliTaken"};
// The villa's grounds.
inline constexpr play::Flag kVillaPartStarted{"villaPartStarted"};
inline constexpr play::Flag kIntoVillaGate{"intoVillaGate"};         // the gate scene shows the yard inside
inline constexpr play::Value kGateState{"cancelloVillaPerTronchesi"};  // the gate's smart item (always 1)
inline constexpr play::Value kFenceState{"reteVilla"};               // the fence's smart item (2: cut)
inline constexpr play::Flag kFenceCut{"reteBucata"};
inline constexpr play::Flag kGarageVisited{"garageVisited"};
inline constexpr play::Flag kPlantDone{"piantaDone"};
inline constexpr play::Flag kStonesKeyTaken{"chiaveSassiTaken"};
inline constexpr play::Value kFrontDoor{"portaVilla"};  // the door's smart item (2: unlocked)
// The hall: the statue's smart item (1 + the gems set into it) and the gems as placed, a list of
// {name, pos}.
inline constexpr play::Value kStatueState{"statuaViolinista"};
inline constexpr play::Value kPlacedGems{"placedGems"};
inline constexpr play::Flag kBustsSolved{"coloredStatues"};
// The compass room: the table's smart item (2: the penguin on it) and the penguin's failed runs
// (unset before the first, then 0, 1, 2...).
inline constexpr play::Value kPenguinTable{"tavoloPinguino"};
inline constexpr play::Value kPenguinMisses{"hintPinguino"};
// The twins' room: the table's smart item (1 + the dolls on it) and the dolls' meeting.
inline constexpr play::Value kTwinsTable{"tavoloGemelle"};
inline constexpr play::Flag kDollsMet{"tavoloGemelleDone"};
// The music box: its popup opened once (from then on the talk goes straight to it), its discs lined up.
inline constexpr play::Flag kMusicBoxTried{"carillonGameTryed"};
inline constexpr play::Flag kMusicBoxDone{"carillonGameDone"};
// ---- The piano: played through once (the bookcase stands open for good), and the failed attempts,
// counted over every visit and never reset.
inline constexpr play::Flag kPianoDone{"pianoGameDone"};
inline constexpr play::Counter kPianoFailures{"ach_piano"};

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 1135;
// The abduction: Tonya waits (1137), the car pulls up (1138 to 1140), the club.
inline constexpr int kTonyaWaits = 1137, kCarArrived = 1138, kClubSwings = 1140, kTonyaCry = 1100;
// The tramp: his first talk and menu, what he says when offered a coin.
inline constexpr int kTrampFirstTalk = 1141, kTrampFirstMenu = 1143, kOfferACoin = 1144, kSendHimOff = 1147,
                     kTrampAfterCoin = 1150, kTrampAfterCoinEnd = 1152;
// The wallet's street: the sign, the tracks, the blood, the wallet's lines, then the way on.
inline constexpr int kBarSign = 1153, kTyreTracks = 1154, kBloodSpots = 1155, kWalletFound = 1156,
                     kWalletLastLine = 1158, kToTheVilla = 1159, kToTheVillaEnd = 1160, kWalletAgain = 1170;
// The tramp's second talk and menu: the ticket or straight to the villa.
inline constexpr int kTrampSecondTalk = 1161, kTrampSecondMenu = 1162, kAskAboutTheCar = 1163,
                     kOffToTheVilla = 1166;
// The villa's grounds.
inline constexpr int kVillaGateLine = 1208, kGateSign = 1209, kRoadBack = 1210, kFenceCutLine = 1211,
                     kFence = 1212, kCuttersFound = 1213, kPlant = 1214, kDoorLocked = 1215, kStones = 1216,
                     kStonesSolved = 1217, kGarageTracks = 1218, kPlantSolved = 1219, kGarageCabinet = 1220;
inline constexpr int kCuttersOnGate = 701, kKeyTurns = 338;
// The hall, the corridor and the busts.
inline constexpr int kScratchingPost = 1420, kStatueEmpty = 1422, kStatueFull = 1423, kGemSet = 1424,
                     kLastGemSet = 1425, kButtonTaken = 1426, kBustsOpen = 1427, kGemFound = 1430,
                     kPenguinFound = 1431, kDollFound = 1432, kNewspaper = 451, kPetBed = 1221;
// The compass room: the table empty or laid, the penguin set down, back without a gem, with one;
// a gem lying in a room; the hint after the fourth miss.
inline constexpr int kCompassTableEmpty = 1434, kTableLaid = 1435, kPenguinSetDown = 1436, kPenguinEmptyHanded = 1437,
                     kPenguinBringsAGem = 1438, kGemLying = 1439, kPenguinHint = 1667;
// The twins' room: the table empty or with one doll, a doll set down, a stepper pressed, a run
// without a meeting, the meeting.
inline constexpr int kTwinsTableEmpty = 1441, kDollSetDown = 1442, kDollStepped = 1443, kDollsMissed = 1444,
                     kTwinsTableOneDoll = 1445, kDollsMeet = 1446;
// The music box: its talk until the popup has once been opened (1222 to 1224), the line before the
// popup (every time), and the line once it has played.
inline constexpr int kMusicBoxTalk = 1222, kMusicBoxTalkEnd = 1224, kMusicBoxOpens = 1225, kMusicBoxPlayed = 1226;
// ---- The piano room: the closed bookcase, the piano's two lines (the popup opens after the second),
// a wrong key, a missed note, the tune played through, the room's right-hand edge.
inline constexpr int kBookcaseClosed = 1227, kPianoFirst = 1228, kPianoSecond = 1229, kPianoWrongKey = 1230,
                     kPianoMissedNote = 1648, kPianoPlayed = 989, kPianoRoomEdge = 1231;
// The dark room: the arrival, the switch and the run after it (1233 to 1238), the way out, the writing
// on the bookcase's back.
inline constexpr int kDarkRoomArrival = 1232, kLightSwitch = 1233, kLightsOn = 1234, kBookcaseSlides = 1235,
                     kDarkRoomRunEnd = 1238, kDarkRoomExit = 1239, kBookcaseWriting = 1258;
}  // namespace lines

// ---- The chapter's room ------------------------------------------------------------------------------

// Where the chapter's room hooks its own teardown into the form of the template it follows: a
// mini-game's is endGame (the mini-game's teardown gives the shared switches back after it),
// every other room's is teardown.
template <class Base>
class TeardownHook : public Base {
protected:
    virtual void chapterTeardown() = 0;

private:
    void teardown() final { chapterTeardown(); }
};

template <>
class TeardownHook<play::MiniGame> : public play::MiniGame {
protected:
    virtual void chapterTeardown() = 0;

private:
    void endGame() final { chapterTeardown(); }
};

// What every room of the chapter shares: the grown-up detective (in the costume he wears), a layer
// above the room's front group for what covers him (a ceiling light, a gate, a balustrade), the
// snow round him outdoors, and fades to black that end in the next scene. Base is the form of the
// template the room follows.
template <class Base = play::Room>
class Room : public TeardownHook<Base> {
protected:
    personaggi::CharacterPtr createHero() override { return personaggi::createDetective(); }

    // The layer above front(), made on first use (in buildSet, so that it lies above the hero).
    const engine::GroupPtr& top() {
        if (!top_) {
            top_ = this->newLayer();
            top_->name = "roomTop";
        }
        return top_;
    }

    // Snow over area and the walker's prints and breath in front(); destroy stops both.
    void snowAround(const util::Area& area, const engine::DisplayObjectPtr& walker);
    // Only the prints and breath (in a set that makes its own snow); destroy stops them.
    void printsOf(const engine::DisplayObjectPtr& walker);

    // Fades group to black over area in ms, then leaves for scene (only the first call counts).
    void fadeOutOver(const engine::GroupPtr& group, const util::Area& area, double ms, play::SceneId scene);

    // The room's own teardown, after the snow is stopped.
    virtual void tidyUp() {}

private:
    void chapterTeardown() final;
    engine::GroupPtr top_;
    bool snowing_ = false;
    bool printing_ = false;
    bool fading_ = false;
};

// Rooms of the villa's grounds: the hero's feet 2 above the floor, the snow falling over the
// background and his prints in it.
template <class Base = play::Room>
class GroundsRoom : public Room<Base> {
protected:
    double heroFloorOffset() const override { return -2; }
    void addCompanions() override {
        this->snowAround(util::Area(this->bg), this->hero);
        if (shadedHero()) this->hero->setFillColor(0.7, 0.7, 0.7);
        groundsCompanions();
    }
    // The hero greyed to the night's light (all but the gate).
    virtual bool shadedHero() const { return true; }
    // After the hero and his snow.
    virtual void groundsCompanions() {}
};

// ---- The room base's pieces --------------------------------------------------------------------------

template <class Base>
void Room<Base>::snowAround(const util::Area& area, const engine::DisplayObjectPtr& walker) {
    util::makeSnowing(area);
    snowing_ = true;
    printsOf(walker);
}

template <class Base>
void Room<Base>::printsOf(const engine::DisplayObjectPtr& walker) {
    if (!walker) return;
    util::makeSnowPrinting(walker, this->front());
    printing_ = true;
}

template <class Base>
void Room<Base>::fadeOutOver(const engine::GroupPtr& group, const util::Area& area, double ms, play::SceneId scene) {
    if (fading_ || this->isLeaving() || this->isDestroyed()) return;
    fading_ = true;
    util::fadeOut(group, ms, area, [this, scene] {
        if (!this->isDestroyed()) this->leaveTo(scene);
    });
}

template <class Base>
void Room<Base>::chapterTeardown() {
    if (snowing_) util::stopSnow();
    if (printing_) util::stopSnowPrinting();
    snowing_ = printing_ = false;
    tidyUp();
}

}  // namespace cap6
