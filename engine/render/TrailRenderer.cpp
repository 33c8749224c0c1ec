#include "engine/render/TrailRenderer.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    const Vec3 p = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
        points_.push_back({p, now});
    } else {
        // Keep the head glued to the object between recorded points.
        points_.back().position = p;
    }
}

}  // namespace engine
