#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/time/Routine.h"

namespace swingshot {

/// Coloured particle bursts across the game-over screen. One per scene: the last one created is
/// `Instance` until it is destroyed.
class GameOverEffect : public engine::Component {
public:
    static inline GameOverEffect* Instance = nullptr;

    /// One burst: an object with a ParticleSystem (played in the chosen colour). Scene data.
    engine::ObjectTemplate effectTemplate;

    void Awake() override;
    void OnDestroy() override;
    /// Six bursts in colour `c`, 0.15 s apart (game time), each at x in [−1.75, 1.75],
    /// y in [−4.5, 6], z = −1. Throws std::logic_error when the template makes no ParticleSystem.
    void Show(const engine::Color& c);

private:
    engine::Routine Bursts(engine::Color c);
};

}  // namespace swingshot
