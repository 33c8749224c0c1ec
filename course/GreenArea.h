#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// A scoring ring of a green: its trigger volume (tag "GreenArea", on the same object) scores
/// `points` for a ball that comes to rest inside; among overlapping rings the higher `priority`
/// scores. The ring's scale animates between 0 and 1; a projector draws its colour on the green.
class GreenArea : public engine::Component {
public:
    /// The ring's visible and trigger object. Scene data.
    engine::Transform* ring = nullptr;
    /// Whether the ring has a projected decal. Scene data.
    bool hasProjector = true;
    /// The projector's orthographic size now (the renderer draws the decal at this size).
    float projectorSize = 0;
    /// The projector's material colour now.
    engine::Color projectorColor = engine::Color::White();
    /// The projector is drawn.
    bool projectorEnabled = true;
    /// Points scored by a ball that stops in this ring. Scene data.
    int points = 0;
    /// Among overlapping rings the higher priority scores. Scene data.
    int priority = 0;
    /// The ring's colour, also the points text's colour. Scene data.
    engine::Color color = engine::Color::White();
    /// Full size of the projected ring; taken from `projectorSize` when created.
    float projectorStartSize = 0;

    void Awake() override;

    /// Scale to 1 over 1 s (OutBack), the projector following.
    void ScaleIn();
    /// Scale to 0 over 0.15 s, the projector following.
    void ScaleOut();
    /// Projector colour with alpha 0 (the ring the local ball would score in).
    void Highlight();
    /// Projector colour back to `color`.
    void UnHighlight();
    void ShowVisuals() { projectorEnabled = true; }
    void HideVisuals() { projectorEnabled = false; }

private:
    engine::Routine FollowRingRoutine(float seconds);
    engine::RoutineId follow_ = 0;
};

}  // namespace swingshot
