/*
 * Mirrors the engine's joined notices into a wrapped HUD label, refreshed on each change and
 * hidden while there is no text.
 */
#include "match/NoticeLabel.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "kit/WrapText.h"

namespace swingshot {

namespace {
// Characters per line that fit the HUD's notice line at its font size.
constexpr size_t kLineWidth = 50;
}  // namespace

void NoticeLabel::Awake() {
    if (!label) throw std::logic_error("NoticeLabel: no label");
    subscription_ = engine::Engine::Current().notices().changed.Subscribe([this] { Refresh(); });
    // Shows notices raised before the subscription, or hides the object if there are none.
    Refresh();
}

void NoticeLabel::OnDestroy() {
    // The handler captures this component, so it must not outlive it; the engine may already be
    // gone.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().notices().changed.Unsubscribe(subscription_);
}

void NoticeLabel::Refresh() {
    const std::string text = engine::Engine::Current().notices().Joined();
    label->SetText(WrapText(text, kLineWidth));
    gameObject().SetActive(!text.empty());
}

}  // namespace swingshot
