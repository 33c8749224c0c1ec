/*
 * Copies the ball's colour, outline and flight state one way into the render objects each frame,
 * skipping those that are not set.
 */
#include "course/GolfBallView.h"

#include "course/GolfBall.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void GolfBallView::LateUpdate() {
    const GolfBall* ball = GetComponent<GolfBall>();
    if (!ball) return;
    const engine::Color c = ball->ballColor;
    if (ballMaterial) ballMaterial->SetColor(c);
    if (markerMaterial) markerMaterial->SetColor(c.WithAlpha(0.3f));
    // Comparing first keeps an unchanged outline from being flagged for an update every frame.
    if (outline && (outline->width != ball->outlineWidth || outline->color != ball->outlineColor)) {
        outline->width = ball->outlineWidth;
        outline->color = ball->outlineColor;
        outline->needsUpdate = true;
    }
    if (trail) {
        trail->time = ball->trailTime;
        trail->startColor = c.WithAlpha(0.5f);
        trail->endColor = c.WithAlpha(0.0f);
        trail->emitting = ball->hit && !ball->HasStopped();
        // A stopped ball emits no more but keeps its trail until hit is cleared.
        if (!ball->hit) trail->Clear();
    }
}

}  // namespace swingshot
