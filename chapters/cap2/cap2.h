// Chapter 2's kit: the forest and the old villa. Its scenes, items, saved keys and the lines its rooms
// name, each written once here, and the chapter's room base (the grown-up detective).
#pragma once

#include <string>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/kit.h"
#include "play/room.h"
#include "shell/hotspot.h"

namespace cap2 {

// ---- Scenes ------------------------------------------------------------------------------------------

inline constexpr play::SceneId kTitleCard{"cap2"};
inline constexpr play::SceneId kForest{"cap2_anacletoForrest"};
inline constexpr play::SceneId kFirstScene = kForest;
inline constexpr play::SceneId kLabyrinthEntrance{"cap2_ingressoLabirinto"};
inline constexpr play::SceneId kLabyrinth{"cap2_labirinto"};
inline constexpr play::SceneId kGarden{"cap2_villaGiardino"};
inline constexpr play::SceneId kGlasshouse{"cap2_villaVetrata"};
inline constexpr play::SceneId kEastCorridor{"cap2_villaCorridoioEst"};
inline constexpr play::SceneId kFirstRoom{"cap2_villaStanza1"};
// The store side and the chapter's end (the garden's left edge leads there).
inline constexpr play::SceneId kStoreRoom{"cap2_villaDeposito"};
inline constexpr play::SceneId kSecondRoom{"cap2_villaStanza2"};
inline constexpr play::SceneId kAnacletoRoom{"cap2_villaAnacleto"};
inline constexpr play::SceneId kEnd{"fineCap2"};
inline constexpr play::SceneId kNextChapter{"cap3"};

// Every scene of the chapter (a test wants each of them registered).
inline constexpr play::SceneId kScenes[] = {kTitleCard,   kForest,    kLabyrinthEntrance, kLabyrinth,
                                            kGarden,      kGlasshouse, kEastCorridor,     kFirstRoom,
                                            kStoreRoom,   kSecondRoom, kAnacletoRoom,     kEnd};

// ---- Items -------------------------------------------------------------------------------------------

inline constexpr play::Item kSnake{"snake2", 228};
inline constexpr play::Item kTooth{"dente", 1392};
inline constexpr play::Item kSkullKey{"skullKey", 1393};
inline constexpr play::Item kAmphora{"anfora", 1394};
inline constexpr play::Item kPainting1{"quadro1", 1387, 0.3, 0.3};
inline constexpr play::Item kPainting2{"quadro2", 1387, 0.3, 0.3};
inline constexpr play::Item kBucket{"secchio", 1388};
inline constexpr play::Item kMosaicPiece{"mosaicoPiece1", 1395};
inline constexpr play::Item kFalseTeeth{"dentiera", 1396};
// The water chain of the store side.
inline constexpr play::Item kFullBucket{"secchioPieno", 1389};
inline constexpr play::Item kMouthful{"sputo", 1390};
inline constexpr play::Item kFullAmphora{"anforaAcqua", 1391};

// The tooth and the false teeth carry the comment of the place they were found (stored
// inventories have it so).
inline util::InventarioItem recordWithIndex(const play::Item& item, int index) {
    util::InventarioItem r = item.record();
    r.index = index;
    return r;
}

// ---- Saved keys --------------------------------------------------------------------------------------

// The forest and the labyrinth.
inline constexpr play::Flag kInLabyrinth{"inLabirinto"};            // the last room built was the labyrinth
inline constexpr play::Counter kLabyrinthErrors{"labirintoErrorCount"};
inline constexpr play::Flag kLabyrinthVisited{"labirintoVisited"};  // its opening line was said
inline constexpr play::Flag kSnakeTaken{"snakeTaken"};              // the entrance shows no snake
inline constexpr play::Flag kSnakePlaced{"snakePlaced"};            // the guide runs at every visit
inline constexpr play::Value kMouse{"mouse"};                       // the mouse smart item (2: snake placed)
inline constexpr play::Flag kLabyrinthHint{"hintLabirint"};
// The garden.
inline constexpr play::Flag kHorseVisited{"cavalloVisited"};        // the statue's tooth can be taken
inline constexpr play::Flag kToothTaken{"denteTaken"};
inline constexpr play::Value kToothHint{"hintDente"};               // entries while the tooth waits
inline constexpr play::Value kMosaicStep{"mosaicoStep"};            // unset, 1 upside down, 2 turned, 3 key taken
inline constexpr play::Value kMosaicHint{"hintMosaic"};             // entries at mosaic step 1
inline constexpr play::Flag kSpat{"sputato"};                       // the second room's figure had the mouthful
inline constexpr play::Flag kFountainBroken{"fontanaVandalizzata"};
// The glasshouse, the east corridor and the first room.
inline constexpr play::Flag kHorseOpened{"cavalloOpened"};
inline constexpr play::Flag kFalseTeethTaken{"dentieraTaken"};
inline constexpr play::Flag kFalseTeethAttached{"dentieraAttached"};  // the goat head is open
inline constexpr play::Flag kPainting1Taken{"quadro1Taken"};
inline constexpr play::Flag kBucketTaken{"secchioTaken"};
inline constexpr play::Flag kPainting1Hung{"quadro1InPosition"};
inline constexpr play::Flag kPainting2Hung{"quadro2InPosition"};
inline constexpr play::Flag kPieceTaken{"mosaicoPiece1Taken"};
// The store room and the second room.
inline constexpr play::Flag kSkullDoorOpened{"skullDoorOpened"};
inline constexpr play::Flag kPainting2Taken{"quadro2Taken"};
inline constexpr play::Flag kCanDrink{"canDrink"};          // the figure had the full bucket: the drip can be drunk
inline constexpr play::Flag kWaterInMouth{"acquaInBocca"};  // every line shows the hero's mumble
inline constexpr play::Flag kQuenched{"dissetato"};         // the figure stands aside, the door is open

// ---- Lines the scenes name ---------------------------------------------------------------------------

namespace lines {
inline constexpr int kChapterTitle = 267;
// The forest: Anacleto's monologue (268 to 283), then the quake, the trapdoor (285) and the
// detective's lines (286 to 288).
inline constexpr int kMonologueFirst = 268, kMonologueLast = 283, kAfterTheQuake = 284, kTrapdoor = 285,
                     kForestLast = 288;
// The labyrinth's entrance.
inline constexpr int kSnakeInPocket = 129, kTunnelArrival = 301, kLadderNowhere = 302, kBackAtTheEntrance = 305,
                     kHintForTheLabyrinth = 1662;
// The labyrinth.
inline constexpr int kLabyrinthOpening = 304, kLadderUp = 307, kLeftArch = 308, kCentreArch = 309, kRightArch = 310,
                     kWayOutAtLast = 452, kMouseRunsAbout = 1136, kSnakeOnTheMouse = 1631;
// The garden.
inline constexpr int kOutOfTheStatue = 311, kStatueOpens = 312, kStatue = 313, kLeftEdgeGarden = 314,
                     kRightEdgeGarden = 315, kLooseTooth = 319, kToothInPocket = 320, kMosaicTurned = 332, kMosaic = 336,
                     kMosaicKey = 342, kFountain = 242, kMosaicUpsideDown = 1419, kHintForTheTooth = 1663,
                     kHintForTheMosaic = 1664, kMosaicTapped = 20103, kShakeNoTurn = 20104;
// The glasshouse.
inline constexpr int kClosedHorse = 316, kRightEdgeGlasshouse = 317, kLeftEdgeGlasshouse = 318, kToothIn = 321,
                     kOpenHorse = 322, kFalseTeethOnFloor = 323;
// The east corridor and the first room.
inline constexpr int kGoatHead = 324, kOpenGoatHead = 325, kEdgeOfTheRooms = 326, kPaintingInPlace = 329,
                     kPiece = 330, kPaintingGone = 331, kPaintingToTake = 333, kPlace1 = 334, kPlace2 = 335,
                     kBucketOnTable = 340;
// The store room.
inline constexpr int kDrip = 327, kBucketFilled = 328, kSkullDoorLocked = 337, kSkullKeyTurned = 338,
                     kBucketAlreadyFull = 341, kDrink = 297, kDripAfterTheMouthful = 241, kAmphoraFilled = 243;
// The second room.
inline constexpr int kFigure = 339, kBucketGiven = 299, kMouthfulGiven = 298, kEmptyAmphoraOffered = 178,
                     kFigureDrinks = 343;
// Anacleto's room: the opening (289 to 295), the wardrobe's fall (296), the detective (344, 345).
inline constexpr int kAnacletoFirst = 289, kAnacletoLast = 295, kWardrobeFalls = 296, kDetectiveArrives = 344,
                     kDetectiveLooksRound = 345, kStarPicture = 346, kAnacletoLies = 347, kWardrobePlace = 348,
                     kWindow = 349, kBook = 350;
// The chapter's end: the office (351 to 365), the metro (366 to 369), the newspapers (370, 371),
// the institute (372, 373).
inline constexpr int kEndFirst = 351, kBossSettles = 353, kBossScreams = 359, kMetro = 366, kNewspapers = 370,
                     kInstitute = 372, kEndLast = 373;
}  // namespace lines

// ---- The chapter's room ------------------------------------------------------------------------------

// What every room of the chapter shares: the grown-up detective, and edges that lead straight on.
// Base is the form of the template the room follows.
template <class Base = play::Room>
class Room : public Base {
protected:
    personaggi::CharacterPtr createHero() override { return personaggi::createDetective(); }

    // An edge of the room at x that leads at once to scene (no fade, no door sound); commentId is
    // the edge's text, never shown. A neighbour not built yet: one console line, and the hero stays.
    util::HotspotPtr edge(double x, play::SceneId scene, int commentId) {
        util::HotspotPtr h = this->exitAt(x, [this, scene] {
            if (!engine::scenes().isRegistered(scene.str())) {
                engine::scenes().gotoScene(scene.str());
                return;
            }
            this->leaveTo(scene);
        });
        h->index = commentId;
        return h;
    }
};

}  // namespace cap2
