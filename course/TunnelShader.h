#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class MeshRenderer;
}

namespace swingshot {

/// Fades the tinted tunnel effect on the same object in and out over 0.33 s of game clock
/// ("_Tint", "_Tint1", "_Transparency" of its material); fully faded out, the object switches off.
class TunnelShader : public engine::Component {
public:
    engine::RoutineId activeRoutine = 0;
    /// Taken from the object when created.
    engine::MeshRenderer* mr = nullptr;
    /// Scene data.
    engine::Color color1 = engine::Color::White();
    engine::Color color2 = engine::Color::White();

    void Awake() override;
    /// Show(), then Hide() 1.5 s later.
    void ShowHide();
    void Show() { Show(color1, color2, 1); }
    void Show(const engine::Color& c1, const engine::Color& c2) { Show(c1, c2, 1); }
    /// Fades in from 0 to `alpha` with the two tints.
    void Show(const engine::Color& c1, const engine::Color& c2, float alpha);
    /// Fades out from 1 to 0.
    void Hide();

private:
    engine::Routine Fade(float start, float end, float duration);
    void SetTransparency(float value);
};

}  // namespace swingshot
