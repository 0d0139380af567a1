#include "tools/fontgen/outline.h"

#include <algorithm>
#include <map>

namespace fontgen {
namespace {

// Directions in the order of a right turn: up, right, down, left (y up).
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};

struct Edge {
    Point from;
    int dir = 0;
};

bool lessPoint(const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

}  // namespace

std::vector<Contour> traceOutline(const Ink& ink) {
    // Every pixel side with no ink beyond it is an edge, directed so that the ink lies on its right.
    std::map<std::pair<int, int>, std::vector<int>> outgoing;  // vertex -> directions of unused edges
    std::vector<Edge> edges;
    auto add = [&](int x, int y, int dir) {
        edges.push_back({{x, y}, dir});
        outgoing[{y, x}].push_back(dir);
    };
    for (const auto& [x, y] : ink) {
        if (!ink.count({x - 1, y})) add(x, y, 0);          // left side, going up
        if (!ink.count({x, y + 1})) add(x, y + 1, 1);      // top side, going right
        if (!ink.count({x + 1, y})) add(x + 1, y + 1, 2);  // right side, going down
        if (!ink.count({x, y - 1})) add(x + 1, y, 3);      // bottom side, going left
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return lessPoint(a.from, b.from) || (a.from == b.from && a.dir < b.dir);
    });
    auto take = [&](const Point& p, int dir) {
        auto& v = outgoing[{p.y, p.x}];
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == dir) {
                v.erase(v.begin() + static_cast<long>(i));
                return true;
            }
        return false;
    };
    std::vector<Contour> out;
    for (const Edge& start : edges) {
        if (!take(start.from, start.dir)) continue;  // already part of a contour
        // Walk the loop; where two edges leave a vertex (pixels touching at a corner), turn right
        // first so that each pixel group keeps a contour of its own.
        std::vector<Point> pts;
        std::vector<int> dirs;
        Point p = start.from;
        int dir = start.dir;
        while (true) {
            pts.push_back(p);
            dirs.push_back(dir);
            p = {p.x + kDx[dir], p.y + kDy[dir]};
            if (p == start.from) break;
            const int order[3] = {(dir + 1) % 4, dir, (dir + 3) % 4};
            bool moved = false;
            for (int d : order)
                if (take(p, d)) {
                    dir = d;
                    moved = true;
                    break;
                }
            if (!moved) break;  // cannot happen for a closed pixel boundary
        }
        // Keep the corners only.
        Contour c;
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i)
            if (dirs[i] != dirs[(i + n - 1) % n]) c.push_back(pts[i]);
        // Start at the lowest, then leftmost corner so the output does not depend on the walk.
        size_t best = 0;
        for (size_t i = 1; i < c.size(); ++i)
            if (lessPoint(c[i], c[best])) best = i;
        std::rotate(c.begin(), c.begin() + static_cast<long>(best), c.end());
        out.push_back(std::move(c));
    }
    return out;
}

long long doubledArea(const Contour& c) {
    long long a = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Point& p = c[i];
        const Point& q = c[(i + 1) % c.size()];
        a += static_cast<long long>(p.x) * q.y - static_cast<long long>(q.x) * p.y;
    }
    return a;
}

}  // namespace fontgen
