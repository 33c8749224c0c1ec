#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
}

namespace swingshot {

/// Shows the engine's notices (progress that cannot be saved, a part of the game that failed) in
/// a small HUD line, so the player sees why instead of a log line nobody reads. Hidden while there
/// is none.
class NoticeLabel : public engine::Component {
public:
    /// The line's text. Scene data.
    engine::TextLabel* label = nullptr;

    /// Follows the notices; throws std::logic_error when `label` is unset.
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    engine::SubscriptionId subscription_ = 0;
};

}  // namespace swingshot
