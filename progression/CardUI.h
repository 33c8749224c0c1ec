#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class ButtonUI;
class Card;
namespace ui {
class ProgressBar;
}

/// One card of the collection in the deck scene: picture, time, level, the copies towards the next
/// level, and an upgrade button when there are copies enough (usable when the coins suffice too).
/// A tap selects the card for the deck; a locked card cannot be selected.
class CardUI : public engine::Component {
public:
    /// Copies held over copies needed. Scene data.
    ui::ProgressBar* slider = nullptr;
    engine::TextLabel* cardCountText = nullptr;
    engine::Image* icon = nullptr;
    /// Shown while this card is selected. Scene data.
    engine::GameObject* selectedBorder = nullptr;
    engine::TextLabel* timerText = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::TextLabel* upgradeCostText = nullptr;
    engine::TextLabel* levelText = nullptr;
    engine::GameObject* lockedOverlay = nullptr;
    engine::GameObject* inDeckOverlay = nullptr;
    /// The card's own button (Select). Scene data.
    engine::Button* cardButton = nullptr;

    /// A collection tile filling `cell` (a grid cell); its buttons call Select, Upgrade and
    /// ShowInfo.
    static CardUI& Build(engine::GameObject& cell);

    /// The card shown, or none before Setup.
    Card* card() const { return card_; }

    /// Hides the selection border.
    void Start() override;
    /// Shows `card`: picture, time, then Refresh.
    void Setup(Card* card);
    /// Copies, level, the upgrade offer, the lock and whether a deck slot shows the card.
    void Refresh();
    /// Makes this card the deck scene's selection.
    void Select();
    /// Unselected look, then Refresh.
    void Clear();
    /// Upgrades the card, shows it again and has every tile check the coins again.
    void Upgrade();
    /// Opens the info popup for this card.
    void ShowInfo();

private:
    Card* card_ = nullptr;
    ButtonUI* upgradeLook_ = nullptr;
};

}  // namespace swingshot
