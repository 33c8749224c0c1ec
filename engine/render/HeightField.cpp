/*
 * Fills a level height grid with all weight on the first layer and checks that both sample arrays
 * hold resolution squared entries, 1089 for a resolution of 33.
 */
#include "engine/render/HeightField.h"

#include <stdexcept>
#include <string>

namespace engine {

HeightField HeightField::Flat(int resolution, Vec3 size) {
    HeightField f;
    f.resolution = resolution;
    f.size = size;
    f.heights.assign(static_cast<size_t>(resolution) * resolution, 0.0f);
    f.weights.assign(static_cast<size_t>(resolution) * resolution, Vec4(1, 0, 0, 0));
    f.Validate();
    return f;
}

void HeightField::Validate() const {
    // Tested first: grid spacing divides by resolution - 1, so a single sample per side would
    // divide by zero.
    if (resolution < 2) throw std::invalid_argument("HeightField: resolution must be at least 2");
    const size_t n = static_cast<size_t>(resolution) * resolution;
    if (heights.size() != n || weights.size() != n) {
        throw std::invalid_argument("HeightField: expected " + std::to_string(n) + " heights and weights, got " +
                                    std::to_string(heights.size()) + " and " + std::to_string(weights.size()));
    }
}

}  // namespace engine
