#include "app/DemoFloatingText.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace swingshot {

void DemoFloatingText::Start() {
    base_ = transform().localPosition();
    scale_ = transform().localScale();
}

void DemoFloatingText::Update() {
    const float t = engine::Time::time();
    transform().SetLocalPosition(base_ + engine::Vec3(0, amplitude * std::sin(t * speed), 0));
    transform().SetLocalScale(scale_ * (1.0f + 0.06f * std::sin(t * speed * 2.0f)));
}

}  // namespace swingshot
