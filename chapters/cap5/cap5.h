// Chapter 5's kit: the hospice. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base.
#pragma once

#include <string>

#include "play/catalogue.h"
#include "play/kit.h"
#include "play/room.h"
#include "shell/util_audio.h"

namespace cap5 {

// ---- Scenes ------------------------------------------------------------------------------------------

// Chapter 4's bike run leads to the prologue, which opens the title card.
inline constexpr play::SceneId kPrologue{"cap5_ospizioNonni"};
inline constexpr play::SceneId kTitleCard{"cap5"};
// By day: the front, the reception, the registry and the interrogation room.
inline constexpr play::SceneId kFirstScene{"cap5_ospizioIngresso"};
inline constexpr play::SceneId kFront = kFirstScene;
inline constexpr play::SceneId kReception{"cap5_ospizioReception"};
inline constexpr play::SceneId kRegistry{"cap5_ospizioRegistro"};
inline constexpr play::SceneId kInterrogation{"cap5_ospizioCentrale"};
// By night: the reception again, and the laundry on the shopping street.
inline constexpr play::SceneId kNightReception{"cap5_ospizioReception2"};
inline constexpr play::SceneId kLaundry{"cap5_ospizioLavanderia"};
// The night grounds, the locker room, the corridors and the memories (the later rooms of the chapter).
inline constexpr play::SceneId kNightFront{"cap5_ospizioIngresso2"};
inline constexpr play::SceneId kShoppingStreet{"cap5_ospizioViaCommerciale"};
inline constexpr play::SceneId kBack{"cap5_ospizioRetro"};
inline constexpr play::SceneId kKitchen{"cap5_ospizioCucina"};
inline constexpr play::SceneId kInnerGarden{"cap5_ospizioGiardinoInterno"};
inline constexpr play::SceneId kLockerRoom{"cap5_ospizioSpogliatoio"};
inline constexpr play::SceneId kLockerToilets{"cap5_ospizioSpogliatoioBagno"};
inline constexpr play::SceneId kCorridor{"cap5_ospizioCorridoio"};
inline constexpr play::SceneId kCorridor2{"cap5_ospizioCorridoio2"};
inline constexpr play::SceneId kCorridor3{"cap5_ospizioCorridoio3"};
inline constexpr play::SceneId kCorridor4{"cap5_ospizioCorridoio4"};
inline constexpr play::SceneId kMemory{"cap5_ospizioNonniNostalgia"};
inline constexpr play::SceneId kGrandpa{"cap5_ospizioNonnoFigo"};
inline constexpr play::SceneId kReneeDead{"cap5_ospizioReinaDead"};
// The chapter's end: the morgue and the vision, then Timmy's den, which opens chapter 6.
inline constexpr play::SceneId kEnd{"fineCap5"};
inline constexpr play::SceneId kDen{"cap5_tanaTimmy"};
inline constexpr play::SceneId kNextChapter{"cap6"};

// The scenes built so far (the rooms of the night grounds, the locker room, the corridors and the
// memories join the list as they are built).
inline constexpr play::SceneId kScenes[] = {kPrologue,       kTitleCard, kFirstScene, kReception, kRegistry, kInterrogation,
                                            kNightReception, kLaundry,   kNightFront, kShoppingStreet, kBack, kKitchen, kInnerGarden, kLockerRoom, kLockerToilets, kEnd, kDen,
                                            kCorridor, kCorridor2, kCorridor3, kCorridor4,
                                            kMemory, kGrandpa, kReneeDead};

// ---- Items -------------------------------------------------------------------------------------------

inline constexpr play::Item kCoffee{"coffy", 1408};                      // the night reception's machine
inline constexpr play::Item kBadge{"bedge", 1411};                       // the kitchen's table
inline constexpr play::Item kUniform{"divisaInfermiera", 1412};          // Rasta, for the ticket
inline constexpr play::Item kLockerNumber{"numeroArmadiettoReina", 1413};  // Rasta, with the uniform
inline constexpr play::Item kMakeUpKit{"trousse", 1414};                 // Renee's locker
inline constexpr play::Item kLaundryTicket{"bigliettoLavanderia", 1415};  // the locker room's toilets

// ---- Saved keys --------------------------------------------------------------------------------------

// By day.
inline constexpr play::Flag kTalkedReceptionist{"talkedReceptionist"};  // the desk talk is over
inline constexpr play::Flag kReceptionistGone{"receptionistGone"};      // the booth call sent her running
inline constexpr play::Flag kReneeNameFound{"reneeNameFound"};          // Renee's row in the registry
inline constexpr play::Flag kAskForPruno{"askForPruno"};                // the special name typed at the desk
// The nurse's shift ("ReneeShiftStart", "ReneeShiftEnd") is kept by the shell's shift records.
// By night.
inline constexpr play::Flag kTalkedReceptionist2{"talkedReceptionist2"};
inline constexpr play::Flag kCoffeeTaken{"coffyTakenOspizio"};
inline constexpr play::Value kDeskState{"reception2"};          // the night desk's smart item (2: coffee thrown)
inline constexpr play::Flag kMopTaken{"mocioTaken"};            // the disguise is complete
inline constexpr play::Flag kNeedWig{"needParrucca"};           // Renee's make-up kit found
inline constexpr play::Flag kNeedBadge{"needBadge"};            // the reader refused the nurse
inline constexpr play::Value kReaderState{"lettoreBedge"};      // the badge reader's smart item (2: accepted)
inline constexpr play::Flag kDoorOpened{"cap5_ospizioRoomDoorOpened"};
inline constexpr play::Flag kTalkedRasta{"talkedRasta"};
inline constexpr play::Flag kUniformGiven{"divisaTaken"};
inline constexpr play::Value kRastaState{"rasta"};              // Rasta's smart item (2: ticket shown)
inline constexpr play::Flag kReneeDied{"reinaDied"};            // Renee has gone out of the window
inline constexpr play::Flag kPrunoShown{"prunoShowed"};         // the cameo on the shopping street
inline constexpr play::Flag kBadgeTaken{"badgeTaken"};          // the kitchen table's badge
// The locker room and its toilets.
inline constexpr play::Flag kGrandpaTalked{"nonnoFigoTalked"};            // the old man's talk is over
inline constexpr play::Flag kReneeLockerOpened{"armadioReneeOpened"};
inline constexpr play::Flag kColleagueLockerOpened{"armadioCollegaOpened"};
inline constexpr play::Flag kKitTaken{"trousseTaken"};
inline constexpr play::Flag kTicketTaken{"bigliettoLavanderiaTaken"};

// The nurse's costume, the hero's prefix from the disguise to the chapter's end.
inline const std::string kNurseCostume = "infermiera";

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 809;
// The prologue: the beds (823 to 842), the photo and the hospice (805 to 808).
inline constexpr int kPrologueFirst = 823, kTommyTurns = 835, kNurseComes = 837, kNurseTalks = 841,
                     kNurseLast = 842, kPhoto = 805, kHospice = 806, kPrologueLast = 808;
// The front by day.
inline constexpr int kArrival = 843, kBoothNothing = 844, kBoothCall = 845;
// The reception by day.
inline constexpr int kDesk = 846, kAskWork = 847, kAskName = 850, kAskAgain = 853, kThanks = 856,
                     kDeskBye = 859, kDeskByeLast = 860, kNotPastTheDesk = 861, kDeskLeft = 862, kDeskRight = 863,
                     kCoffeeMachine = 864, kSlidingDoor = 883, kTypedName = 1447, kAlreadyTalked = 1448,
                     kConfirm = 1449, kSpecialName = 1657;
// The registry: the opening, the headings, each row's line and name, Renee's.
inline constexpr int kRegistryOpens = 865, kHeadingName = 866, kHeadingHours = 867, kFirstRowLine = 868,
                     kReneeRowLine = 875, kWaiting = 876, kFirstRowName = 885, kReneeName = 892;
// Renee arrives at the reception.
inline constexpr int kReneeArrives = 877, kReneeArrivesLast = 882;
// The interrogation: the opening, the four pairs of questions, the intercom and the office.
inline constexpr int kInterrogationOpens = 893, kAfterQuestions = 918, kIntercom = 919, kOffice = 920,
                     kOfficeLast = 929;
inline constexpr int kQuestions[4][2] = {{894, 903}, {897, 900}, {906, 909}, {912, 915}};
// The night reception.
inline constexpr int kNightArrival = 930, kNightArrivalLast = 931, kNightDesk = 932, kNightDeskLast = 938,
                     kBadgeOnDesk = 940, kNightCoffeeMachine = 941, kNotForHer = 942, kCoffeeThrown = 943,
                     kCart = 944, kReaderRefuses = 983, kReaderRefusesLast = 985, kBadgeAccepted = 989,
                     kWigNeeded = 1637;
// The laundry and Rasta's menus.
inline constexpr int kTalkSpot = 956, kRastaHello = 957, kRasta2a = 960, kRasta2b = 963, kRasta3a = 966,
                     kRasta3b = 969, kBeforeTicket = 972, kShowTicket = 975, kTicketLine = 976, kTicketLine2 = 977,
                     kAfterTicket = 978, kUniformLine = 979, kUniformLineLast = 980, kNotATicket = 981,
                     kInCostume = 990;
// The shopping street: the LED sign, the phone booth, the cameo.
inline constexpr int kLedSign = 946, kStreetBooth = 939, kCameo = 1658;
// The kitchen: the badge on the table, the newspaper.
inline constexpr int kBadgeOnTable = 986, kNewspaper = 450;
// The locker room: the door, the lockers and what they hold, the return after the old man's talk.
inline constexpr int kLockerDoor = 947, kLockerDoorLater = 1064, kReneeLockerShut = 948, kReneeLockerTry = 991,
                     kNewspaperPage = 949, kColleagueLockerTry = 950, kColleagueLockerShut = 1169, kReneeLetter = 951,
                     kMakeUpKitInLocker = 954, kReneeLockerAfter = 955, kLockerOpened = 992, kLockerReturn = 1052,
                     kLockerReturnLast = 1053;
// The locker room's toilets: the ticket in the first stall, the ghosts, the second stall's paper.
inline constexpr int kTicketInStall = 953, kAfterGhosts = 952, kStallNewspaper = 460;
// The inner garden.
inline constexpr int kFountain = 1647, kGardenEnd = 1065, kGardenEndLast = 1066, kSplash = 1067;
// The chapter's end: the office, the morgue, the popup, the vision, the street.
inline constexpr int kEndFirst = 1068, kOfficeEnd = 1071, kMorgue = 1072, kToTheDesk = 1073, kTattoo = 1079,
                     kTattooDone = 1080, kTattooAfter = 1081, kPentacle = 1091, kAnacleto = 1092, kFaces = 1094,
                     kStreet = 1096, kStreetLine = 1098, kKnockOut = 1099, kBonk = 1100;
// Timmy's den.
inline constexpr int kDenFirst = 1101, kMenuA1 = 1102, kMenuA2 = 1105, kSquint = 1108, kReveal = 1111,
                     kAfterReveal = 1114, kStandUp = 1117, kMenuC = 1124, kVomit1 = 1125, kVomit2 = 1128,
                     kAfterVomit = 1131, kDenLast = 1134;
}  // namespace lines

// ---- The ward: the memory, the old man and Renee's end ---------------------------------------------

// The memory (from the second corridor's door), the old man's bed (from the fourth corridor) and
// Renee's end (from the colleague's locker), all in the ward room. The memory, once seen, sets
// kMemorySeen (the corridors' block).

namespace lines {
// The memory: the hero on arrival (994), the children and their grandfathers (995 to 1011), the
// jacket (1009), the memory fading (1012); the next id (1013) is where he walks out.
inline constexpr int kMemoryFirst = 994, kMemoryBegins = 995, kMemoryYoung = 996, kJacket = 1009,
                     kMemoryFades = 1012, kMemoryLeaves = 1013;
// The old man: the approach (1014 to 1018), his six menus by their options, the end of the talk
// (1043 to 1051).
inline constexpr int kGrandpaFirst = 1014, kGrandpaLastBefore = 1018, kGrandpaAfter = 1043, kGrandpaLast = 1051;
inline constexpr int kGrandpaSets[6][2] = {{1019, 0}, {1022, 0}, {1025, 1028}, {1031, 1034}, {1037, 0}, {1040, 0}};
// Renee's end: her arrival and the kill (1054 to 1057), the hero's cry (1058), one line a throw.
inline constexpr int kReneeComes = 1054, kKill = 1057, kCry = 1058, kFirstThrow = 1059, kLastThrow = 1063;
}  // namespace lines

// ---- The shopping street's LED sign -----------------------------------------------------------------

// The sign's text padded with blanks at its end to 32 characters (25 in Greek); a longer text
// stays whole. Characters are UTF-8 characters.
std::string padSign(const std::string& text, const std::string& lang);
// The text with its first character moved to its end.
std::string rotateSign(const std::string& text);
// Whether the sign scrolls in that language (Arabic's stands still).
inline bool signScrolls(const std::string& lang) { return lang != "ARA"; }

// ---- The corridors ----------------------------------------------------------------------------------

// The memory behind the second corridor's door has been seen: the door offers nothing more.
inline constexpr play::Flag kMemorySeen{"ricordoNonniDone"};
// Ten old ladies put down in one visit of the first or the third corridor.
inline constexpr int kTenLadiesAchievement = 14;

namespace lines {
// The first old lady put down in a visit; the crowd of the third corridor on arrival.
inline constexpr int kLadyPutDown = 993, kCrowd = 1013;
}  // namespace lines

// ---- The chapter's room ------------------------------------------------------------------------------

// What every room of the hospice shares: the adult hero (in the nurse's costume once he wears it)
// on the hospice's floors.
template <class Base = play::Room>
class Room : public Base {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }
    personaggi::CharacterPtr createHero() override { return personaggi::createDetective(); }
};

}  // namespace cap5
