#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Scene;
class TextLabel;
}  // namespace engine

namespace swingshot {

/// A one-line notice over every scene about invites: "Invite link copied", or why a link was
/// refused. It lives in the objects kept across loads, so it stays up when the scene changes right
/// after it was shown. Fades in, holds, fades out, in real time (a paused match does not stop it).
class LinkNotice : public engine::Component {
public:
    /// The notice in use, null before Build.
    static inline LinkNotice* Instance = nullptr;

    /// The notice's face; its alpha is animated. Scene data.
    engine::CanvasGroup* group = nullptr;
    /// The text. Scene data.
    engine::TextLabel* label = nullptr;
    /// Seconds the text stays fully shown.
    float holdSeconds = 2.5f;

    /// Makes the notice (hidden) in `scene`, which should be the engine's persistent scene.
    static LinkNotice& Build(engine::Scene& scene);

    void Awake() override;
    void OnDestroy() override;

    /// Shows `text` (replacing any text still up) and writes it to the log.
    void Show(const std::string& text);
    /// The text last shown; empty before the first.
    const std::string& text() const { return text_; }
    /// True from Show until the fade-out has ended.
    bool showing() const;

private:
    std::string text_;
    engine::SequenceHandle seq_;
};

}  // namespace swingshot
