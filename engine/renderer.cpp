// Temporary: replaced by the real renderer.
#include "engine/renderer.h"

namespace engine {
namespace {
class NullRenderer : public Renderer {
public:
    void draw(const Group&, Color) override {}
    void present() override {}
    bool savePng(const std::string&) override { return false; }
    Color pixel(int, int) override { return {0, 0, 0, 1}; }
    double pixelScale() const override { return 1; }
    Point windowToCanvas(double px, double py) const override { return {px, py}; }
    void onResize() override {}
    SDL_Window* window() const override { return nullptr; }
};
}  // namespace
std::unique_ptr<Renderer> Renderer::createWindow(const std::string&, int, int, int, int) { return std::make_unique<NullRenderer>(); }
std::unique_ptr<Renderer> Renderer::createHeadless(int, int) { return std::make_unique<NullRenderer>(); }
}  // namespace engine
