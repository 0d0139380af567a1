// Props that appear in more than one room, or that are animated: factories named "create" and the
// thing. Rooms call them while building their set, then place, scale, tint or darken the results
// and often turn them into hotspots or smart items.
//
// x and y are the centre of the object. A factory given a group inserts its object into it; one
// without a group returns the object for the room to place and insert. "Started" sprites play at
// once; the others show the first frame of their selected sequence and wait. Every sheet, frame
// list and sequence is in the table of util_props.cpp.
//
// Factories keep no state of their own, except the fridge's open state.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/display.h"
#include "shell/hotspot.h"

namespace util {

using SpritePtr = std::shared_ptr<engine::SpriteObject>;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

// Sprites placed at x, y in group.
SpritePtr createBidone(double x, double y, const engine::GroupPtr& group);                 // started "on"
SpritePtr createLavatrice(double x, double y, const std::string& sequence, const engine::GroupPtr& group);  // plays sequence
SpritePtr createbotola2(double x, double y, const engine::GroupPtr& group);                // "locked", "closed", "opened"
SpritePtr createshiningItem(double x, double y, const engine::GroupPtr& group);            // started
SpritePtr createaltalena(double x, double y, const engine::GroupPtr& group);               // started
SpritePtr creatependolo(double x, double y, const engine::GroupPtr& group);                // started
SpritePtr createQuadroAgnese(double x, double y, const std::string& sequence, const engine::GroupPtr& group);  // plays sequence
SpritePtr createFune(double x, double y, const engine::GroupPtr& group);                   // started
SpritePtr createPesceRosso(double x, double y, const engine::GroupPtr& group);             // started
SpritePtr createCorvo(double x, double y, const engine::GroupPtr& group);                  // not started
SpritePtr createcalderone(double x, double y, const engine::GroupPtr& group);              // started "on"
SpritePtr createbottone2(double x, double y, const engine::GroupPtr& group);               // "goup", "godown"
SpritePtr createMachineOspizio(const engine::GroupPtr& group, double x, double y);         // started "on"
SpritePtr createLettoreBedge(const engine::GroupPtr& group, double x, double y);           // "ko", "ok"
SpritePtr createOwl(const engine::GroupPtr& group, double x, double y);                    // started "stay"

// Sprites placed by the room, and (but for the dog) not inserted.
SpritePtr createFontanaCupido();  // "clean", "body"
SpritePtr createArmadietto();     // "closed", "opened"
SpritePtr createCesso();          // "closed", "opened"
SpritePtr createBat();            // "stay", not started
SpritePtr createCandela();        // "on", "off", not started
SpritePtr createDog(const engine::GroupPtr& group);  // inserted, started "walk"
// A still 32 x 32 picture: frame (1 to 9) of the faces sheet.
SpritePtr createFaces(int frame);

// Placed by the factory's own rule.
SpritePtr createVentola(double x, const engine::GroupPtr& group);  // (x, centre y + 30), started
// bottom on bg, then squashed/scaled about the centre.
SpritePtr createFango(double x, const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg);      // started
SpritePtr createRubinetto(double x, const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg);  // started "on"
// The stand at the canvas centre on bg, and the set at (x, stand y - 45) playing sequence; returns the set.
SpritePtr createTv(const std::string& sequence, double x, const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg);
// 100 units above the floor of bg; sequence selected, not started.
SpritePtr createLampadario(const std::string& sequence, double x, const engine::GroupPtr& group,
                           const engine::DisplayObjectPtr& bg);
// A window at (x, centre y - 40) whose pane flickers now and then; the sheet is cut from path.
SpritePtr createFinestra(double x, const engine::GroupPtr& group, const std::string& path = "img/finestra2.png");
// A window at (x, centre y) that can shatter ("crash"), not started.
SpritePtr createFinestraOspizio(double x, const engine::GroupPtr& group, const std::string& path = "img/finestraOspizio.png");

// Still images.
ImagePtr createCartello(double x, double y, const engine::GroupPtr& group);
ImagePtr createCartelloR(double x, double y, const engine::GroupPtr& group);
ImagePtr createCartelloL(double x, double y, const engine::GroupPtr& group);  // mirrored
// x; bottom on bg moved by dy, then squashed to 70 % of its height about its centre.
ImagePtr createTavolino(const engine::GroupPtr& group, double x, double dy, const engine::DisplayObjectPtr& bg);
// "img/tomba-" + n + ".png.png" (the extension twice, as the file is named).
ImagePtr createTomba(int n, double x, double y, const engine::GroupPtr& group);
ImagePtr createQuadroOriz(int n, const engine::GroupPtr& group, double x);

// A painting that is a hotspot: index and fields "indexInPosition" 329, "indexCiulato" 331; appended
// to hotspots when a list is given (no action, changeScene or makeSound). ->obj is the image.
HotspotPtr createQuadro(int n, const engine::GroupPtr& group, double x, HotspotList* hotspots = nullptr);
// A fridge that is its own hotspot (comment 987; fields "openedIndex" 988 and "closedIndex" 987);
// each examination toggles it open and closed. Placed at x only; the room sets y and inserts ->obj.
HotspotPtr createFrigo(HotspotList& hotspots, double x);
// The fridge's action: open (full colour, comment 988) or closed (grey, comment 987), then the
// effect "doorFridge" once.
void toggleFrigo(Hotspot& fridge);
bool isFrigoOpen();

// The two town strips a ride through the village scrolls past, filling group: the houses behind
// their fence (returns the town's backdrop, centred on the canvas), or with parkSide the park's
// edge: its tree, ball, bush, bench, two hydrants and slide standing on the pavement's kerb.
ImagePtr createTownStrip(const engine::GroupPtr& group, bool parkSide);

// A glow (createLightTonda) and a lit candle, both at x, y in group.
std::pair<SpritePtr, SpritePtr> createShiningCandela(double x, double y, const engine::GroupPtr& group);

}  // namespace util
