// The third library "cap3_istitutoLibreria3": the room bleeds red and, on his first visit, a book
// drops from the top shelf. Picking it up brings out the ghost of the book's reader, who has his
// say over it. Once the office has been seen, the shelves hold books worth reading, among them the
// one whose margins give the safe's code (a new code at every reading).
#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoLibreria3 : public cap3::Room<> {
protected:
    double heroFloorOffset() const override { return 2; }
    double heroX() const override { return engine::centerX() + 50; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/biblioteca2Bg.png", cx, cy);
        bg->name = "library3Shelves";
        util::createDarkAtmosphere(bg, back());
        bg->setFillColor(0.4, 0.1, 0.1);
        standing("img/librerie.png", cx, 0)->name = "library3Bookcases";
        // The book on the top shelf, or on the floor where it fell; gone once its ghost has spoken.
        if (!cap3::kBookTaken.isSet()) {
            book_ = image("img/libroBiblioteca.png", cx, cy - 65);
            book_->name = "fallenBook";
            book_->xScale = book_->yScale = 0.4;
            book_->setFillColor(0.6, 0.3, 0.3);
            book_->rotation = -8;
            if (cap3::kBookDropped.isSet()) {
                book_->x += kFallX;
                book_->y += kFallY;
                book_->rotation = 0;
            }
        }
    }

    void addCompanions() override {
        const double cx = engine::centerX();
        ghost_ = personaggi::createAnacleto();
        ghost_->name = "ghost";
        front()->insert(ghost_);
        ghost_->x = cx - 100;
        util::SetItemYToBottom(ghost_.get(), bg.get(), -2);
        ghost_->setFillColor(0, 1, 0.5);
        ghost_->alpha = 0;
        util::createLight(front(), "r");
    }

    void addHotspots() override {
        const double W = engine::contentWidth();
        exitTo(W - 30, cap3::kLibrary2)->fields["name"] = "toLibrary2";
        exitTo(30, cap3::kAgneseOffice)->fields["name"] = "toOffice";
        if (book_) {
            bookSpot_ = actAt(book_, [this] { ghostScene(); });
            bookSpot_->fields["name"] = "fallenBook";
        } else {
            addReadingBooks();
        }
    }

    void script() override {
        for (int line = kGhostFirst + 2; line <= kGhostLast; ++line) before(line, [] { page(); });
        after(kGhostLast, [this] { ghostLeaves(); });
        // The combination book: its title, then the code in its margin.
        after(kCodeBook, [this] {
            const auto code = util::getVar(cap3::kCombinationKey);
            std::vector<std::string> digits;
            for (const auto& d : code) digits.push_back(std::to_string(d.get<int>()));
            clearBoard();
            say(kCodeDigits, digits);
            cursor = kCodeDigits + 1;
        });
        endRunAfter(kCodeDigits);
    }

    void enter() override {
        Room::enter();
        if (book_) util::musicFadeOut();
        if (book_ && !cap3::kBookDropped.isSet()) timer(250, [this] { dropTheBook(); });
    }

    void teardown() override {
        util::stopEffect();
        walker::joystickOn = true;  // a visit ended while the ghost stood in his way gives the arrows back
    }

private:
    static constexpr double kFallX = 15, kFallY = 155;

    static void page() { util::playSoundEffect("page", 0); }

    void dropTheBook() {
        cap3::kBookDropped.set();
        tween(book_, {{"rotation", 360}, {"x", book_->x + kFallX}, {"y", book_->y + kFallY}}, 500, [this] {
            book_->rotation = 0;
            util::playSoundEffect("bookFall", 0);
        });
    }

    // The book picked up: its reader shows himself beside the hero, on the side he faces, and
    // holds him there (facing left, the ghost stands in his way) until he has had his say.
    void ghostScene() {
        startRun(kGhostFirst);
        tween(ghost_, {{"alpha", 0.5}}, 2000);
        util::setTheme(util::amb_ghostly);
        if (play::text(hero, "dir") == "l") {
            ghost_->x = hero->x + 100;
            if (play::text(ghost_, "dir") != "l") personaggi::turn(ghost_);
            walker::joystickOn = false;
        } else {
            ghost_->x = hero->x - 100;
            if (play::text(ghost_, "dir") != "r") personaggi::turn(ghost_);
        }
        removeHotspot(bookSpot_);
        bookSpot_ = nullptr;
        if (cap3::kOfficeVisited.isSet()) addReadingBooks();
    }

    void ghostLeaves() {
        tween(ghost_, {{"alpha", 0}}, 1000, [] { walker::joystickOn = true; });
        endRun();
        util::musicFadeOut();
        cap3::kBookTaken.set();
    }

    // The books worth reading, there once the office has been seen (the two at the ends only on a
    // canvas wide enough for them).
    void addReadingBooks() {
        if (!cap3::kOfficeVisited.isSet()) return;
        const double W = engine::contentWidth(), cx = engine::centerX();
        exitAt(cx + 100, [this] { readTheCode(); })->fields["name"] = "codeBook";
        book(cx - 100, kReadingBook3, 3)->fields["name"] = "book3";
        book(cx, kReadingBook4, 4)->fields["name"] = "book4";
        if (W > 500) {
            book(cx - 190, kReadingBook5, 5)->fields["name"] = "book5";
            book(cx + 190, kReadingBook6, 6)->fields["name"] = "book6";
        }
    }

    util::HotspotPtr book(double x, int comment, int id) {
        auto h = examine(util::makeHotspot(x), comment, [id](util::Hotspot&) { util::bookRidden(id); });
        h->makeSound = [] { page(); };
        return h;
    }

    // A new code at every reading: the office takes the one saved when he next walks in.
    void readTheCode() {
        auto& e = engine::eng();
        util::setVar(cap3::kCombinationKey, nlohmann::json::array({e.randomInt(1, 9), e.randomInt(1, 9), e.randomInt(1, 9)}));
        startRun(kCodeBook);
        page();
    }

    personaggi::CharacterPtr ghost_;
    std::shared_ptr<engine::ImageObject> book_;
    util::HotspotPtr bookSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kLibrary3.name, Cap3IstitutoLibreria3);
