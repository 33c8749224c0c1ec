#pragma once
#include <memory>
#include <string>

#include "engine/physics/PhysicMaterial.h"

namespace swingshot {

/// One surface kind of the course's terrain: the terrain layer texture that identifies it and
/// what a ball rolling on it gets. Records are shared by pointer; identity is the pointer.
struct TexturePhysics {
    /// The terrain layer's diffuse texture (matched by name).
    std::string texture;
    /// Friction and bounciness given to the ball's collider.
    std::shared_ptr<engine::PhysicMaterial> physicsMaterial;
    /// Linear drag given to the ball's rigid body, 1/s.
    float drag = 0;
    /// Angular drag given to the ball's rigid body, 1/s.
    float angularDrag = 0;
};

}  // namespace swingshot
