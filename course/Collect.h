#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace swingshot {

/// A pickup that bursts away from the camera, then flies to a target point, spinning and
/// swelling, and destroys itself on arrival.
class Collect : public engine::Component {
public:
    using CollectCallback = std::function<void()>;

    bool collected = false;
    /// The body on the object, if any; frozen while it flies.
    engine::Rigidbody* rb = nullptr;
    /// Local scale when created.
    engine::Vec3 startScale{1};

    void Awake() override;
    /// Flies to `targetPosition` (its local x, y and z) and calls `collectCallback` on arrival.
    /// A second call does nothing.
    void StartCollecting(const engine::Vec3& targetPosition, CollectCallback collectCallback);
};

}  // namespace swingshot
