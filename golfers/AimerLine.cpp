/*
 * Hands the points and colours of the Aimer on the same object to the line once per LateUpdate.
 */
#include "golfers/AimerLine.h"

#include "engine/render/LineRenderer.h"
#include "golfers/Aimer.h"

namespace swingshot {

void AimerLine::LateUpdate() {
    const Aimer* aimer = GetComponent<Aimer>();
    if (!aimer || !line) return;
    // Fewer than two points make no segment, so the line is hidden then too.
    const bool show = aimer->showing && aimer->linePoints.size() >= 2;
    if (line->enabled() != show) line->SetEnabled(show);
    if (!show) return;
    line->SetPositions(aimer->linePoints);
    line->startColor = aimer->lineStartColor;
    line->endColor = aimer->lineEndColor;
}

}  // namespace swingshot
