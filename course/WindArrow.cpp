/*
 * Reads the wind each frame, prints its speed and turns an arrow to match.
 */
#include "course/WindArrow.h"

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

std::string WindArrow::WindText(float speed) {
    return std::to_string(static_cast<long>(std::nearbyint(speed))) + "mph";
}

void WindArrow::Update() {
    if (windSource) wind = windSource();
    const float speed = glm::length(wind);
    if (windText) windText->text = WindText(speed);
    // Calm air has no heading, so the arrow keeps its last one.
    if (speed > 0 && arrow) {
        const engine::Camera* cam = engine::Camera::main();
        const float cameraYaw = cam ? cam->transform().localEulerAngles().y : 0.0f;
        // Wind along +x is 90 degrees; with a camera yaw of 30 the arrow gets 60.
        arrow->SetLocalEulerAngles(engine::Vec3(0, std::atan2(wind.x, wind.z) * engine::kRad2Deg - cameraYaw, 0));
    }
}

}  // namespace swingshot
