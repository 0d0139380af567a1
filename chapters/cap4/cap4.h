// Chapter 4's kit: the lake. Its scenes, items, saved keys and the lines its rooms name, each
// written once here, and the room base every room of the chapter stands on (the detective, rooms
// he walks into from a side or finds himself standing in, the lake's ripples).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "play/catalogue.h"
#include "play/inventario.h"
#include "play/kit.h"
#include "play/personaggi.h"
#include "play/room.h"
#include "shell/util_effects.h"

namespace cap4 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap4"};
// The night walk along the lake to Irma's house.
inline constexpr play::SceneId kLakeside{"cap4_lagoPanoramica"};
inline constexpr play::SceneId kFirstScene = kLakeside;
inline constexpr play::SceneId kWood{"cap4_lagoBosco"};
inline constexpr play::SceneId kHouses{"cap4_lagoCase"};
inline constexpr play::SceneId kHouses2{"cap4_lagoCase2"};
inline constexpr play::SceneId kIrmaHouse{"cap4_lagoCasaIrma"};
// The pier, its end with the farmer, and his river crossing.
inline constexpr play::SceneId kPier{"cap4_lagoMolo"};
inline constexpr play::SceneId kPierEnd{"cap4_lagoFineMolo"};
inline constexpr play::SceneId kCrossing{"cap4_lagoGiocoContadino"};
// The petrol station and the service station's still.
inline constexpr play::SceneId kPetrolStation{"cap4_lagoBenzinaio"};
inline constexpr play::SceneId kPetrolStationBack{"cap4_lagoBenzinaioRetro"};
inline constexpr play::SceneId kServiceStation{"cap4_lagoAutogrill"};
// The motorboat ride, Eliseo's boat and its cabin.
inline constexpr play::SceneId kMotorboatRide{"cap4_lagoMotoscafo"};
inline constexpr play::SceneId kEliseoBoat{"cap4_lagoBarcaEliseo"};
inline constexpr play::SceneId kEliseoCabin{"cap4_lagoBarcaEliseoInterno"};
// The playground, the vision, the swing wood, the railway wood and the tunnel.
inline constexpr play::SceneId kPlayground{"cap4_lagoParcogiochi"};
inline constexpr play::SceneId kVision{"cap4_lagoEliseo"};
inline constexpr play::SceneId kSwingWood{"cap4_lagoAltalena"};
inline constexpr play::SceneId kRailwayWood{"cap4_lagoBinari"};
inline constexpr play::SceneId kTunnel{"cap4_lagoTunnel"};
inline constexpr play::SceneId kEnd{"fineCap4"};
inline constexpr play::SceneId kBikeRunIntro{"cap4_bikeRunIntro"};
inline constexpr play::SceneId kBikeRun{"cap4_bikeRunGame"};
// Chapter 5 begins with its prologue, before its title card.
inline constexpr play::SceneId kNextChapter{"cap5_ospizioNonni"};

// The scenes built so far (each later part of the chapter adds its own here).
inline constexpr play::SceneId kScenes[] = {kTitleCard, kLakeside, kWood,      kHouses,      kHouses2,
                                            kIrmaHouse, kPier,     kPierEnd,   kCrossing,    kPetrolStation,
                                            kSwingWood, kRailwayWood,
                                            // the back of the petrol station and the service station
                                            kPetrolStationBack, kServiceStation,
                                            // the motorboat ride, Eliseo's deck and his cabin
                                            kMotorboatRide, kEliseoBoat, kEliseoCabin,
                                            // the chapter's end
                                            kEnd,
                                            // the bike run
                                            kBikeRunIntro, kBikeRun,
                                            // the playground
                                            kPlayground,
                                            // Eliseo's vision and the tunnel
                                            kVision, kTunnel};

// ---- Items -------------------------------------------------------------------------------------------

// The two photos the detective carries on the pier: the man he is after, and the strangers.
inline constexpr play::Item kEliseoPhoto{"fotoDrag1", 1409, 0.5, 0.5};
inline constexpr play::Item kStrangersPhoto{"fotoDrag2", 1410, 0.5, 0.5};

// What the petrol station and the service station give: the open lighter, the crowbar, the jerry
// can, the coffee, the watermelon, the energy drink, the pump key, the back-room key and the token.
inline constexpr play::Item kLighter{"zippoAperto", 1404};
inline constexpr play::Item kCrowbar{"piedePorco", 1406};
inline constexpr play::Item kJerryCan{"tanica", 1407};
inline constexpr play::Item kCoffee{"coffy", 1408};
inline constexpr play::Item kWatermelon{"anguria", 1402};
inline constexpr play::Item kEnergyDrink{"energyDrink2", 1403};
inline constexpr play::Item kPumpKey{"chiaveModerna", 1393};
inline constexpr play::Item kBackRoomKey{"chiaveModerna2", 1393};
inline constexpr play::Item kToken{"gettone", 1405};

// ---- Saved keys --------------------------------------------------------------------------------------

// Returns from Irma's house without getting in: unset, then 0, 1, 2... (the hint at 1).
inline constexpr play::Value kIrmaHint{"hintIrma"};
inline constexpr play::Flag kIrmaShowed{"IrmaShowed"};  // Irma came out once and went back in
inline constexpr play::Flag kSawIrma{"sawIrma"};        // her first knock refused: offline, she opens
// The smart items of the pier: the fishmonger (2 once he has the photo) and the fishermen (one tag
// for the second and the third).
inline constexpr play::Value kFishmonger{"pescivendolo"};
inline constexpr play::Value kFisherman1{"pescatore1"};
inline constexpr play::Value kFisherman2{"pescatore2"};
inline constexpr play::Flag kFarmerTalks{"contadinoOn"};  // the fishmonger's quiz won
inline constexpr play::Counter kSinkings{"ach_sinkedCount"};  // figures sunk in the crossing
inline constexpr int kSinkingsAchievement = 9;                // at exactly 5
inline constexpr int kSinkingsForAchievement = 5;
// The petrol station's smart items: the pump (always 1) and the shutter (2 once the crowbar opened it).
inline constexpr play::Value kPump{"gas"};
inline constexpr play::Value kShutter{"clearAutogrill"};
inline constexpr int kCrowbarAchievement = 11;  // the crowbar on the pump or the coffee machine
inline constexpr int kLighterAchievement = 12;  // the open lighter on either

// ---- The chapter's end: the boss's office, the apartment, the street by the bar -------------------

// In the street Timmy paces into the boss once he is within these of him (x and y, either side).
inline constexpr double kCatchDx = 30, kCatchDy = 15;

namespace lines {
// The office (784 to 786: the office fades with 786), the apartment (787 to 791: Irma shows with
// 788, Eliseo with 789), the street (792 to 799: the boss walks in with 796, Timmy with 797; the
// tap after 799 leaves them to meet), and what follows the meeting (801 to 804).
inline constexpr int kEndFirst = 784, kOfficeFades = 786, kApartment = 787, kIrmaShows = 788, kEliseoShows = 789,
                     kApartmentLast = 791, kStreet = 792, kBossWalksIn = 796, kTimmyWalksIn = 797, kStreetLast = 799,
                     kTimmyMeetsBoss = 801, kEndLast = 804;
}  // namespace lines

// ---- The bike run: the playground before it and the race ---------------------------------------------

inline constexpr play::Counter kBikeCrashes{"ach_bike"};  // the rider's crashes, over all races
inline constexpr int kBikeAchievement = 13;               // at exactly 10
inline constexpr int kBikeCrashesForAchievement = 10;

namespace lines {
// The playground before the race (810 to 818), the rider's whoop after the ramp (819), what each
// friend calls out as he drops behind (820 Tommy, 821 Timmy, 822 Tony), the crash's caption (743)
// and the rider's scream as he flies off (753, the same scream as the carousel's).
inline constexpr int kRaceFirst = 810, kRaceLast = 818, kRampWhoop = 819, kTommyOvertaken = 820,
                     kTimmyOvertaken = 821, kTonyOvertaken = 822, kCrashCaption = 743, kCrashScream = 753;
}  // namespace lines

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 576;
// The lakeside: the arrival (577, 578), the left edge, a magazine, the beached boat.
inline constexpr int kLakeArrival = 577, kLakeLeftEdge = 579, kMagazine = 581, kBeachedBoat = 583;
// The wood and the houses.
inline constexpr int kCampfire = 580, kNewspaper = 1365, kPine = 582, kHouseDoor = 585;
inline constexpr int kIrmaHint = 1665;
// The swing wood and the railway wood.
inline constexpr int kSwing = 1372, kRailsArrival = 768, kBackpack = 781;

// Irma's house: the pine where she shows herself (584, then 586 and 587), the knock (588), her
// refusal (589 to 591), the open door (592, 593: her first question), her last word (612) and the
// walk to the pier (613 to 615 there).
inline constexpr int kIrmaPine = 584, kIrmaAppears = 586, kIrmaGoesIn = 587, kKnock = 588, kKnockRefused = 589,
                     kDoorOpens = 592, kIrmaFirstQuestion = 593, kIrmaSatisfied = 612, kOnThePier = 613;
// Her quiz: the two answers of each question, as the menu offers them, and the wrong one.
struct Question {
    int first, second, wrong;
};
inline constexpr Question kIrmaQuiz[] = {{597, 594, 597}, {600, 603, 603}, {609, 606, 609}};

// The pier: the fishermen (616), the fishmonger (617; 622 once he has the photo: his first
// question), the replies to photos, the quiz and what follows it (647 to 650).
inline constexpr int kFishermen = 616, kFishmonger = 617, kNotHim = 618, kFishermanShrug = 619,
                     kFishermanHush = 620, kPhotoKnown = 621, kFishmongerQuiz = 622, kQuizWon = 647;
// wrong 0: either answer leads on.
inline constexpr Question kPierQuiz[] = {{623, 626, 0}, {629, 632, 632}, {635, 638, 635}, {641, 644, 644}};

// The pier's end: the farmer busy (651) or talking (652), his menu, then his lines 665 to 675.
inline constexpr int kFarmerBusy = 651, kFarmer = 652, kFarmerAsk1 = 653, kFarmerAsk2 = 656, kFarmerAsk3 = 659,
                     kFarmerCrossing = 662, kFarmerExplains = 665;

// The crossing: the opening (676 to 678), the refusals, the two ways to lose, the win (684 to 691).
inline constexpr int kCrossingOpening = 676, kBoatTaken = 679, kIntoTheLake = 680, kFarmerStaysAshore = 681,
                     kGoatAteCabbage = 682, kWolfAteGoat = 683, kCrossed = 684;

// The petrol station's front: the bus, the notice, the pump and what it says to things, the shutter.
inline constexpr int kBus = 692, kNotice = 693, kPump = 694, kCrowbarWhack = 700, kWontWork = 701,
                     kShutter = 702, kShutterOpens = 703, kNotThatKey = 727, kNakedFlame = 728, kPumpLocked = 731;
}  // namespace lines

// ---- The motorboat ride, Eliseo's boat and its cabin -------------------------------------------------

// Crashes in the ride, over all visits; the tenth unlocks the achievement.
inline constexpr play::Counter kRideCrashes{"ach_motoscafo"};
inline constexpr int kRideAchievement = 10;
inline constexpr int kRideCrashesForAchievement = 10;
inline constexpr play::Flag kChestOpened{"forziereOpened"};  // Eliseo's chest solved

namespace lines {
// The ride: the intro (738 to 741), the line after a crash (742) and the crash caption (743).
inline constexpr int kRideIntro = 738, kRideGo = 741, kRideCrashed = 742, kRideCrashCaption = 743;
// Eliseo's boat: the hull (1192), the cabin's clutter (1193), the chest (1194), the chest opened
// (1195) and its four pages (1196 to 1199; the tap after the last leads out).
inline constexpr int kEliseoHull = 1192, kCabinClutter = 1193, kChest = 1194, kChestOpens = 1195, kFirstPage = 1196,
                     kLastPage = 1199;
}  // namespace lines

// ---- The playground -----------------------------------------------------------------------------------

namespace lines {
// The walk in (744, 745), the newspaper on the bench, the rocking toy (746), and the memory it
// brings back: 747 to 757, Tony's push (749) and his letting go (750), the boys' scream as the
// carousel speeds up (753, the same scream as the bike run's crash), the whirl (754); the tap after
// 757 walks him out.
inline constexpr int kPlaygroundArrival = 744, kPlaygroundNewspaper = 326, kRockingToy = 746, kMemoryFirst = 747,
                     kTonyPushes = 749, kTonyLetsGo = 750, kCarouselScream = 753, kWhirl = 754, kMemoryLast = 757;
}  // namespace lines

// What the playground's tests read of it: whether the carousel spins, and how fast.
class PlaygroundView {
public:
    virtual ~PlaygroundView() = default;
    virtual bool spinning() const = 0;
    virtual double spinSpeed() const = 0;
};

// ---- Eliseo's vision and the tunnel ----------------------------------------------------------------

namespace lines {
// The vision: Eliseo and the child (758 to 767), the black flash with 761, Eliseo's fall with 767.
inline constexpr int kVisionFirst = 758, kVisionFlash = 761, kVisionLast = 767;
// The tunnel: the dark as his legs walk on by themselves (783), turning back (782, and again at
// the left arrow while the ghosts are behind him), the drip (769), the paws (770), something
// running at him (771), the dog (772), Eliseo's body (773) and the child's talk (774 to 778; the
// tap after 778 fades the tunnel out).
inline constexpr int kTunnelDark = 783, kNotBack = 782, kDripping = 769, kPaws = 770, kSomethingComing = 771,
                     kDog = 772, kEliseoBody = 773, kChildFirst = 774, kChildLast = 778;
}  // namespace lines

// What the tunnel's tests read of it: whether the walk into the dark has begun, and whether its
// steps have started sounding.
class TunnelView {
public:
    virtual ~TunnelView() = default;
    virtual bool walkStarted() const = 0;
    virtual bool stepsStarted() const = 0;
};

// ---- The chapter's room ------------------------------------------------------------------------------

// What every room of the lake shares: the detective. A room he enters from a side lists the
// neighbour in entrances(); entered any other way (Continue, a restart) he stands at heroX(),
// turned once to face right, unless the room says otherwise. Edges lead on at once and silently.
// Base is the form of the template the room follows (play::Room, play::MiniGame...).
template <class Base = play::Room>
class Room : public Base {
protected:
    personaggi::CharacterPtr createHero() override { return personaggi::createDetective(); }

    // Whether the hero placed without an entrance is turned to face right.
    virtual bool facesRightWhenPlaced() const { return true; }

    void enter() override {
        if (this->hero && facesRightWhenPlaced() && !hasEntranceFromPrev()) personaggi::turn(this->hero);
        Base::enter();
    }

    bool hasEntranceFromPrev() const {
        for (const play::Entrance& e : this->entrances())
            if (e.from == this->prev) return true;
        return false;
    }

    // An edge of the room that leads to scene at once, with no fade and no sound.
    util::HotspotPtr edgeTo(double x, play::SceneId scene) { return this->exitTo(x, scene, false); }

    // Two groups above the hero's: fore() for what stands in front of him (bushes, a tree, the
    // fishermen), top() for the "GAME OVER" caption and the fades over the whole room.
    const engine::GroupPtr& fore() {
        makeUpperLayers();
        return fore_;
    }
    const engine::GroupPtr& top() {
        makeUpperLayers();
        return top_;
    }
    // The room's hidden "GAME OVER" caption, over everything.
    std::shared_ptr<engine::TextObject> gameOverCaption() {
        auto card = this->makeGameOverCard();
        if (card && card->parent() != top().get()) top()->insert(card);
        return card;
    }
    // Fades the whole room to black over ms, then fn (only while the room lives; once a visit).
    void fadeToBlackThen(double ms, std::function<void()> fn) {
        if (fading_ || this->isDestroyed()) return;
        fading_ = true;
        util::fadeOut(top(), ms, util::Area(this->bg), [this, fn = std::move(fn)] {
            if (!this->isDestroyed() && fn) fn();
        });
    }

    // The lake's ripples: every 1500 ms, while the room lives, each is made opaque, set to `shrink`
    // times its present scale, and grows to `growTo` while fading to `alphaTo` over 1000 ms.
    void startRipples(double shrink, double growTo, double alphaTo) {
        this->timer(1500, [this, shrink, growTo, alphaTo] {
            for (const auto& r : ripples) {
                if (!r || r->isRemoved()) continue;
                r->alpha = 1;
                r->xScale *= shrink;
                r->yScale *= shrink;
                this->tween(r, {{"xScale", growTo}, {"yScale", growTo}, {"alpha", alphaTo}}, 1000);
            }
        }, 0);
    }
    std::vector<std::shared_ptr<engine::ImageObject>> ripples;

private:
    void makeUpperLayers() {
        if (fore_) return;
        fore_ = this->newLayer();
        fore_->name = "roomFore";
        top_ = this->newLayer();
        top_->name = "roomTop";
    }
    engine::GroupPtr fore_, top_;
    bool fading_ = false;
};


// ---- The back of the petrol station and the service station's still -------------------------------

// The back of the station: the cellar door (2 once the back-room key opened it) and the coffee
// machine (2 once the token went in); whether the service station shows its back room (stored by
// the back of the station: false on each visit, true on the way through the cellar door).
inline constexpr play::Value kCellarDoor{"autogrillDoor"};
inline constexpr play::Value kCoffeeMachine{"coffyMachine"};
inline constexpr play::Flag kInBackRoom{"isInBackRoom"};
// What no longer lies where it lay (these keys are the things', not "<item>Taken").
inline constexpr play::Flag kLighterTaken{"zippoTaken"};
inline constexpr play::Flag kCrowbarTaken{"piedePorcoTaken"};
inline constexpr play::Flag kJerryCanTaken{"tanicaTaken"};
inline constexpr play::Flag kCoffeeTaken{"coffyTaken"};
inline constexpr play::Flag kWatermelonTaken{"anguriaTaken"};
inline constexpr play::Flag kEnergyDrinkTaken{"energyDrinkTaken"};
inline constexpr play::Flag kPumpKeyTaken{"chiavePompaTaken"};
inline constexpr play::Flag kBackRoomKeyTaken{"chiaveRetrobottegaTaken"};
inline constexpr play::Flag kTokenTaken{"gettoneTaken"};
// The napkin holder knocked upright, and the visits made with it still lying on the key: unset,
// then 0, 1, 2... (the hint at 3).
inline constexpr play::Flag kHolderTouched{"portaTovaglioliTouched"};
inline constexpr play::Value kHolderHint{"hintAutogril"};
inline constexpr int kHolderHintAt = 3;
// The still's three stages, each a smart item of its own: unlit (2 once lit), lit (1 to 4: one
// more for each thing fed to it) and ready (2 once the jerry can is filled), and the pump control
// panel (2 once it has the pump key).
inline constexpr play::Value kStillUnlit{"alambiccoSpento"};
inline constexpr play::Value kStillLit{"alambiccoAcceso"};
inline constexpr play::Value kStillReady{"alambiccoPronto"};
inline constexpr int kStillFed = 4;
inline constexpr play::Value kPumpPanel{"controlloPompe"};

namespace lines {
// The back of the station: the poster, the bin, the jerry can, the crowbar, the cellar door's
// keys and the things that bounce off it, the lighter, the coffee machine and its cup.
inline constexpr int kPoster = 59, kBin = 696, kJerryCanFound = 698, kCrowbarFound = 699, kCellarDoorOpens = 338,
                     kPumpKeyOnCellarDoor = 708, kLighterFound = 709, kCoffeeMachine = 711, kCoffeeMade = 712,
                     kCupFound = 714, kNotOnTheDoor = 729, kCrowbarOnTheDoor = 730, kCoffeeOnMachine = 732,
                     kJerryCanOnMachine = 733;
// The service station: the watermelon, the holder lying on its side (697) and upright (705), the
// pump key, the panel and its key, the token box, the energy drink, and the still by its stages.
inline constexpr int kWatermelonFound = 695, kHolderLying = 697, kPumpKeyFound = 704, kBackRoomKeyFound = 705,
                     kPanel = 706, kPanelHasItsKey = 707, kTokenFound = 710, kEnergyDrinkFound = 713,
                     kPanelDrinkDrenched = 734, kPanelOutOfReach = 735, kNapkinHint = 1666;
inline constexpr int kStill = 715, kCoffeeIn = 716, kWatermelonIn = 717, kEnergyDrinkIn = 718, kStillCatches = 719,
                     kStillBrewed = 720, kCanFilled = 721, kCanNotYet = 722, kStillRefuses = 723, kStillHungry = 736,
                     kStillCold = 737;
}  // namespace lines

// The rooms of the station's back and the service station: the chapter's room, with things to take
// whose saved flag is their own.
template <class Base = play::Room>
class StationRoom : public Room<Base> {
protected:
    // A thing to take: comment index; the tap that dismisses it gives the item (with the pockets'
    // sound), stores flag and takes the hotspot out of the list, and its picture off the screen
    // unless keepPicture.
    util::HotspotPtr takeAs(const engine::DisplayObjectPtr& obj, const play::Item& item, play::Flag flag, int index,
                            bool keepPicture = false, std::function<void()> then = {}) {
        return this->examine(obj, index, [this, item, flag, keepPicture, then = std::move(then)](util::Hotspot& h) {
            if (flag.isSet()) return;
            inventario::addItem(item.record());
            flag.set();
            if (auto self = h.weak_from_this().lock()) this->removeHotspot(self, keepPicture);
            if (then) then();
        });
    }
    // The reply of a smart item: its line said as a comment.
    std::function<void(int)> sayer() {
        return [this](int id) { this->say(id); };
    }
};

}  // namespace cap4
