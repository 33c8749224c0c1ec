#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// One painted layer of a terrain.
struct TerrainLayer {
    /// Identity of the layer's diffuse texture (its asset name); what surface lookups return.
    std::string diffuseTexture;
};

/// A height-field ground: an axis-aligned grid starting at the object's world position and
/// covering `size` metres (x across, z along, y the height of a height of 1), plus a weight map
/// of painted texture layers. Heights and weights are scene data; give the same object a
/// TerrainCollider to collide with it. The object's rotation and scale are ignored.
class Terrain final : public Component {
public:
    /// Width (x) and length (z) of the terrain, and the height (y) of a normalised height of 1.
    Vec3 size{100, 10, 100};
    /// Whether the renderer draws this terrain; collision is unaffected (an invisible copy of a
    /// course still collides). Default true.
    bool drawTerrain = true;

    /// Sets the height grid: `resolutionX` samples across x by `resolutionZ` along z (each ≥ 2),
    /// row-major with z rows, each a fraction in [0, 1] of size.y. Throws std::invalid_argument
    /// on a bad grid. A TerrainCollider already in a world must be refreshed afterwards.
    void SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights);
    int heightResolutionX() const { return resX_; }
    int heightResolutionZ() const { return resZ_; }
    /// Normalised height sample at grid (x, z); throws std::out_of_range outside the grid.
    float GetHeight(int x, int z) const;
    const std::vector<float>& heights() const { return heights_; }
    /// World height of the surface at world (x, z), bilinear over the grid cell, clamped to the
    /// terrain's edges.
    float SampleHeight(const Vec3& worldPosition) const;

    /// Sets the layers and the weight map: `width` × `height` texels (texel x along world x,
    /// texel y along world z), each with one weight per layer, stored texel by texel
    /// (weights[(y × width + x) × layers + layer]). Throws std::invalid_argument on a bad map.
    void SetLayers(std::vector<TerrainLayer> layers, int width, int height, std::vector<float> weights);
    const std::vector<TerrainLayer>& layers() const { return layers_; }
    int weightMapWidth() const { return weightWidth_; }
    int weightMapHeight() const { return weightHeight_; }
    /// Weight of `layer` at texel (x, y); throws std::out_of_range outside the map.
    float GetWeight(int x, int y, int layer) const;

    /// The layer with the largest weight at the texel under `worldPosition`: u = (x − terrain
    /// x) ÷ size.x and v = (z − terrain z) ÷ size.z pick texel (floor(u × width),
    /// floor(v × height)); a point on the far edge (u or v exactly 1) reads the last texel.
    /// Layers are scanned from 0 and replaced only by a strictly larger weight, so ties keep the
    /// lower layer. -1 when the point lies outside the terrain or there are no layers.
    int GetDominantLayerIndex(const Vec3& worldPosition) const;
    /// The diffuse texture of GetDominantLayerIndex, or an empty string when there is none.
    std::string GetDominantTexture(const Vec3& worldPosition) const;

    /// World position of the terrain's corner (the object's position).
    Vec3 position() const;

private:
    int resX_ = 0, resZ_ = 0;
    std::vector<float> heights_;
    std::vector<TerrainLayer> layers_;
    int weightWidth_ = 0, weightHeight_ = 0;
    std::vector<float> weights_;
};

}  // namespace engine
