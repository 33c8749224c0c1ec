#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Named layers 0..31 shared by physics (collision filtering, ray-cast masks) and rendering.
struct Layers {
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr int kPlayerBones = 8;
    static constexpr int kBall = 9;
    static constexpr int kProjection = 10;
    static constexpr int kGolfer = 11;

    /// Layer index of a name, -1 when unknown.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, empty when unnamed.
    static std::string LayerToName(int layer);
    /// Names a layer (for game-specific layers); layer must be in 8..31.
    static void SetName(int layer, std::string name);
    /// Bit mask of the named layers; unknown names are an error (logged) and add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// Layers ray casts hit when no mask is given: everything but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
};

}  // namespace engine
