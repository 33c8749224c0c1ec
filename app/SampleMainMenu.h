#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class DeckCardUI;
class KeyChestUI;
class LeagueLevelUp;
class SkinLoader;

/// The main menu: the player's golfer in the selected skin, the way to every other screen, the
/// coming-soon notice and, after a climb, the league popup.
class SampleMainMenu : public engine::Component {
public:
    /// Where the golfer stands. Scene data.
    engine::Transform* stage = nullptr;
    /// The golfer's name plate. Scene data.
    engine::TextLabel* namePlate = nullptr;
    /// The golfer shown in the menu; made on the stage when the menu opens (the skins' owner wakes
    /// only once the scene is built).
    SkinLoader* skin = nullptr;
    /// The coming-soon notice. Scene data.
    engine::CanvasGroup* comingSoonPopup = nullptr;
    /// The notice's text. Scene data.
    engine::TextLabel* noticeText = nullptr;
    /// The key widget, which opens a chest for the keys. Scene data.
    KeyChestUI* keyChest = nullptr;
    /// The menu's view of the current deck, one widget per card. Scene data.
    std::vector<DeckCardUI*> deckCards;
    /// Shown when the player reached a new league. Scene data.
    LeagueLevelUp* leagueLevelUp = nullptr;

    /// Puts the golfer on the stage and dresses it, shows the nickname, hides the notice, shows
    /// the deck and announces a climb once.
    void Start() override;

    /// Random matchmaking, behind the fade.
    void Play();
    /// Deck editing, behind the fade.
    void EditDeck();
    /// The skins screen, at once.
    void Skins();
    /// A chest for the keys of won matches, as the key widget opens it; without them, a notice of
    /// how many there are.
    void Chest();
    /// The shop, behind the fade.
    void Store();
    /// Shows "COMING SOON!" as ShowNotice does.
    void ComingSoon();
    /// Fades the notice in with `text`, holds it 1 s and fades it out; a second call restarts it
    /// from clear.
    void ShowNotice(const std::string& text);
    /// Dresses the menu golfer in the selected skin.
    void LoadSkin();

    /// The notice's running animation, if any.
    const engine::SequenceHandle& comingSoonSeq() const { return comingSoonSeq_; }

private:
    void ShowDeck();
    engine::SequenceHandle comingSoonSeq_;
};

}  // namespace swingshot
