/*
 * Builds a hidden notice and plays a fade-in, hold and fade-out each time Show is called. The
 * face's active flag is the only record of whether the notice is up: Show sets it, the sequence's
 * last callback clears it, and showing() reads it.
 */
#include "online/LinkNotice.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTweens.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"

namespace swingshot {

namespace {
constexpr float kFadeSeconds = 0.25f;
// Above every screen, below the fade overlay of scene changes.
constexpr int kSortingOrder = 900;
}  // namespace

LinkNotice& LinkNotice::Build(engine::Scene& scene) {
    using engine::Vec2;
    engine::GameObject& canvas = ui::Canvas(scene, "LinkNotice", kSortingOrder);
    engine::GameObject& face =
        ui::Rect(canvas.transform(), "Notice", ui::Place::At(Vec2(0.5f, 1), Vec2(0, -130), Vec2(500, 100)));
    ui::Panel(face, ui::Palette::kNavy, 24);
    engine::TextLabel& label = ui::Text(face, "", 24, ui::Palette::kSun);
    engine::CanvasGroup& group = face.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    face.SetActive(false);
    LinkNotice& notice = canvas.AddComponent<LinkNotice>();
    notice.group = &group;
    notice.label = &label;
    return notice;
}

void LinkNotice::Awake() { Instance = this; }

void LinkNotice::OnDestroy() {
    // A later notice takes Instance over in Awake, so an older one must not clear it when
    // destroyed.
    if (Instance == this) Instance = nullptr;
}

void LinkNotice::Show(const std::string& text) {
    // Checked before anything changes, so a failed call leaves the previous text in place.
    if (!group || !label) throw std::logic_error("LinkNotice needs its group and label");
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    engine::Log::Info("invite notice: " + oneLine);
    text_ = text;
    label->SetText(text);
    engine::GameObject& face = group->gameObject();
    face.SetActive(true);
    // Left running, the earlier sequence would go on animating the same alpha, and its closing
    // callback would hide the new text too early.
    if (seq_) seq_->Kill(false);
    group->alpha = 0;
    seq_ = engine::Tweens::NewSequence();
    seq_->SetTarget(face);
    seq_->SetUpdate(true);
    // With the default hold this takes 0.25 + 2.5 + 0.25 = 3 seconds, after which the face is
    // switched off.
    seq_->Append(engine::Tweens::Fade(*group, 1, kFadeSeconds))
        .AppendInterval(holdSeconds)
        .Append(engine::Tweens::Fade(*group, 0, kFadeSeconds))
        .AppendCallback([&face] { face.SetActive(false); });
}

bool LinkNotice::showing() const { return group && group->gameObject().activeSelf(); }

}  // namespace swingshot
