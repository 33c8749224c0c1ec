#include "match/NoticeLabel.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

void NoticeLabel::Awake() {
    if (!label) throw std::logic_error("NoticeLabel: no label");
    subscription_ = engine::Engine::Current().notices().changed.Subscribe([this] { Refresh(); });
    Refresh();
}

void NoticeLabel::OnDestroy() {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().notices().changed.Unsubscribe(subscription_);
}

void NoticeLabel::Refresh() {
    const std::string text = engine::Engine::Current().notices().Joined();
    label->SetText(text);
    gameObject().SetActive(!text.empty());
}

}  // namespace swingshot
