// The test harness: the game headless on the virtual clock, driven like a player.
#include "tests/harness/harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/device.h"
#include "shell/boot.h"
#include "shell/lifetime.h"
#include "shell/scene_registry.h"
#include "text/conversation.h"

namespace harness {

// Starts a headless, silent engine over a data folder, lets a test act on it and reads back what
// happened. Input helpers queue an event and step the engine so that it is dispatched; the waiting
// helpers step until a clock time or a condition is reached. Lookups walk the display tree from
// the stage, and tapping by name joins the two: a found object becomes a point, and the point
// becomes touches. The folder is made before the engine and removed after it, on a failed start as
// well as in the destructor.
std::filesystem::path makeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // copy of the template.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder from " + tmpl);
    return std::filesystem::path(buf.data());
}

// Climbs until the parent is the stage, then asks the stage for that ancestor's index: an object
// inside the stage's third child gives 2. The stage itself and a detached tree both end at an
// object without a parent, hence -1.
int stageIndexOf(const engine::DisplayObject& obj) {
    const engine::DisplayObject* o = &obj;
    while (o->parent() && o->parent() != engine::stage().get()) o = o->parent();
    return o->parent() ? engine::stage()->indexOf(o) : -1;
}

KeepHooks::KeepHooks() : kept_(util::hooks::table()) {}
// Assigns the whole saved table back, so every hook replaced since construction is undone at once.
// Nested keepers unwind correctly because locals are destroyed in reverse order.
KeepHooks::~KeepHooks() { util::hooks::table() = kept_; }

Game::Game(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = makeTempDir();
        // Only a folder made here is marked for deletion; one passed in by the caller stays, so a
        // second Game can be started on the same data.
        ownDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    engine::Options o;
    o.headless = true;
    o.draw = options_.draw;
    o.silent = true;
    o.dataDir = dataDir_.string();
    o.lang = options_.lang;
    o.platform = options_.platform;
    o.deviceWidth = options_.deviceWidth;
    o.deviceHeight = options_.deviceHeight;
    o.seed = options_.seed;
    // Set whether or not the caller changed the seed, so the default of 1 counts as given too.
    o.seedGiven = true;
    o.development = options_.development;
    o.scene = options_.scene;
    o.record = options_.record;
    o.replay = options_.replay;
    o.log = options_.log;
    // An explicit folder wins. With BRINDLEMOOR_RESOURCES set, the engine's option is left
    // untouched; the build folder is used only when neither is there and the build defines it.
    if (!options_.resourceDir.empty()) {
        o.resourceDir = options_.resourceDir.string();
    } else if (!std::getenv("BRINDLEMOOR_RESOURCES")) {
#ifdef BRINDLEMOOR_BUILD_DIR
        o.resourceDir = BRINDLEMOOR_BUILD_DIR;
#endif
    }
    try {
        engine_ = std::make_unique<engine::Engine>(o);
        // Turns a failed start into an exception inside the try, so that it takes the same
        // clean-up path as a failing boot or scene.
        if (engine_->startupExitCode() != 0) throw std::runtime_error("the engine did not start: " + engine_->startupError());
        if (options_.boot) {
            game::boot(*engine_);
        } else {
            game::registerAllScenes(engine_->scenes());
            // The touch set-up of the start-up, which does not run here: the device's fingers.
            engine_->input().multitouch = engine_->device().hasMultitouch();
            if (!options_.scene.empty()) engine_->scenes().gotoScene(options_.scene);
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the clean-up is done here by
        // hand. The engine goes first, before the folder it was given is deleted.
        engine_.reset();
        if (ownDataDir_) {
            // The error_code form keeps a failed removal from throwing, which would replace the
            // exception being passed on.
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
        }
        throw;
    }
}

Game::~Game() {
    game::resetAll();  // the game's long-lived slots go while the engine they point into still stands
    engine_.reset();
    if (ownDataDir_) {
        // A destructor must not let an exception out, so a folder that cannot be removed is simply
        // left behind.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Game::advance(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step();
}

void Game::advanceMs(double ms) {
    // The target is fixed once and whole frames are run up to it, so the clock may pass it: with
    // 40 ms frames, 100 ms takes three. The small slack in the loop keeps a rounding error from
    // costing one more frame.
    const double until = engine_->nowMs() + ms;
    while (engine_->nowMs() + 1e-6 < until) engine_->step();
}

bool Game::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_->step();
    }
    // Checks once more after the last step, so a condition met by the final frame still counts.
    // With maxFrames 0 this is the only check and no frame runs.
    return done();
}

void Game::touch(engine::TouchPhase phase, double x, double y, int id) {
    engine_->queueTouch(phase, x, y, id);
    engine_->step();
}

void Game::tap(double x, double y, int id) {
    touch(engine::TouchPhase::Began, x, y, id);
    touch(engine::TouchPhase::Ended, x, y, id);
}

// True means that the touches were sent, not that this object took them: they go to a point, and
// something drawn over the centre may get them instead. On false no frame has run.
bool Game::tap(const std::string& objectName) {
    auto obj = find(objectName);
    if (!obj || !obj->isOnStage()) return false;
    engine::Point c = centreOf(*obj);
    tap(c.x, c.y);
    return true;
}

void Game::drag(engine::Point from, engine::Point to, int steps, int id) {
    touch(engine::TouchPhase::Began, from.x, from.y, id);
    // At least one move is sent even for steps of 0 or less. With 4 steps from 0 to 100 the moves
    // land on 25, 50, 75 and 100, so the finger is already at its goal when it lifts.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        double f = static_cast<double>(i) / steps;
        touch(engine::TouchPhase::Moved, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f, id);
    }
    touch(engine::TouchPhase::Ended, to.x, to.y, id);
}

void Game::holdKey(const std::string& name) {
    engine_->queueKey(name, engine::KeyEvent::Phase::Down);
    engine_->step();
}

void Game::releaseKey(const std::string& name) {
    engine_->queueKey(name, engine::KeyEvent::Phase::Up);
    engine_->step();
}

void Game::pressKey(const std::string& name) {
    holdKey(name);
    releaseKey(name);
}

void Game::type(const std::string& utf8) {
    engine_->queueText(utf8);
    engine_->step();
}

namespace {
// Visits a parent before its children and the children in list order, which is what lets find and
// findAll rely on drawing order. The cast to Group rests on the kind check before it.
void walk(const engine::DisplayObjectPtr& obj, const std::function<void(const engine::DisplayObjectPtr&, int)>& fn, int depth) {
    fn(obj, depth);
    if (obj->kind() != engine::ObjectKind::Group) return;
    for (const auto& c : static_cast<const engine::Group&>(*obj).children()) walk(c, fn, depth + 1);
}
}  // namespace

// Keeps two candidates in one walk: the first match of any state and the last one on stage. Of
// three objects with the same name, the first off stage and the others on it, the third is
// returned. Null when nothing matches.
engine::DisplayObjectPtr Game::find(const std::string& name) const {
    engine::DisplayObjectPtr onStage, any;
    walk(engine_->stage(), [&](const engine::DisplayObjectPtr& o, int) {
        if (o->name != name) return;
        if (!any) any = o;
        if (o->isOnStage()) onStage = o;  // later in drawing order is higher up
    }, 0);
    return onStage ? onStage : any;
}

std::vector<engine::DisplayObjectPtr> Game::findAll(const std::string& name) const {
    std::vector<engine::DisplayObjectPtr> out;
    walk(engine_->stage(), [&](const engine::DisplayObjectPtr& o, int) {
        if (o->name == name) out.push_back(o);
    }, 0);
    return out;
}

engine::Point Game::centreOf(const engine::DisplayObject& obj) {
    engine::Bounds b = obj.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

namespace {
const char* kindName(engine::ObjectKind k) {
    switch (k) {
        case engine::ObjectKind::Group: return "Group";
        case engine::ObjectKind::Rect: return "Rect";
        case engine::ObjectKind::RoundedRect: return "RoundedRect";
        case engine::ObjectKind::Circle: return "Circle";
        case engine::ObjectKind::Image: return "Image";
        case engine::ObjectKind::Text: return "Text";
        case engine::ObjectKind::Sprite: return "Sprite";
    }
    return "?";
}

std::string num(double v) {
    char buf[32];
    // Values that are nearly zero, negative zero included, print as 0, so rounding noise does not
    // show up in a dump. %g keeps six significant digits: 1234567 prints as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return buf;
}
}  // namespace

// Scale, rotation, alpha and the flags are written only when they differ from the plain state, so
// whatever stands after the size is worth noticing. The casts below depend on kind() matching the
// object's real class.
std::string Game::describe(const engine::DisplayObject& o) {
    std::ostringstream s;
    s << kindName(o.kind());
    if (!o.name.empty()) s << " \"" << o.name << "\"";
    s << " at " << num(o.x) << "," << num(o.y) << " size " << num(o.width()) << "x" << num(o.height());
    if (o.xScale != 1 || o.yScale != 1) s << " scale " << num(o.xScale) << "," << num(o.yScale);
    if (o.rotation != 0) s << " rotation " << num(o.rotation);
    if (o.alpha != 1) s << " alpha " << num(o.alpha);
    if (!o.isVisible) s << " hidden";
    if (o.isHitTestable) s << " hit-testable";
    if (o.isRemoved()) s << " removed";
    switch (o.kind()) {
        case engine::ObjectKind::Text: s << " text \"" << static_cast<const engine::TextObject&>(o).text() << "\""; break;
        case engine::ObjectKind::Sprite: {
            const auto& sp = static_cast<const engine::SpriteObject&>(o);
            s << " sequence \"" << sp.sequence() << "\" entry " << sp.frame() << " frame " << sp.sheetFrame()
              << (sp.isPlaying() ? " playing" : "");
            break;
        }
        default: break;
    }
    return s.str();
}

std::string Game::dumpTree() const {
    std::ostringstream s;
    walk(engine_->stage(), [&](const engine::DisplayObjectPtr& o, int depth) {
        s << std::string(static_cast<size_t>(depth) * 2, ' ') << describe(*o) << "\n";
    }, 0);
    return s.str();
}

bool Game::gotoScene(const std::string& name, nlohmann::json data) {
    engine::SceneParams p;
    p.data = std::move(data);
    return engine_->scenes().gotoScene(name, std::move(p));
}

bool Game::screenshot(const std::string& path) { return engine_->saveScreenshot(path); }

bool Game::consoleHas(const std::string& fragment) const {
    for (const auto& l : console())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

// Lines that are not missing-text messages give an empty optional and are skipped. The ids are
// neither sorted nor made unique here.
std::vector<int> Game::missingTextIds() const {
    std::vector<int> ids;
    for (const auto& l : console())
        if (auto id = conversation::missingTextId(l)) ids.push_back(*id);
    return ids;
}

// Does nothing when the engine has no local clock, so a test that depends on the date needs that
// service present.
void Game::setDate(const engine::DateTime& t) {
    if (engine_->hasLocalClock()) engine_->localClock().set(t);
}

}  // namespace harness
