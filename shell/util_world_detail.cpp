#include "shell/util_world_detail.h"

namespace util::world {

std::shared_ptr<engine::SpriteObject> sheetSprite(engine::Group* parent, const std::string& path, int frameW, int frameH,
                                                  int count, int sheetW, int sheetH, std::vector<engine::Sequence> sequences) {
    auto sheet = engine::ImageSheet::load(path, engine::SheetOptions{frameW, frameH, count, 0, sheetW, sheetH});
    auto sprite = std::make_shared<engine::SpriteObject>(std::move(sheet), std::move(sequences));
    if (parent) parent->insert(sprite);
    return sprite;
}

engine::Sequence seq(std::string name, std::vector<int> frames, double time, int loops, engine::LoopDirection dir) {
    engine::Sequence s;
    s.name = std::move(name);
    s.frames = std::move(frames);
    s.count = static_cast<int>(s.frames.size());
    s.time = time;
    s.loopCount = loops;
    s.loopDirection = dir;
    return s;
}

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    if (first <= last)
        for (int i = first; i <= last; ++i) v.push_back(i);
    else
        for (int i = first; i >= last; --i) v.push_back(i);
    return v;
}

std::vector<int> hold(int frame, int n) { return std::vector<int>(static_cast<size_t>(std::max(0, n)), frame); }

std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

double num(const engine::DisplayObject& obj, const char* key, double fallback) {
    auto it = obj.data.find(key);
    if (it == obj.data.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

bool flag(const engine::DisplayObject& obj, const char* key) {
    auto it = obj.data.find(key);
    return it != obj.data.end() && it->is_boolean() && it->get<bool>();
}

void setNoDark(engine::DisplayObject& obj, bool on) { obj.data["noDark"] = on; }

void insertInto(engine::Group* group, const engine::DisplayObjectPtr& obj) {
    if (group) group->insert(obj);
    else engine::stage()->insert(obj);
}

}  // namespace util::world
