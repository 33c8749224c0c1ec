/*
 * Merges the coefficients of two touching surfaces into one.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

float CombinePhysicMaterialValues(float va, PhysicMaterialCombine a, float vb, PhysicMaterialCombine b) {
    // The enum's values are the priority: Minimum (1) against Multiply (2) picks Multiply, so 0.5
    // and 0.4 give 0.2.
    switch (std::max(a, b)) {
    case PhysicMaterialCombine::Average: return (va + vb) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(va, vb);
    case PhysicMaterialCombine::Multiply: return va * vb;
    case PhysicMaterialCombine::Maximum: return std::max(va, vb);
    }
    return (va + vb) * 0.5f;
}

}  // namespace engine
