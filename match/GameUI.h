#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace swingshot {

/// The game scene's HUD: start menu with Play, remaining and round lines, waiting note, won and
/// eliminated panels with Continue, spectating name and wind indicator. It holds no rules: the
/// round flow, the match session and the golfers tell it what to show.
class GameUI : public engine::Component {
public:
    /// Scene data: the buttons.
    engine::Button* continueButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* takeShotButton = nullptr;
    /// Scene data: the text lines.
    engine::TextLabel* roundText = nullptr;
    engine::TextLabel* remainingText = nullptr;
    engine::TextLabel* placeText = nullptr;
    engine::TextLabel* spectatingText = nullptr;
    /// Scene data: the panels.
    engine::GameObject* eliminatedContainer = nullptr;
    engine::GameObject* wonContainer = nullptr;
    engine::GameObject* menuContainer = nullptr;
    engine::GameObject* windContainer = nullptr;
    /// Scene data: the "waiting for the last balls" note.
    engine::TextLabel* waitingText = nullptr;
    /// Scene data: the player's number of wins.
    engine::TextLabel* crownsCount = nullptr;

    /// Binds Play and Continue to their buttons; throws std::logic_error when a field is unset.
    void Awake() override;
    void OnDestroy() override;
    /// Hides the buttons, wind, round line and waiting note; shows the profile's wins.
    void Start() override;

    void ShowTakeShotButton();
    void HideTakeShotButton();
    void ShowContinueButton();
    void HideContinueButton();
    /// Called by the golf camera once its opening overview is over.
    void ShowPlayButton();
    void HidePlayButton();
    void ShowRoundText(const std::string& text);
    void HideRoundText();
    /// Remaining line: "WINNER" for 1, otherwise the count followed by "剩余".
    void SetRemaining(int remaining);
    void SetRemainingText(const std::string& text);
    /// Place line ("1st", "2nd", "3rd", "4th" ...), then the eliminated panel.
    void ShowEliminated(int place);
    void ShowWon();
    /// Spectating line: one space, then the name.
    void SetSpectatingName(const std::string& playerName);
    void ShowWind();
    void HideWind();
    void ShowWaitingText();
    void HideWaitingText();
    /// The Play button's action: hides the menu and starts the match.
    void Play();
    /// The Continue button's action: a new match, at once.
    void Continue();

    /// The remaining line for `remaining` golfers.
    static std::string RemainingText(int remaining);
    /// A finishing place with its English ending; only 1, 2 and 3 have their own.
    static std::string PlaceText(int place);

private:
    static void SetShown(engine::GameObject* object, bool shown);
    engine::SubscriptionId playClick_ = 0;
    engine::SubscriptionId continueClick_ = 0;
};

}  // namespace swingshot
