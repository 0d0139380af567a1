// Chapter 3's kit: the institute. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base (the grown-up detective, who walks the
// institute's grounds on gravel and its corridors on boards).
#pragma once

#include <string>

#include "play/catalogue.h"
#include "play/inventario.h"
#include "play/kit.h"
#include "play/room.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_saved.h"

namespace cap3 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap3"};
// The way in, one way only: the arrival, the walking corridor, the bells corridor, Agnese's room.
inline constexpr play::SceneId kArrival{"cap3_istitutoIngresso"};
inline constexpr play::SceneId kFirstScene = kArrival;
inline constexpr play::SceneId kWalkingCorridor{"cap3_istitutoLoop"};
inline constexpr play::SceneId kBellsCorridor{"cap3_istitutoCorridoio"};
// No picture of its own: a resume point that forwards to the bells corridor.
inline constexpr play::SceneId kBellsOff{"cap3_campaneOff"};
inline constexpr play::SceneId kAgneseRoom{"cap3_istitutoStanzaAgnese"};
// The grounds at night: the courtyard (the hub), the park and the bottom of its well.
inline constexpr play::SceneId kCourtyard{"cap3_istitutoGiardino"};
inline constexpr play::SceneId kPark{"cap3_istitutoParco"};
inline constexpr play::SceneId kWell{"cap3_istitutoPozzo"};
// Beyond the park, in a row: the custodian's shed, the cemetery, the hills, the crypt.
inline constexpr play::SceneId kShed{"cap3_istitutoCasa"};
inline constexpr play::SceneId kCemetery{"cap3_istitutoCimitero"};
inline constexpr play::SceneId kHills{"cap3_istitutoHills"};
inline constexpr play::SceneId kCrypt{"cap3_istitutoCripta"};
// Back inside by night: the entrance and the stealth corridor.
inline constexpr play::SceneId kNightEntrance{"cap3_istitutoIngressoStealth"};
inline constexpr play::SceneId kStealth{"cap3_istitutoStealth"};
inline constexpr play::SceneId kLibrary{"cap3_istitutoLibreria"};
inline constexpr play::SceneId kLibrary2{"cap3_istitutoLibreria2"};
inline constexpr play::SceneId kLibrary3{"cap3_istitutoLibreria3"};
inline constexpr play::SceneId kAgneseOffice{"cap3_istitutoUfficioAgnese"};
inline constexpr play::SceneId kAgneseKey{"cap3_istitutoChiaveAgnese"};
inline constexpr play::SceneId kCryptInside{"cap3_istitutoCriptaInside"};
inline constexpr play::SceneId kAgataDies{"cap3_istitutoAgataDie"};
inline constexpr play::SceneId kEnd{"fineCap3"};
inline constexpr play::SceneId kBar{"cap3_bar"};
inline constexpr play::SceneId kNextChapter{"cap4"};

// The scenes built so far (each name here must be a registered scene): add a scene when its
// module is written.
inline constexpr play::SceneId kScenes[] = {kTitleCard, kArrival, kWalkingCorridor, kBellsCorridor, kBellsOff,
                                            kAgneseRoom, kCourtyard, kPark, kWell, kShed, kCemetery, kHills, kCrypt,
                                            kNightEntrance, kStealth, kLibrary, kLibrary2, kLibrary3,
                                            kAgneseOffice,
                                            // Agnese's room behind the portrait, the crypt's inside, Agata's end.
                                            kAgneseKey, kCryptInside, kAgataDies, kEnd, kBar};

// ---- Items -------------------------------------------------------------------------------------------

inline constexpr play::Item kScarf{"sciarpa", 1398};       // the janitor's first scarf
inline constexpr play::Item kScarves{"sciarpe", 1399};     // two scarves knotted together: a rope for the well
inline constexpr play::Item kBall{"palla", 1400};          // the park's ball
inline constexpr play::Item kMoney{"soldi", 1401};         // the heap at the bottom of the well
inline constexpr play::Item kTape{"scotch", 1397};         // from the shed: stops the courtyard's tap
inline constexpr play::Item kPainting{"pollock2", 1387, 0.5, 0.5};  // the custodian's canvas: covers the mud

// Agnese's room behind the portrait: her false teeth, on the chair at every entry; they open the
// coffin in the crypt. No Taken flag is kept for them.
inline constexpr play::Item kFalseTeeth{"dentieraAgnese", 1396};

// Hands the item over (with the item sound) and stores "<name>Taken", as the rooms do with what
// a character gives or the hero picks up without a hotspot of its own.
inline void give(const play::Item& item) {
    inventario::addItem(item.record());
    util::setVar(std::string(item.name) + "Taken", true);
}

// ---- Saved keys --------------------------------------------------------------------------------------

// The bells puzzle: the options panel's bells switch is live while this is set (and the resume
// scene is the bells corridor). campaneOn itself is the shell's (util::isCampaneOn).
inline constexpr play::Flag kShowBellsSwitch{"showCampaneSettings"};
// The grounds.
inline constexpr play::Flag kDirtyShoes{"hasDirtyShoes"};          // muddy shoes leave prints until the pond
inline constexpr play::Value kMud{"fango"};                        // smart item: 1 open, 2 covered
inline constexpr play::Value kTap{"rubinetto"};                    // smart item: 1 running, 2 taped
inline constexpr play::Flag kJanitorBlocked{"bidellaBlockedOnce"}; // the janitor kept him out of the door once
inline constexpr play::Flag kCryptSeen{"criptaVisited"};           // the crypt's gate examined: the door opens
inline constexpr play::Flag kShedSeen{"custodeVisited"};           // the custodian's shed visited
inline constexpr play::Value kWellState{"pozzo"};                  // smart item: 1 bare, 2 scarves tied
inline constexpr play::Flag kScarvesInWell{"sciarpeUsed"};         // the scarves hang down the well
inline constexpr play::Flag kMummySeen{"mummiaVisited"};           // the mummy at the bottom examined
// The custodian's shed.
inline constexpr play::Flag kCustodianPaid{"custodePagato"};       // the canvas bought
inline constexpr play::Value kCustodianItem{"custode"};            // smart item: 2 once the money was dropped on him
inline constexpr play::Value kLadderTape{"scotch"};                // smart item: 1 on the ladder, 2 knocked down
inline constexpr play::Flag kBananaBroken{"bananaRotta"};          // the banana knocked off the boxes
// The stealth corridor: how often he has been caught there (achievement 6 at the fifth).
inline constexpr play::Counter kCatches{"ach_stealth"};
// The hills: the first visit's sneeze at the cat has been had (the key is spelt as stored).
inline constexpr play::Flag kCatSeen{"catVisietd"};
// The libraries and Agnese's office.
inline constexpr play::Flag kAgnesePassed{"agnesePassed"};           // her crossing of the second library seen
inline constexpr play::Flag kBookDropped{"libroDropped"};            // the third library's book lies on the floor
inline constexpr play::Flag kBookTaken{"libroTaken"};                // the ghost has had his say over it
inline constexpr play::Flag kOfficeVisited{"ufficioAgneseVisited"};  // the office entered once: the reading books
// The safe's code, three digits 1 to 9 (first digit first), drawn anew at every reading of the
// combination book (the key is spelt as stored).
inline constexpr const char* kCombinationKey = "combinzazioneAgnese";
// Inside the crypt: smart item, 1 the coffin shut, 2 its lid moved aside.
inline constexpr play::Value kCoffin{"baraAgata"};

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 374;
// The arrival: the two nuns at the door (375 on arrival, the walk-out on the tap after 380).
inline constexpr int kArrivalGreeting = 375, kArrivalLast = 380;
// The walking corridor: three topics, each with its follow-up (a row's answer is the two lines
// after it).
inline constexpr int kTopicDisappearances = 381, kTopicDisappearancesMore = 384;
inline constexpr int kTopicInstitute = 387, kTopicInstituteMore = 390;
inline constexpr int kTopicAgnese = 393, kTopicAgneseMore = 396;
// The bells corridor while the bells ring: 399 on arrival; the nun turns at 403; the nun and the
// child leave after 403; 404, the bells switch, 3000 ms later; the door knocks with 405.
inline constexpr int kBellsArrival = 399, kNunTurns = 403, kSwitchThemOff = 404, kDoorUnderBells = 405;
// The bells corridor in silence: 406 to 408, then Agnese's room; 407 is also the door's comment.
inline constexpr int kSilence = 406, kDoorInSilence = 407, kBurstIn = 408;
// Agnese's room: 409 to 416, the fade from 414.
inline constexpr int kAgneseFirst = 409, kAgneseFade = 414, kAgneseLast = 416;
// The bells' noise caption, drawn in the room.
inline constexpr int kBellsNoise = 417;
// The courtyard.
inline constexpr int kTapRunning = 418, kTapTaped = 419, kTapOff = 420, kMudOpen = 421, kMudCovered = 422,
                     kNotWithThoseShoes = 423, kCentreDoor = 442, kTalkTo = 443, kCentreDoorLocked = 453;
// The janitor's menu, in list order (the answer to a row is the two lines after it).
inline constexpr int kAskBlocked = 424, kAskCustodian = 427, kAskTap = 430, kAskTapFixed = 433, kAskLongerScarf = 436,
                     kAskBeyondThePark = 463, kByeJanitor = 439;
// The park.
inline constexpr int kWillow = 444, kWell = 445, kOneScarfIsShort = 446, kScarvesTied = 447, kWellDone = 448,
                     kBall = 449;
// The bottom of the well.
inline constexpr int kScarvesHanging = 500, kMoneyHeap = 501, kMummy = 945;
// The custodian's shed: its things, the tape and the banana, the custodian himself.
inline constexpr int kWheel = 454, kBucket = 455, kAxe = 456, kPaint = 457, kTapeUpThere = 458, kBanana = 459,
                     kTapeInTheMush = 461, kCustodianEyesPocket = 462, kNotThatForHim = 161, kThrow = 225,
                     kLunchIsOver = 496, kWhoSquashedMyLunch = 1418;
// The custodian's menu, in list order (a row's answer is the two lines after it); 494 and 495
// are also the exchange when the money is dropped on him.
inline constexpr int kAskCrypt = 466, kAskWhoHeIs = 469, kAskGirls = 472, kAskPainting = 475, kAskBanana = 478,
                     kAskTapMended = 481, kAskTonight = 484, kAskTape = 487, kAskAxe = 490, kBuyPainting = 493,
                     kPayHere = 494, kSold = 495, kByeCustodian = 497;
// The cemetery's gate: the newspaper on the bench.
inline constexpr int kNewspaper = 205;
// The hills: the first visit's sneeze, the graves 1 to 5 (kGrave + n), the gravedigger's menu in
// list order (a row's answer is the two lines after it).
inline constexpr int kCatSneeze = 162, kGrave = 510, kAskDigging = 502, kAskCryptSeen = 505, kByeGravedigger = 508;
// The crypt's gate, shut.
inline constexpr int kCryptGate = 516;
// The night entrance: the nuns' greeting, and his line when they have gone.
inline constexpr int kNightGreeting = 517, kFollowThem = 518;
// The stealth corridor: his line on the way in, the nun's cry at a catch.
inline constexpr int kSneakIn = 519, kCaught = 520;
// The first library: the corridor's door he will not take again, and its two books.
inline constexpr int kNoWayBack = 1171, kLibraryBook1 = 1172, kLibraryBook2 = 1173;
// The second library's reading table.
inline constexpr int kReadingTable = 1191;
// The third library: the ghost over the fallen book (1174 to 1178), the reading books, the
// combination book (1182, then 1183 with the three digits).
inline constexpr int kGhostFirst = 1174, kGhostLast = 1178, kCodeBook = 1182, kCodeDigits = 1183,
                     kReadingBook3 = 1188, kReadingBook4 = 1189, kReadingBook5 = 883, kReadingBook6 = 884;
// The office: the portrait, the first arrival, the safe, and what the opened safe holds (1184 to 1187).
inline constexpr int kPortrait = 1179, kOfficeArrival = 1180, kSafe = 1181, kSafeOpen = 1184, kSafeLast = 1187;
// The shoes: muddy in the courtyard, clean at the pond.
inline constexpr int kMuddyShoes = 1416, kCleanShoes = 1417;
// The smart items' replies to an item that does nothing: the well, the mud, the tap.
inline constexpr int kWellNoUse = 52, kMudNoUse = 53, kTapNoUse = 58;
// Agnese's room behind the portrait: 521 to 523 on arrival; the TV, the wardrobe, the false teeth,
// the bed (once the teeth are taken), the wheelchair.
inline constexpr int kKeyRoomFirst = 521, kKeyRoomLast = 523, kKeyRoomTv = 524, kKeyRoomWardrobe = 525,
                     kFalseTeethOnChair = 526, kKeyRoomBed = 527, kWheelchair = 1190;
// Inside the crypt: the other coffin; the coffin base shut and open; what does nothing there.
inline constexpr int kOtherCoffin = 530, kCoffinShut = 531, kCoffinOpen = 532, kNothingHappens = 155;
// Agata's end: 533 to 537 (the flash before 536, her rise with 537); 538 as she is thrown; 539 as
// he walks in; Agata on the floor and the photo beside her.
inline constexpr int kAgataFirst = 533, kAgataFlash = 536, kAgataRises = 537, kAgataThrown = 538,
                     kAgataAfter = 539, kAgataOnTheFloor = 540, kAgataPhoto = 541;
// The chapter's end in the boss's office: 542 to 551; he screams from 544, calms down at 548; the
// office fades to the photo with 551.
inline constexpr int kEndFirst = 542, kBossScreams = 544, kBossCalms = 548, kEndLast = 551;
// The bar: 552 and 553, then two choice menus (each row's answer is the two lines after it); with
// the second menu closed she puts her glasses on and they talk from 566 to 575, which shows on the
// photo from the yard.
inline constexpr int kBarFirst = 552, kBarBeforeMenus = 553, kBarDrinkHer = 554, kBarMilk = 557,
                     kBarHerName = 560, kBarTheCase = 563, kBarGlasses = 566, kBarLast = 575;
}  // namespace lines

// ---- The chapter's room ------------------------------------------------------------------------------

// What every room of the institute shares: the grown-up detective (speaker "Junior"), outdoors on
// gravel unless the room says otherwise. Base is the form of the template the room follows.
template <class Base = play::Room>
class Room : public Base {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    personaggi::CharacterPtr createHero() override { return personaggi::createDetective(); }

    // Fades to black over ms on top of group (a layer drawn above the hero's, so that nothing of
    // the room shows through), then leaves for scene. Only the first call of a visit counts.
    void fadeOutOver(const engine::GroupPtr& group, double ms, play::SceneId scene) {
        if (fadingOut_ || this->isDestroyed() || this->isLeaving()) return;
        fadingOut_ = true;
        util::fadeOut(group, ms, util::Area(this->bg), [this, scene] {
            if (!this->isDestroyed()) this->leaveTo(scene);
        });
    }
    bool isFadingOut() const { return fadingOut_; }

private:
    bool fadingOut_ = false;
};

}  // namespace cap3
