#pragma once
#include <memory>
#include <string>

namespace engine {

/// How two touching colliders' friction or bounciness values are combined. When the two
/// colliders ask for different modes, the later one in this list wins (Maximum over Multiply
/// over Minimum over Average).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// Surface properties of a collider. Shared by reference: colliders hold a shared_ptr, so a
/// change to a material's fields reaches every collider using it from the next physics step.
struct PhysicMaterial {
    std::string name;
    /// Friction coefficient while the surfaces slide over each other (≥ 0).
    float dynamicFriction = 0.6f;
    /// Friction coefficient while they are nearly at rest relative to each other (≥ 0).
    float staticFriction = 0.6f;
    /// Restitution in [0, 1]: 0 no bounce, 1 a perfectly elastic bounce.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    /// Convenience for scene set-up code.
    static std::shared_ptr<PhysicMaterial> Make(std::string name, float dynamicFriction, float staticFriction,
                                                float bounciness,
                                                PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average,
                                                PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average) {
        auto m = std::make_shared<PhysicMaterial>();
        m->name = std::move(name);
        m->dynamicFriction = dynamicFriction;
        m->staticFriction = staticFriction;
        m->bounciness = bounciness;
        m->frictionCombine = frictionCombine;
        m->bounceCombine = bounceCombine;
        return m;
    }
};

/// Combines two coefficients with the winning mode of `a` and `b` (see PhysicMaterialCombine).
float CombinePhysicMaterialValues(float va, PhysicMaterialCombine a, float vb, PhysicMaterialCombine b);

}  // namespace engine
