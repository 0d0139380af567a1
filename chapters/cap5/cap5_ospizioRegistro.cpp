// The shift registry behind the reception desk, seen close up: two columns of nurses' names and
// hours. Opening it sets Renee's shift afresh from the device's clock (two hours on, seven hours
// long); touching her name ends the search and leads back to the reception to wait for her.
#include <vector>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"
#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/util_shift.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap5::lines;

// The hours of the other nurses, shown as they stand in every language.
const char* const kHours[] = {"00:00 - 7:00",  "01:00 - 08:00", "05:00 - 12:00", "16:00 - 23:00",
                              "21:00 - 04:00", "09:00 - 16:00", "13:00 - 20:00"};
constexpr int kRowsPerColumn = 4;

class Cap5OspizioRegistro : public cap5::Room<> {
protected:
    personaggi::CharacterPtr createHero() override { return nullptr; }
    std::string walkingSound() const override { return ""; }  // the step sound stays as it was
    int firstLine() const override { return kRegistryOpens; }
    void startWalking() override { narration(false); }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/registro.png", cx, cy);
        bg->name = "registry";
        util::createReneeShift(true);  // every opening sets the shift afresh
        const double w = bg->width(), h = bg->height();
        int nurse = 0;
        for (int column = 0; column < 2; ++column) {
            const double x = bg->x + (column == 0 ? -w / 4 : w / 4);
            double y = bg->y - h / 4 - 40 + 30;
            row(x, y, conversation::getStory(kHeadingName), conversation::getStory(kHeadingHours), true);
            for (int i = 0; i < kRowsPerColumn; ++i) {
                y += 30;
                const bool renee = nurse == 7;
                const std::string hours = renee ? util::takeReneeShift() : kHours[nurse];
                auto name = row(x, y, conversation::getStory(kFirstRowName + nurse), hours, false);
                name->name = "registryName" + std::to_string(nurse + 1);
                const int line = kFirstRowLine + nurse;
                name->addTapListener([this, line](const engine::TapEvent&) {
                    touched(line);
                    return true;
                });
                ++nurse;
            }
        }
    }

    void script() override {
        after(kRegistryOpens, [this] {
            live_ = true;
            dismissLine();
        });
        after(kReneeRowLine, [this] {
            say(kWaiting, {cap5::shiftHour(util::getReneeShiftStart()), cap5::shiftHour(util::getReneeShiftEnd()),
                           ospizioReceptionRoom::getNow()});
            cursor = kWaiting + 1;
        });
        after(kWaiting, [this] { leaveTo(cap5::kReception); });
    }

private:
    // One row: a 200 x 30 frame with the name and the hours; returns the name's text.
    std::shared_ptr<engine::TextObject> row(double x, double y, const std::string& name, const std::string& hours,
                                            bool heading) {
        auto frame = engine::newRect(back().get(), x, y, 200, 30);
        frame->name = heading ? "registryHeading" : "registryRow";
        frame->setFillColor(0, 0, 0, heading ? 0.5 : 0);
        frame->setStrokeColor(0.5, 0.3, 0.1);
        frame->strokeWidth = 2;
        const engine::Color ink = heading ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        auto n = util::newGameText(back().get(), name, 12, 80, 0, engine::TextAlign::Left, x - 45, y, ink);
        auto hoursText = util::newGameText(back().get(), hours, 12, 80, 0, engine::TextAlign::Left, x + 65, y, ink);
        hoursText->name = heading ? "registryHoursHeading" : "registryHours";
        return n;
    }

    void touched(int line) {
        if (!live_ || lineOnBoard()) return;
        if (line == kReneeRowLine) {
            live_ = false;  // every row dead from now on
            cap5::kReneeNameFound.set();
            startRun(kReneeRowLine);
        } else {
            say(line);
        }
    }

    bool live_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kRegistry.name, Cap5OspizioRegistro);
