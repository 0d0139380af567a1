// A bare "menu" scene that stands in until the main menu exists: it does what the menu does for
// the shell on every entry (the episode record off, the saved game read, the menu flag, the
// music switch on) and shows only the game's name. It registers itself only when no other
// scene is registered as "menu", so the real main menu replaces it without a change here;
// delete this file once that menu has landed.
#include "engine/engine.h"
#include "shell/config.h"
#include "shell/scene_registry.h"
#include "shell/util.h"

namespace {

class MenuStub : public engine::Scene {
public:
    MenuStub() { util::isOnExtra = false; }

    void create(const engine::SceneEvent&) override {
        util::loadGame();
        util::nowOnMenu(true);
        util::reproducTheme();
        engine::TextOptions o;
        o.text = game::config::kAppName;
        o.font = util::getfont();
        o.fontSize = 20;
        auto title = engine::newText(view().get(), o, engine::centerX(), engine::centerY());
        title->name = "menuStubTitle";
    }

    void destroy(const engine::SceneEvent&) override { util::nowOnMenu(false); }
};

const bool registered = [] {
    auto& table = game::sceneTable();
    if (!table.count("menu")) table["menu"] = [] { return std::unique_ptr<engine::Scene>(std::make_unique<MenuStub>()); };
    return true;
}();

}  // namespace
