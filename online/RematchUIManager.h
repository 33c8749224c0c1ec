#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace swingshot {

class RematchManager;

/// The rematch panel of the game-over scene: the Rematch button, a waiting notice after the local
/// request, a notice that the opponent wants a rematch, and one that the opponent has left.
class RematchUIManager : public engine::Component {
public:
    /// The manager it listens to. Scene data.
    RematchManager* rematchManager = nullptr;
    /// Root of the panel. Scene data.
    engine::GameObject* popupRoot = nullptr;
    /// The Rematch button, bound to RequestRematch. Scene data.
    engine::GameObject* rematchButton = nullptr;
    /// Shown after the local request. Scene data.
    engine::GameObject* requestRematchPopup = nullptr;
    /// Shown when the opponent wants a rematch. Scene data.
    engine::GameObject* opponentRequestRematchPopup = nullptr;
    /// Shown when the opponent has left. Scene data.
    engine::GameObject* opponentLeftPopup = nullptr;

    /// The panel filling `slot` (the Rematch and Leave buttons, its notices stacked above),
    /// wired to `manager`.
    static RematchUIManager& Build(engine::Transform& slot, RematchManager& manager);
    /// A RematchManager in the slot's scene and its panel in `slot`: the game-over screen's one line.
    static RematchUIManager& BuildOffer(engine::Transform& slot);

    /// Hides the three notices.
    void Awake() override;
    /// Follows the manager's two events while enabled.
    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void Hide();
    /// Waiting notice up, Rematch button gone, then the manager's request.
    void RequestRematch();
    void Leave();
    void OpponentRequestedRematch();
    void OpponentLeft();

private:
    engine::Ref<RematchManager> subscribed_;
    engine::SubscriptionId requested_ = 0, left_ = 0;
};

}  // namespace swingshot
