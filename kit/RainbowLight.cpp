#include "kit/RainbowLight.h"

#include <cmath>
#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "kit/ColorHelpers.h"

namespace swingshot {

void RainbowLight::Awake() {
    light_ = GetComponent<engine::Light>();
    if (!light_) throw std::logic_error("RainbowLight on '" + gameObject().name + "' needs a Light");
}

void RainbowLight::Update() {
    if (engine::Engine::Current().ambientRest().resting()) return;
    light_->color = ColorHelpers::HsvToColor(h, s, v);
    // Kept in one turn so the float never grows until its steps round away.
    h = std::fmod(h + colorSpeed, 360.0f);
}

}  // namespace swingshot
