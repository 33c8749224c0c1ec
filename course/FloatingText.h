#pragma once
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class TextMesh;
}

namespace swingshot {

/// A floating text: pops in along `scaleCurve`, waits a fifth of its duration, glides to its
/// target point over the rest (InSine) and destroys its object in the first frame after
/// `duration` seconds of game clock.
class FloatingText : public engine::Component {
public:
    /// The label drawn in the world. Scene data.
    engine::TextMesh* text = nullptr;
    /// Scale factor over the text's life (0 to 1). Scene data.
    engine::AnimationCurve scaleCurve;
    /// Seconds.
    float duration = 1;
    engine::Vec3 scale{1};

    void Awake() override;

    /// Sets label text and colours, stores `duration` and `scale`, starts the scale routine and
    /// the move to `moveTo` (world).
    void Show(const std::string& label, const engine::Vec3& scale, const engine::Color& color,
              const engine::Color& outlineColor, const engine::Vec3& moveTo, float duration);
    void SetScale(const engine::Vec3& s) { scale = s; }
    /// Drawing order of the label (higher draws on top).
    void SetSortingOrder(int order);

private:
    engine::Routine ScaleRoutine();
};

}  // namespace swingshot
