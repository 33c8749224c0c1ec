#include "app/DemoFloatingText.h"

#include "engine/scene/GameObject.h"
#include "engine/loop/Engine.h"

namespace swingshot {

void DemoFloatingText::Start() {
    base_ = transform().localPosition();
    scale_ = transform().localScale();
}

void DemoFloatingText::Update() {
    // Decoration: it bobs on the clock that holds while the screen rests.
    const float t = static_cast<float>(engine::Engine::Current().ambientTime());
    transform().SetLocalPosition(base_ + engine::Vec3(0, amplitude * std::sin(t * speed), 0));
    transform().SetLocalScale(scale_ * (1.0f + 0.06f * std::sin(t * speed * 2.0f)));
}

}  // namespace swingshot
