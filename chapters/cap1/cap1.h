// Chapter 1's kit: the house. Its scenes, its items, its saved keys and the lines its rooms name,
// each written once here, and the room base every room of the chapter stands on (young Junior on
// the villa's wooden floors, the wind round the house).
#pragma once

#include <string>

#include "play/catalogue.h"
#include "play/kit.h"
#include "play/room.h"
#include "shell/util_audio.h"

namespace cap1 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap1"};
inline constexpr play::SceneId kIntro{"cap1_intro"};
inline constexpr play::SceneId kHole{"cap1_hole"};
inline constexpr play::SceneId kBasement{"cap1_basement"};
inline constexpr play::SceneId kLivingRoom{"cap1_soggiornoVilla"};
inline constexpr play::SceneId kSpiderRoom{"cap1_stanzaRagni"};
inline constexpr play::SceneId kTimmyRoom{"cap1_timmy"};
inline constexpr play::SceneId kTopRoom{"cap1_topRoom"};
inline constexpr play::SceneId kBalcony{"cap1_balcone"};
inline constexpr play::SceneId kChase{"cap1_timmyRun"};
inline constexpr play::SceneId kBathroom{"cap1_bagno"};
inline constexpr play::SceneId kTonyRoom{"cap1_tony"};
inline constexpr play::SceneId kTommyRoom{"cap1_tommy"};
inline constexpr play::SceneId kEnd{"fineCap1"};
// Where the chapter leads: chapter 2's title card.
inline constexpr play::SceneId kNextChapter{"cap2"};

inline constexpr play::SceneId kScenes[] = {kTitleCard, kIntro,   kHole,    kBasement, kLivingRoom,
                                            kSpiderRoom, kTimmyRoom, kTopRoom, kBalcony,  kChase,
                                            kBathroom,  kTonyRoom, kTommyRoom, kEnd};

// ---- Items -------------------------------------------------------------------------------------------

inline constexpr play::Item kBoomerang{"boomerang", 1374};
inline constexpr play::Item kGum{"cicche", 1375};
inline constexpr play::Item kJellyBeans{"jellybeans", 1376};
inline constexpr play::Item kPouf{"puff", 1377, 0.75, 0.75};
inline constexpr play::Item kKeys{"keys", 1378};
inline constexpr play::Item kStick{"bastone", 1379};
inline constexpr play::Item kRope{"corda", 1380, 1.5, 1.5};
inline constexpr play::Item kGlassesStick{"bastoneOcchiali", 1381, 1.2, 1.2};
inline constexpr play::Item kNinjaRope{"cordaNinja", 1382};
inline constexpr play::Item kChewedGum{"ciccaMasticata", 1383};
inline constexpr play::Item kGlasses{"occhiali", 1384};
inline constexpr play::Item kToolbox{"cassetta", 1385};
inline constexpr play::Item kAnchor{"ancora", 1386};
// In Timmy's room the stick is held bigger, and the gum makes it sticky (the stick's caption).
inline constexpr play::Item kBigStick{"bastone", 1379, 1.2, 1.2};
inline constexpr play::Item kStickyStick{"bastoneColloso", 1379, 1.2, 1.2};

// ---- Saved keys --------------------------------------------------------------------------------------

inline constexpr play::Flag kWindowQuest{"windowQuest"};          // the living room's window menu heard
inline constexpr play::Flag kHandSolved{"manoEnigmaDone"};        // the statue hand let go of the keys
inline constexpr play::Flag kSpidersLoose{"stanzaRagniDone"};     // the spider room's hole was stirred
inline constexpr play::Value kShelfPouf{"sgabelloVilla"};         // the basement shelf's smart item (2: pouf placed)
inline constexpr play::Flag kChaseDone{"timmyRunDone"};
inline constexpr play::Flag kBathroomVisited{"bagnoVisited"};     // the shower curtain was pulled
inline constexpr play::Counter kBedsideLooks{"comodinoCount"};    // looks at the top room's bedside table
inline constexpr play::Flag kBackFromTony{"backFromTony"};        // Tony was freed: the top room at night

// ---- Lines the rooms name ----------------------------------------------------------------------------

namespace lines {
// The title card.
inline constexpr int kChapterTitle = 227;
// The ride (cutscene, lines 1 to 23).
inline constexpr int kRideBegins = 1, kRoundTheBack = 16, kGhost = 21, kIntoTheHole = 23;
// The hole (24 to 46): the torch comes on, then each find says the next line.
inline constexpr int kOof = 24, kLightsOn = 31, kOneByOne = 32, kLeaveItToMe = 36, kTimmyDoor = 39,
                     kDoorOpens = 44, kTimmyScreams = 45, kWitch = 46;
// The basement.
inline constexpr int kComesRound = 47, kFindTheOthers = 49, kTunnelHole = 50, kGlassesFound = 51, kShelfFalls = 54,
                     kNoLightDownHere = 55, kDoorStuck = 57, kAnchorFound = 60, kLightFromUpstairs = 61,
                     kWallHole = 64, kEmptyRoom = 65, kToolboxOutOfReach = 150, kToolboxTaken = 107,
                     kPoufUnderShelf = 156;
// The living room.
inline constexpr int kHandTurns = 137, kKeysFallen = 62, kStickFound = 63, kWindow = 143, kClimbOut = 144,
                     kShout = 147, kStoneHand = 151, kNotYet = 152, kPoufFound = 153, kHandOpens = 164;
// The spider room.
inline constexpr int kSpinningHole = 1200, kPokeIt = 1201, kShoutIntoIt = 1204, kNeverAgain = 1207, kSpiders = 198;
// Timmy's room: the opening run, then a reply to every drop.
inline constexpr int kTimmySniffs = 66, kTimmySeesJunior = 67, kPocketsPlan = 75, kCageMelted = 76,
                     kTimmyRunsOff = 78, kNoWalkingUp = 1636, kNoWalkingInWall = 1650;
inline constexpr int kGumOnCage = 130, kNotAHamster = 131, kStickDoesNotBend = 132, kDropAnchor = 133,
                     kMagnetStoleATool = 134, kBarsTooClose = 135, kTimmySeesTheCage = 136, kStickyStickMade = 140,
                     kTieTheAnchor = 141, kGeckoJoke = 142, kGlassesStickMade = 157, kStopPokingTheAnvil = 158,
                     kKeyFell = 159, kLaser = 160, kMagnetYankedTheKeys = 163, kNinjaRopeMade = 165, kRopeCaught = 167,
                     kChomp = 179, kNotWearingTonysGlasses = 197, kGumOnTheCageGross = 199;
// The jelly beans: earwax, rotten egg, and the one good strawberry.
inline constexpr int kEarwaxBean = 104, kStrawberryBean = 106;
inline constexpr int kHints[] = {1659, 1660, 1661};
// Tony's room: his opening lines, then the questions (each a menu row whose answer is the two
// lines after it), untying him last.
inline constexpr int kWhoIsThere = 79, kTonyTellMe = 85, kUntieTony = 101, kKnockKnock = 194;
inline constexpr int kTonyQuestions[] = {86, 89, 92, 95, 98, 185, 188, 191};
// The top room.
inline constexpr int kBedroomArrival = 168, kOpenWindow = 170, kBed = 171, kBedside = 172, kAnchorHole = 173,
                     kDraught = 175, kHoleBehindTable = 176, kSkull = 177, kFirefly = 180, kSoupBeam = 181,
                     kTonyGone = 200, kSomethingGlows = 203, kSkullWithFirefly = 204, kSkullAlone = 206,
                     kWindowShut = 207, kBackInBedroom = 211;
// The balcony.
inline constexpr int kOwl = 208, kLeftWindow = 209, kBackWindow = 210, kFreshAir = 212, kRunTimmy = 166;
// The bathroom.
inline constexpr int kNobodyFlushed = 213, kTub = 214, kBidet = 215, kToilet = 216, kSink = 217, kRadiator = 218,
                     kTubPulled = 226;
// The chase.
inline constexpr int kChaseStarts = 20105, kHalfWay = 20106, kCaught = 20107;
// Tommy's room.
inline constexpr int kMarinated = 108, kWitchAtPot = 110, kStepOne = 127, kItFellOnHer = 128,
                     kHangInTommy = 220, kBlowOutCandles = 223, kCandlesOut = 225;
// The end (244 to 265).
inline constexpr int kThatNight = 244, kNeverForgot = 247, kTwentyYears = 250, kStation = 257, kGazette = 258,
                     kPageNine = 261, kHouseStillStanding = 264, kTheWoods = 265;
}  // namespace lines

// ---- The chapter's room ------------------------------------------------------------------------------

// What every room of the house shares: young Junior on the villa's wooden floors. A room names its
// theme only where it changes the one playing (the wind round the house, the ghostly hum inside).
// Base is the form of the template the room follows (play::Room, play::OlderFormRoom...).
template <class Base = play::Room>
class Room : public Base {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }
    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
};

}  // namespace cap1
