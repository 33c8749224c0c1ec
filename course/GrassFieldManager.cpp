/*
 * Gathers the displacement fields on the permitted layers, then sends their current matrices to
 * the grass materials every frame. Spheres sit before boxes in one list, so the two counts tell
 * the kinds apart by index. Fields that appear or go later are taken into account only by another
 * RebuildTransformList.
 */
#include "course/GrassFieldManager.h"

#include <algorithm>

#include "course/FieldInfo.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace swingshot {

void GrassFieldManager::Start() { RebuildTransformList(); }

void GrassFieldManager::RebuildTransformList() {
    fieldInfoList.clear();
    sphereFieldCount = 0;
    for (FieldInfo* field : gameObject().scene().FindObjectsOfType<FieldInfo>()) {
        // Masking with 31 keeps the shift inside the 32-bit range, as a larger shift would be
        // undefined.
        if (!((fieldLayers >> (field->gameObject().layer & 31)) & 1u)) continue;
        if (field->GetDistanceFieldType() == FieldInfo::DistanceFieldType::Box) {
            fieldInfoList.push_back(field);
        } else {
            fieldInfoList.insert(fieldInfoList.begin(), field);
            ++sphereFieldCount;
        }
    }
    fieldCount = std::clamp(static_cast<int>(fieldInfoList.size()), 0, kMaxFields);
}

void GrassFieldManager::Update() {
    for (int i = 0; i < fieldCount; ++i) {
        const engine::Transform& t = fieldInfoList[static_cast<size_t>(i)]->transform();
        fieldTransformations[static_cast<size_t>(i)] = t.localToWorldMatrix();
        fieldTransformationsInverse[static_cast<size_t>(i)] = t.worldToLocalMatrix();
    }
    // Full arrays of 100 are sent whatever the count; only the first fieldCount entries are
    // refreshed.
    const std::vector<engine::Mat4> forward(fieldTransformations.begin(), fieldTransformations.end());
    const std::vector<engine::Mat4> inverse(fieldTransformationsInverse.begin(), fieldTransformationsInverse.end());
    for (const auto& material : materialsToSync) {
        if (!material) continue;
        material->SetInt("_DisplacementCount", fieldCount);
        // The sphere count itself is not capped at 100: with 120 spheres and 10 boxes both values
        // sent are 100, and no box is included.
        material->SetInt("_DisplacementSphereCount", std::min(sphereFieldCount, fieldCount));
        material->SetMatrixArray("_DisplacementTransformations", forward);
        material->SetMatrixArray("_DisplacementTransformationsInverse", inverse);
    }
}

}  // namespace swingshot
