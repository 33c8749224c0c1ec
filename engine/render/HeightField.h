#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A square grid of heights with up to four painted surface layers, the data a terrain is made of.
/// Sample (i, j) lies at x = i / (resolution - 1) × size.x, z = j / (resolution - 1) × size.z of the
/// terrain's local space.
struct HeightField {
    /// Samples per side, at least 2.
    int resolution = 33;
    /// Width (x), height range (y) and depth (z), metres.
    Vec3 size{40, 4, 40};
    /// resolution² heights in [0, 1] of `size.y`, row by row (j major).
    std::vector<float> heights;
    /// resolution² layer weights (one per layer in x, y, z, w); they need not add up to 1.
    std::vector<Vec4> weights;
    /// Colour of each layer.
    std::array<Color, 4> layerColors{Color::White(), Color::White(), Color::White(), Color::White()};

    /// A flat field of the given resolution and size, all weight on layer 0.
    static HeightField Flat(int resolution, Vec3 size);
    float& HeightAt(int i, int j) { return heights[static_cast<size_t>(j) * resolution + i]; }
    Vec4& WeightAt(int i, int j) { return weights[static_cast<size_t>(j) * resolution + i]; }
    /// Throws std::invalid_argument when the arrays do not match the resolution.
    void Validate() const;
};

}  // namespace engine
