// Scenes: a fresh object every visit, the order of the lifecycle, removal from inside a scene,
// overlays with params, modal input, unknown names.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

using engine::SceneEvent;

namespace {

// One list shared by all the tests in this file. The Scenes constructor clears it, and tests clear
// it again before the part they want to check.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}
// Counts the Logged objects that exist now. Unlike the journal it is not reset for each test, so
// the expected values rely on every earlier Game having freed its scenes.
int& liveScenes() {
    static int n = 0;
    return n;
}

// Gives the suffix for a journal line. An event that is neither Will nor Did adds nothing.
const char* phase(const SceneEvent& e) {
    switch (e.phase) {
        case SceneEvent::Phase::Will: return " will";
        case SceneEvent::Phase::Did: return " did";
        default: return "";
    }
}

// A scene that writes every step of its life into the journal.
class Logged : public engine::Scene {
public:
    explicit Logged(std::string tag) : tag_(std::move(tag)) {
        ++liveScenes();
        // The previous name is read during construction, so the journal shows that the manager has
        // already updated it before a new scene's constructor runs.
        journal().push_back(tag_ + " body (previous " + engine::scenes().previousName() + ")");
    }
    ~Logged() override {
        --liveScenes();
        journal().push_back(tag_ + " freed");
    }
    void create(const SceneEvent& e) override {
        // Asking data() for a key is valid without params too, since it is then an empty object.
        journal().push_back(tag_ + " create" + (e.data().contains("n") ? " n=" + e.data()["n"].dump() : ""));
        if (onCreate) onCreate();
    }
    void show(const SceneEvent& e) override {
        journal().push_back(tag_ + " show" + phase(e));
        // The hook runs only in the Did phase, still inside the scene's own handler. That is what
        // lets a test remove a scene while one of its methods is on the call stack.
        if (e.phase == SceneEvent::Phase::Did && onShown) onShown();
    }
    void hide(const SceneEvent& e) override { journal().push_back(tag_ + " hide" + phase(e)); }
    void destroy(const SceneEvent&) override { journal().push_back(tag_ + " destroy"); }
    // Both are empty unless the test's setup fills them, so they are tested before each call.
    std::function<void()> onCreate, onShown;

private:
    std::string tag_;
};

// A game with four registered scenes, a fresh one for each test. A test puts a function in setup
// to give a scene its hooks before that scene is created.
struct Scenes {
    harness::Game g;
    // Members are initialised in order of declaration, so g has to stand before this reference to
    // its scene manager.
    engine::SceneManager& sm = g.eng().scenes();
    std::map<std::string, std::function<void(Logged&)>> setup;
    Scenes() {
        journal().clear();
        for (std::string name : {"a", "b", "c", "popup"}) {
            // The name is captured by value because the loop variable is gone when the factory
            // runs. this is captured as well, so the fixture must stay where it was built.
            sm.registerScene(name, [this, name] {
                auto s = std::make_unique<Logged>(name);
                // Without the count, setup[name] would insert an empty function, and calling that
                // throws.
                if (setup.count(name)) setup[name](*s);
                return std::unique_ptr<engine::Scene>(std::move(s));
            });
        }
    }
};

TEST(Scenes, GotoRunsTheLifecycleInOrder) {
    Scenes f;
    EXPECT_TRUE(f.sm.gotoScene("a"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"a body (previous )", "a create", "a show will", "a show did"}));
    journal().clear();
    f.sm.gotoScene("b");
    // The new scene is built, created and told it will show while the old one is still whole. Only
    // then is the old one hidden and destroyed, and "show did" comes last.
    EXPECT_EQ(journal(), (std::vector<std::string>{"b body (previous a)", "b create", "b show will", "a hide will", "a hide did",
                                                   "a destroy", "b show did"}));
    EXPECT_EQ(f.sm.currentName(), "b");
    EXPECT_EQ(f.sm.previousName(), "a");
    journal().clear();
    f.g.advance(1);  // the old scene's object is freed at the end of the frame
    EXPECT_EQ(journal(), (std::vector<std::string>{"a freed"}));
    // Here only b is left. The destroy event and the freeing of the object are separate steps, and
    // between them the count would be 2.
    EXPECT_EQ(liveScenes(), 1);
}

TEST(Scenes, RemovingTheOldSceneFirstDestroysItBeforeTheNewModuleBody) {
    Scenes f;
    f.sm.gotoScene("a");
    journal().clear();
    // Removal runs hide and destroy at once, before this call returns. No scene is current until
    // the next gotoScene, yet b's constructor still sees a as the previous one.
    f.sm.removeScene("a");
    EXPECT_EQ(f.sm.currentName(), "");
    f.sm.gotoScene("b");
    EXPECT_EQ(journal(), (std::vector<std::string>{"a hide will", "a hide did", "a destroy", "b body (previous a)", "b create",
                                                   "b show will", "b show did"}));
    EXPECT_EQ(f.sm.previousName(), "a");
}

TEST(Scenes, EveryVisitMakesAFreshObject) {
    Scenes f;
    f.sm.gotoScene("a");
    engine::Scene* first = f.sm.current();
    // The mark is put on the object itself, so it would be found again below if the manager kept
    // and reused a scene.
    first->fields["visited"] = true;
    f.sm.removeScene("a");
    f.sm.gotoScene("b");
    f.sm.removeScene("b");
    f.sm.gotoScene("a");
    EXPECT_FALSE(f.sm.current()->fields.contains("visited"));
    int bodies = 0;
    // A match at position 0 adds 1, so this counts how often a was constructed.
    for (auto& l : journal()) bodies += l.rfind("a body", 0) == 0;
    EXPECT_EQ(bodies, 2);
}

TEST(Scenes, ASceneMayRemoveItselfAndGoOnFromItsOwnTimer) {
    Scenes f;
    f.sm.gotoScene("a");
    // 100 ms are three frames, so the callback runs within the advance below. It removes the
    // current scene and enters another in the middle of a frame.
    f.g.eng().timers().performWithDelay(100, [&](const engine::TimerEvent&) {
        f.sm.removeScene("a");
        f.sm.gotoScene("b");
    });
    f.g.advance(3);
    EXPECT_EQ(f.sm.currentName(), "b");
    EXPECT_EQ(liveScenes(), 1);
    EXPECT_EQ(f.sm.previousName(), "a");
}

TEST(Scenes, ASceneMayRemoveItselfInsideItsOwnShowHandler) {
    Scenes f;
    f.setup["a"] = [&](Logged& s) {
        // The scene is removed while its own show() is still running, so its object has to outlive
        // this call. It is freed by the end of the frame, as the count below shows.
        s.onShown = [&] {
            f.sm.removeScene("a");
            f.sm.gotoScene("b");
        };
    };
    f.sm.gotoScene("a");
    // The inner gotoScene runs inside the outer one. When the outer call returns it must not make
    // a current again.
    EXPECT_EQ(f.sm.currentName(), "b");
    f.g.advance(1);
    EXPECT_EQ(liveScenes(), 1);
}

TEST(Scenes, ASceneForwardingFromItsCreateEndsOnTheOtherScene) {
    Scenes f;
    // The request for c arrives while the change from b to a is still under way. The names below
    // show both steps: c is current, and the scene before it is a, not b.
    f.setup["a"] = [&](Logged& s) { s.onCreate = [&] { f.sm.gotoScene("c"); }; };
    f.sm.gotoScene("b");
    f.sm.gotoScene("a");
    EXPECT_EQ(f.sm.currentName(), "c");
    EXPECT_EQ(f.sm.previousName(), "a");
    f.g.advance(1);
    EXPECT_EQ(liveScenes(), 1);
    // a was fully shown before it was left: each scene is destroyed once.
    int destroys = 0;
    for (auto& l : journal()) destroys += l.find("destroy") != std::string::npos;
    // These are b and a. The scene c is still current and has not been destroyed.
    EXPECT_EQ(destroys, 2);
}

TEST(Scenes, AnUnknownNameLeavesOneConsoleLineAndChangesNothing) {
    Scenes f;
    f.sm.gotoScene("a");
    size_t lines = f.g.console().size();
    journal().clear();
    // The name is checked before anything else happens: the current scene gets no hide event, and
    // the journal stays empty.
    EXPECT_FALSE(f.sm.gotoScene("cap9_nowhere"));
    EXPECT_EQ(f.g.console().size(), lines + 1);
    EXPECT_NE(f.g.console().back().find("cap9_nowhere"), std::string::npos);
    EXPECT_EQ(f.sm.currentName(), "a");
    EXPECT_TRUE(journal().empty());
    f.sm.removeScene("cap9_nowhere");  // not live: nothing
    EXPECT_EQ(f.sm.currentName(), "a");
}

TEST(Scenes, ParamsReachEveryEvent) {
    Scenes f;
    engine::SceneParams p;
    p.data = {{"n", 3}};
    f.sm.gotoScene("a", p);
    // Entry 0 is the constructor's line, so the create event is entry 1.
    EXPECT_EQ(journal()[1], "a create n=3");
    EXPECT_EQ(f.sm.current()->params().data["n"], 3);
    f.sm.gotoScene("b");  // no params: data() is an empty object, never null
    EXPECT_EQ(journal().back(), "b show did");
}

TEST(Scenes, OverlaysLieAboveAndModalOnesSwallowInputBelow) {
    Scenes f;
    f.sm.gotoScene("a");
    // The three squares are 50 wide and centred on x = 100, 300 and 500, so they don't overlap and
    // each tap below can land on only one of them.
    int sceneTaps = 0, overlayTaps = 0, stageTaps = 0;
    auto inScene = engine::newRect(f.sm.current()->view().get(), 100, 100, 50, 50);
    // The comma expression counts the tap and then returns true.
    inScene->addTapListener([&](const engine::TapEvent&) { return ++sceneTaps, true; });
    engine::SceneParams p;
    p.data = {{"title", "Options"}};
    journal().clear();
    ASSERT_TRUE(f.sm.showOverlay("popup", p, true));
    // An overlay goes through the same steps as a scene but does not replace it: a gets no hide
    // event, and the previous name stays empty.
    EXPECT_EQ(journal(), (std::vector<std::string>{"popup body (previous )", "popup create", "popup show will", "popup show did"}));
    EXPECT_EQ(f.sm.overlayName(), "popup");
    EXPECT_EQ(f.sm.overlay()->params().data["title"], "Options");
    auto inOverlay = engine::newRect(f.sm.overlay()->view().get(), 300, 100, 50, 50);
    inOverlay->addTapListener([&](const engine::TapEvent&) { return ++overlayTaps, true; });
    auto onStage = engine::newRect(nullptr, 500, 100, 50, 50);  // a toast: above every scene
    onStage->addTapListener([&](const engine::TapEvent&) { return ++stageTaps, true; });
    f.g.tap(100, 100);
    f.g.tap(300, 100);
    f.g.tap(500, 100);
    // The tap at x = 100 touched none of the overlay's own objects, so a modal overlay blocks the
    // scene across the screen and not just where it draws something. The object on the stage lies
    // above it and still got its tap.
    EXPECT_EQ(sceneTaps, 0);
    EXPECT_EQ(overlayTaps, 1);
    EXPECT_EQ(stageTaps, 1);
    journal().clear();
    f.sm.hideOverlay();
    EXPECT_EQ(journal(), (std::vector<std::string>{"popup hide will", "popup hide did", "popup destroy"}));
    f.g.tap(100, 100);
    // This is the total of both taps at x = 100: the first was swallowed, and the second arrived
    // once the overlay was closed.
    EXPECT_EQ(sceneTaps, 1);
}

TEST(Scenes, ANonModalOverlayLetsInputThrough) {
    Scenes f;
    f.sm.gotoScene("a");
    int sceneTaps = 0;
    auto inScene = engine::newRect(f.sm.current()->view().get(), 100, 100, 50, 50);
    inScene->addTapListener([&](const engine::TapEvent&) { return ++sceneTaps, true; });
    f.sm.showOverlay("popup", {}, false);
    f.g.tap(100, 100);
    EXPECT_EQ(sceneTaps, 1);
}

TEST(Scenes, GoingToAnotherSceneClosesTheOverlay) {
    Scenes f;
    f.sm.gotoScene("a");
    f.sm.showOverlay("popup");
    f.sm.gotoScene("b");
    EXPECT_EQ(f.sm.overlayName(), "");
    EXPECT_EQ(f.sm.currentName(), "b");
    f.g.advance(1);
    // Only b is left, so the overlay's object was freed along with the old scene.
    EXPECT_EQ(liveScenes(), 1);
}

TEST(Scenes, RemovingASceneRemovesItsViewAndEverythingInIt) {
    Scenes f;
    f.sm.gotoScene("a");
    // These shared pointers keep the view and the rectangle alive after the removal, so they can
    // still be asked whether they were removed.
    auto view = f.sm.current()->view();
    auto r = engine::newRect(view.get(), 10, 10, 5, 5);
    int completed = 0;
    engine::TweenOptions o;
    o.onComplete = [&] { ++completed; };
    f.g.eng().transitions().to(r, {{"x", 100}}, o);
    f.sm.removeScene("a");
    EXPECT_TRUE(view->isRemoved());
    EXPECT_TRUE(r->isRemoved());
    f.g.advance(30);
    // Removing a target drops its tween without completing it. A callback that still ran would act
    // for a scene that is gone.
    EXPECT_EQ(completed, 0);
}

TEST(Scenes, SceneViewsLieBelowObjectsMadeOnTheStage) {
    Scenes f;
    // The toast is made before the scene and still comes first in the hit list. A scene's view
    // goes below the objects on the stage whatever the order of creation.
    auto toast = engine::newRect(nullptr, 100, 100, 50, 50);
    f.sm.gotoScene("a");
    auto inScene = engine::newRect(f.sm.current()->view().get(), 100, 100, 50, 50);
    auto hits = f.g.eng().input().objectsAt(100, 100);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0], toast.get());
    // The list also holds the covered objects and not just the topmost one.
    auto pos = std::find(hits.begin(), hits.end(), inScene.get());
    EXPECT_NE(pos, hits.end());
}

TEST(Scenes, TheLogRecordsSceneChanges) {
    Scenes f;
    f.sm.gotoScene("a");
    f.sm.gotoScene("b");
    // Asserted first, because the next two lines index into the list.
    ASSERT_GE(f.g.events().size(), 2u);
    EXPECT_EQ(f.g.events()[0], "scene a");
    EXPECT_EQ(f.g.events()[1], "scene b");
}

}  // namespace
