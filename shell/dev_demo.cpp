// "dev_demo": a development scene that shows the runtime at work: sprites cut from an image
// sheet, texts in four scripts and a few transitions. Run it with --scene dev_demo.
#include "engine/sheets.h"
#include "engine/engine.h"
#include "shell/scene_registry.h"

namespace {

class DevDemo : public engine::Scene {
public:
    static constexpr game::SceneKind sceneKind = game::SceneKind::Development;
    void create(const engine::SceneEvent&) override {
        using namespace engine;
        Group* g = view().get();
        const double w = contentWidth(), h = contentHeight();

        auto bg = newRect(g, w / 2, h / 2, w, h);
        bg->name = "background";
        bg->setFillColor(0.08, 0.07, 0.12);

        // Sprites from the splash sheet: 4 frames of 160 x 128 on a 320 x 256 sheet.
        auto sheet = loadSheet("img/pruno.png");
        std::vector<Sequence> seqs = {
            Sequence{"flicker", {2, 1, 2, 2, 3, 2, 4}, 1, 1, 1400, 0, LoopDirection::Forward},
            Sequence{"sweep", {}, 1, 4, 800, 0, LoopDirection::Bounce},
        };
        for (int i = 0; i < 3; ++i) {
            auto s = newSprite(g, sheet, seqs);
            s->name = "sprite" + std::to_string(i + 1);
            s->x = w * (i + 1) / 4.0;
            s->y = 70;
            s->xScale = s->yScale = 0.5;
            if (i == 1) s->xScale = -0.5;  // mirrored
            s->setSequence(i == 2 ? "sweep" : "flicker");
            s->play();
        }

        // One line per script: Latin, Cyrillic, Arabic, Devanagari.
        const char* lines[] = {"Brindlemoor: the house on the hill", "Бриндлмур: дом на холме",
                               "بريندلمور: البيت على التل", "ब्रिंडलमूर: पहाड़ी पर घर"};
        for (int i = 0; i < 4; ++i) {
            TextOptions o;
            o.text = lines[i];
            o.font = "Minecraft";
            o.fontSize = 12;
            o.width = w - 40;
            o.align = TextAlign::Center;
            auto t = newText(g, o, w / 2, 150 + i * 22);
            t->name = "text" + std::to_string(i + 1);
            if (i == 2) t->setFillColor(1, 0.8, 0.2);
        }

        // Transitions: a ball that goes and comes back, a spinning square, a pulsing caption.
        auto ball = newCircle(g, 30, h - 30, 8);
        ball->name = "ball";
        ball->setFillColor(0.9, 0.3, 0.3);
        TweenOptions go;
        go.time = 3000;
        go.iterations = 0;
        go.easing = easing::continuousLoop;
        transitions().to(ball, {{"x", w - 30}}, go);

        auto square = newRect(g, w - 40, 40, 24, 24);
        square->name = "square";
        square->setFillColor(0.3, 0.8, 0.5);
        TweenOptions spin;
        spin.time = 2000;
        spin.iterations = 0;
        spin.delta = true;
        transitions().to(square, {{"rotation", 360}}, spin);

        TweenOptions pulse;
        pulse.time = 1500;
        pulse.iterations = 0;
        pulse.easing = easing::continuousLoop;
        transitions().to(bg, {{"fillB", 0.3}}, pulse);
    }
};

}  // namespace

BRINDLEMOOR_SCENE("dev_demo", DevDemo);
