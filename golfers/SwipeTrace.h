#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace swingshot {

/// A particle trail under the finger while the player flicks: the emitter follows the world
/// point the main camera maps to the pointer at depth 1.
class SwipeTrace : public engine::Component {
public:
    /// The trail emitter. Scene data.
    engine::ParticleSystem* particleSystem = nullptr;
    /// Pointer positions (screen pixels) at the press and in the last frame.
    engine::Vec3 startMousePos{0};
    engine::Vec3 lastMousePos{0};
    bool inputEnabled = false;

    /// Stopped.
    void Start() override;
    void Update() override;
    /// Follows the pointer and plays the emitter.
    void Show();
    /// Stops following and stops the emitter.
    void Stop();

private:
    void MoveUnderPointer(const engine::Vec3& pointer);
};

}  // namespace swingshot
