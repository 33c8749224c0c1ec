/*
 * Draws card pictures pixel by pixel from symbols given as inside tests, without image files.
 * Paint looks up the symbol, and for each pixel Coverage samples three shapes: the rounded square,
 * the symbol's enlarged rim and the symbol itself. The shares it returns blend the colours and set
 * the alpha, which gives soft edges. The table in Symbols is the one source of shape names, so
 * Shapes and Find cannot disagree.
 */
#include "progression/CardPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace swingshot {

namespace {
using engine::Vec2;
// Inside test of a symbol in picture units: x and y from -1 to 1, y up.
using Symbol = std::function<bool(Vec2)>;

// Counts the edges crossed by a ray from `p` towards larger x; an odd number means inside, which
// also works for concave outlines such as the star. For the diamond and p = (0, 0), one edge is
// crossed at x = 0.62 and the other lies at x = -0.62, behind the ray, so the point is inside.
bool InPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool inside = false;
    // `j` trails `i` and starts at the last vertex, which closes the outline.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Comparing both ends with the same strict test counts a shared vertex once. It also skips
        // horizontal edges, whose b.y - a.y of 0 would otherwise be a divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool InCircle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) <= radius;
}

std::vector<Vec2> StarPoints() {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, alternate between the outer and the
        // inner radius. The shift of 0.05 balances the star in height: its tip is at 0.80 and its
        // lowest points are near -0.74.
        const float angle = 1.5707963f + static_cast<float>(i) * 0.6283185f;
        const float radius = i % 2 == 0 ? 0.85f : 0.36f;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle) - 0.05f);
    }
    return points;
}

const std::vector<std::pair<std::string, Symbol>>& Symbols() {
    // A new symbol needs an entry here only. The list is static, so the references that Find
    // returns stay valid.
    static const std::vector<std::pair<std::string, Symbol>> symbols = {
        {"star",
         [](Vec2 p) {
             // Computed once, since this test runs several times for each pixel.
             static const auto star = StarPoints();
             return InPolygon(p, star);
         }},
        {"bolt",
         [](Vec2 p) {
             return InPolygon(p, {{0.2f, 0.85f},
                                  {-0.5f, -0.1f},
                                  {-0.05f, -0.1f},
                                  {-0.25f, -0.85f},
                                  {0.5f, 0.15f},
                                  {0.05f, 0.15f}});
         }},
        {"shield",
         [](Vec2 p) {
             return InPolygon(p,
                              {{-0.62f, 0.72f}, {0.62f, 0.72f}, {0.62f, 0.1f}, {0, -0.82f}, {-0.62f, 0.1f}});
         }},
        {"drop",
         [](Vec2 p) {
             return InCircle(p, {0, -0.25f}, 0.5f) ||
                    InPolygon(p, {{0, 0.85f}, {-0.46f, -0.08f}, {0.46f, -0.08f}});
         }},
        {"moon",
         [](Vec2 p) {
             // A disc with a second disc cut out of its upper right leaves the crescent: (-0.5, 0)
             // is inside, while (0.5, 0.3) falls in the cut.
             return InCircle(p, {0, 0}, 0.72f) && !InCircle(p, {0.38f, 0.26f}, 0.6f);
         }},
        {"heart",
         [](Vec2 p) {
             return InCircle(p, {-0.32f, 0.22f}, 0.38f) || InCircle(p, {0.32f, 0.22f}, 0.38f) ||
                    InPolygon(p, {{-0.68f, 0.1f}, {0.68f, 0.1f}, {0, -0.78f}});
         }},
        {"diamond",
         [](Vec2 p) {
             return InPolygon(p, {{0, 0.85f}, {0.62f, 0}, {0, -0.85f}, {-0.62f, 0}});
         }},
        {"target",
         [](Vec2 p) {
             const float r = glm::length(p);
             // A centre dot and a ring, with a gap between radius 0.22 and 0.45.
             return r <= 0.22f || (r >= 0.45f && r <= 0.75f);
         }},
        {"flame",
         [](Vec2 p) {
             // A drop with a tongue of fire on each side and a hollow core.
             const bool outer = InCircle(p, {0, -0.3f}, 0.46f) ||
                                InPolygon(p, {{0, 0.86f}, {-0.43f, -0.12f}, {0.43f, -0.12f}}) ||
                                InPolygon(p, {{-0.46f, -0.22f}, {-0.62f, 0.38f}, {-0.18f, 0.08f}}) ||
                                InPolygon(p, {{0.46f, -0.22f}, {0.62f, 0.38f}, {0.18f, 0.08f}});
             const bool core = InCircle(p, {0, -0.4f}, 0.2f) ||
                               InPolygon(p, {{0, 0.12f}, {-0.19f, -0.34f}, {0.19f, -0.34f}});
             return outer && !core;
         }},
    };
    return symbols;
}

const Symbol& Find(const std::string& shape) {
    for (const auto& [name, symbol] : Symbols()) {
        if (name == shape) return symbol;
    }
    throw std::invalid_argument("card picture: unknown shape \"" + shape + "\"");
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Share of a pixel's 4 × 4 sub-samples that pass `test`: smooth edges without a real rasteriser.
// A pixel whose four corners agree lies wholly inside or outside (no symbol is finer than a pixel),
// which spares most pixels the sixteen samples.
float Coverage(int x, int y, int size, const std::function<bool(Vec2)>& test) {
    // Maps pixel edges to picture units: at size 64, 0 gives -1, 32 gives 0 and 64 gives 1. Since
    // y points up in picture units, row 0 is the bottom of the picture.
    const auto at = [size](float px, float py) {
        return Vec2(px / static_cast<float>(size) * 2 - 1, py / static_cast<float>(size) * 2 - 1);
    };
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const bool corner = test(at(fx, fy));
    if (test(at(fx + 1, fy)) == corner && test(at(fx, fy + 1)) == corner &&
        test(at(fx + 1, fy + 1)) == corner) {
        return corner ? 1.0f : 0.0f;
    }
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            // Samples sit at the centres of the sub-cells, at 0.125, 0.375, 0.625 and 0.875 of the
            // pixel. Eight hits give a coverage of 0.5.
            if (test(at(fx + (static_cast<float>(sx) + 0.5f) / 4, fy + (static_cast<float>(sy) + 0.5f) / 4)))
                ++hits;
        }
    }
    return static_cast<float>(hits) / 16.0f;
}

bool InRoundedSquare(Vec2 p) {
    const float corner = 0.3f;
    // Folds the point into one quadrant and measures how far it lies beyond an inner square of
    // half-width 0.66. (0.9, 0) is 0.24 beyond and inside; (0.9, 0.9) is about 0.34 beyond and
    // outside, which rounds the corner.
    const Vec2 q = glm::max(glm::abs(p) - Vec2(0.96f - corner), Vec2(0));
    return glm::length(q) <= corner;
}
}  // namespace

const std::vector<std::string>& CardPicture::Shapes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Symbols()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

std::shared_ptr<engine::Texture2D> CardPicture::Paint(int size) const {
    if (size < 8) throw std::invalid_argument("card picture: size below 8 pixels");
    const Symbol& symbol = Find(shape);
    // The dark rim is the symbol grown by a seventh, under the symbol itself.
    const auto rim = [&symbol](Vec2 p) { return symbol(p / 1.15f); };
    const engine::Color outline{0.08f, 0.1f, 0.22f, 1};
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        // Dividing by size - 1 makes the first row exactly `bottom` and the last exactly `top`;
        // the size check above keeps the divisor from being 0.
        const float t = static_cast<float>(y) / static_cast<float>(size - 1);
        const engine::Color back = Mix(bottom, top, t);
        for (int x = 0; x < size; ++x) {
            // The square affects only the alpha. The colour is layered in order, gradient, rim,
            // then ink, so the ink covers the middle of the rim and leaves its edge showing.
            const float square = Coverage(x, y, size, InRoundedSquare);
            engine::Color c = Mix(back, outline, Coverage(x, y, size, rim));
            c = Mix(c, ink, Coverage(x, y, size, symbol));
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            // The clamp keeps a colour outside 0 to 1 from wrapping in the cast to a byte.
            // Rounding turns 0.5 into 128.
            rgba[i] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            rgba[i + 1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            rgba[i + 2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            rgba[i + 3] = static_cast<uint8_t>(std::lround(square * 255));
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    texture->SetPixels(std::move(rgba));
    return texture;
}

}  // namespace swingshot
