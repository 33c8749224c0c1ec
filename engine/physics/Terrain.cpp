/*
 * Holds a terrain's height grid and painted weight map and answers lookups on them by index or by
 * world position. SetHeights and SetLayers check their whole input before storing it, so a
 * rejected call leaves the previous data in place and the lookups can rely on array sizes that
 * match the stored dimensions. World lookups first take the point relative to the object's
 * position and divide by size; heights are then blended between samples, while layers come from a
 * single texel.
 */
#include "engine/physics/Terrain.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"

namespace engine {

void Terrain::SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights) {
    if (resolutionX < 2 || resolutionZ < 2) throw std::invalid_argument("Terrain::SetHeights: need at least 2 × 2 samples");
    // Widened before multiplying, so a large grid cannot overflow int and match a wrong sample
    // count.
    if (heights.size() != static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ)) {
        throw std::invalid_argument("Terrain::SetHeights: " + std::to_string(heights.size()) + " samples for a " +
                                    std::to_string(resolutionX) + " × " + std::to_string(resolutionZ) + " grid");
    }
    for (float h : heights) {
        // NaN fails both comparisons, so the negation rejects it as well.
        if (!(h >= 0.0f && h <= 1.0f)) throw std::invalid_argument("Terrain::SetHeights: heights must lie in [0, 1]");
    }
    resX_ = resolutionX;
    resZ_ = resolutionZ;
    heights_ = std::move(heights);
}

float Terrain::GetHeight(int x, int z) const {
    if (x < 0 || z < 0 || x >= resX_ || z >= resZ_) throw std::out_of_range("Terrain::GetHeight: sample outside the grid");
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(resX_) + static_cast<size_t>(x)];
}

float Terrain::SampleHeight(const Vec3& worldPosition) const {
    const Vec3 origin = position();
    // The resolutions are set together and are at least 2 each, so testing one is enough to detect
    // a terrain without heights; it counts as flat at its origin.
    if (resX_ < 2) return origin.y;
    // The position becomes a fractional sample index: 30 m into a 100 m side with 5 samples gives
    // 0.3 × 4 = 1.2, so cell 1 and blend 0.2.
    const float fx = std::clamp((worldPosition.x - origin.x) / size.x, 0.0f, 1.0f) * static_cast<float>(resX_ - 1);
    const float fz = std::clamp((worldPosition.z - origin.z) / size.z, 0.0f, 1.0f) * static_cast<float>(resZ_ - 1);
    // On the far edge fx equals resX_ - 1; stepping back one cell keeps x0 + 1 inside the grid,
    // and the blend factor becomes 1, which yields the last sample.
    const int x0 = std::min(static_cast<int>(fx), resX_ - 2);
    const int z0 = std::min(static_cast<int>(fz), resZ_ - 2);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    // Blends along x on the cell's two z rows, then between those rows along z.
    const float h0 = LerpUnclamped(GetHeight(x0, z0), GetHeight(x0 + 1, z0), tx);
    const float h1 = LerpUnclamped(GetHeight(x0, z0 + 1), GetHeight(x0 + 1, z0 + 1), tx);
    return origin.y + LerpUnclamped(h0, h1, tz) * size.y;
}

void Terrain::SetLayers(std::vector<TerrainLayer> layers, int width, int height, std::vector<float> weights) {
    if (layers.empty()) throw std::invalid_argument("Terrain::SetLayers: no layers");
    if (width < 1 || height < 1) throw std::invalid_argument("Terrain::SetLayers: the weight map needs at least one texel");
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * layers.size();
    if (weights.size() != expected) {
        throw std::invalid_argument("Terrain::SetLayers: " + std::to_string(weights.size()) + " weights, expected " +
                                    std::to_string(expected));
    }
    for (float w : weights) {
        if (!std::isfinite(w)) throw std::invalid_argument("Terrain::SetLayers: non-finite weight");
    }
    layers_ = std::move(layers);
    weightWidth_ = width;
    weightHeight_ = height;
    weights_ = std::move(weights);
}

float Terrain::GetWeight(int x, int y, int layer) const {
    if (x < 0 || y < 0 || layer < 0 || x >= weightWidth_ || y >= weightHeight_ ||
        layer >= static_cast<int>(layers_.size())) {
        throw std::out_of_range("Terrain::GetWeight: outside the weight map");
    }
    // With a map 4 texels wide and 2 layers, texel (1, 2) layer 1 is at (2 × 4 + 1) × 2 + 1 = 19.
    return weights_[(static_cast<size_t>(y) * static_cast<size_t>(weightWidth_) + static_cast<size_t>(x)) *
                        layers_.size() +
                    static_cast<size_t>(layer)];
}

int Terrain::GetDominantLayerIndex(const Vec3& worldPosition) const {
    // Non-positive sizes are refused before the divisions below; having layers implies a map of at
    // least one texel, as SetLayers stores both together.
    if (layers_.empty() || !(size.x > 0) || !(size.z > 0)) return -1;
    const Vec3 relative = worldPosition - position();
    const float u = relative.x / size.x;
    const float v = relative.z / size.z;
    // Unlike SampleHeight, a point outside is not clamped to the edge; NaN coordinates also end
    // here, before the casts to int.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return -1;
    // floor(1 × width) would be one texel past the map: the far edge reads the last texel.
    const int tx = std::min(static_cast<int>(std::floor(u * static_cast<float>(weightWidth_))), weightWidth_ - 1);
    const int ty = std::min(static_cast<int>(std::floor(v * static_cast<float>(weightHeight_))), weightHeight_ - 1);
    int best = 0;
    float bestWeight = GetWeight(tx, ty, 0);
    for (int layer = 1; layer < static_cast<int>(layers_.size()); ++layer) {
        const float w = GetWeight(tx, ty, layer);
        if (w > bestWeight) {
            best = layer;
            bestWeight = w;
        }
    }
    return best;
}

std::string Terrain::GetDominantTexture(const Vec3& worldPosition) const {
    const int layer = GetDominantLayerIndex(worldPosition);
    return layer < 0 ? std::string() : layers_[static_cast<size_t>(layer)].diffuseTexture;
}

Vec3 Terrain::position() const { return transform().position(); }

}  // namespace engine
