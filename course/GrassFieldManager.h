#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace swingshot {

class FieldInfo;

/// Feeds the grass materials with the displacement fields (spheres and boxes marked by
/// FieldInfo), so that blades bend around golfers and balls. Fields are collected once, before
/// the first frame; their matrices are sent every frame.
class GrassFieldManager : public engine::Component {
public:
    static constexpr bool kDrawnOnly = true;
    static constexpr int kMaxFields = 100;

    /// Only objects on these layers count as fields. Scene data.
    uint32_t fieldLayers = ~0u;
    /// The grass materials that receive the fields. Scene data.
    std::vector<std::shared_ptr<engine::Material>> materialsToSync;
    /// The fields found, spheres first.
    std::vector<FieldInfo*> fieldInfoList;
    int fieldCount = 0;
    int sphereFieldCount = 0;
    std::array<engine::Mat4, kMaxFields> fieldTransformations{};
    std::array<engine::Mat4, kMaxFields> fieldTransformationsInverse{};

    void Start() override;
    void Update() override;
    /// Collects the fields of the loaded scenes: spheres at the front (latest found first),
    /// boxes after them, at most 100 sent.
    void RebuildTransformList();
};

}  // namespace swingshot
