#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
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
    /// Continue, shown with the end panels. Scene data.
    engine::Button* continueButton = nullptr;
    /// Play, in the start menu. Scene data.
    engine::Button* playButton = nullptr;
    /// Take-shot button (nothing in a match shows it). Scene data.
    engine::Button* takeShotButton = nullptr;
    /// The round line ("回合1/3"). Scene data.
    engine::TextLabel* roundText = nullptr;
    /// The remaining line ("8剩余", "LINKS BRAWL" ...). Scene data.
    engine::TextLabel* remainingText = nullptr;
    /// The finishing place on the eliminated panel. Scene data.
    engine::TextLabel* placeText = nullptr;
    /// The name of the golfer being watched. Scene data.
    engine::TextLabel* spectatingText = nullptr;
    /// The eliminated panel. Scene data.
    engine::GameObject* eliminatedContainer = nullptr;
    /// The won panel. Scene data.
    engine::GameObject* wonContainer = nullptr;
    /// The start menu. Scene data.
    engine::GameObject* menuContainer = nullptr;
    /// The wind indicator. Scene data.
    engine::GameObject* windContainer = nullptr;
    /// Scene data: the "waiting for the last balls" note.
    engine::TextLabel* waitingText = nullptr;
    /// Scene data: the player's number of wins.
    engine::TextLabel* crownsCount = nullptr;
    /// Scene data, optional: the big last-seconds countdown, moved aside while an end panel shows.
    engine::TextLabel* finalCountdownText = nullptr;

    /// Binds Play and Continue to their buttons; throws std::logic_error when a field is unset.
    void Awake() override;
    /// Unbinds the buttons.
    void OnDestroy() override;
    /// Hides the buttons, wind, round line and waiting note; shows the profile's wins.
    void Start() override;

    /// Take-shot button on.
    void ShowTakeShotButton();
    /// Take-shot button off.
    void HideTakeShotButton();
    /// Continue button on (at the end of the player's match).
    void ShowContinueButton();
    /// Continue button off.
    void HideContinueButton();
    /// Called by the golf camera once its opening overview is over.
    void ShowPlayButton();
    /// Play button off.
    void HidePlayButton();
    /// Round line on, reading `text`.
    void ShowRoundText(const std::string& text);
    /// Round line off.
    void HideRoundText();
    /// Remaining line: "WINNER" for 1, otherwise the count followed by "剩余".
    void SetRemaining(int remaining);
    /// Remaining line = `text`.
    void SetRemainingText(const std::string& text);
    /// Place line ("1st", "2nd", "3rd", "4th" ...), then the eliminated panel.
    void ShowEliminated(int place);
    /// Won panel on.
    void ShowWon();
    /// Spectating line: one space, then the name.
    void SetSpectatingName(const std::string& playerName);
    /// Wind indicator on.
    void ShowWind();
    /// Wind indicator off.
    void HideWind();
    /// Waiting note on (the last balls of a round take long).
    void ShowWaitingText();
    /// Waiting note off.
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
    /// Places an end panel smaller, top right beside the leaderboard, so the golfer being watched
    /// and the winner stay in view, and moves the final countdown below it.
    void MakeRoomForPanel(engine::GameObject& panel);
    /// One of the HUD's panels (leaderboard, end panels, Continue) covers `pixel`.
    bool CoversPixel(const engine::Vec2& pixel) const;
    engine::SubscriptionId playClick_ = 0;
    engine::SubscriptionId continueClick_ = 0;
};

}  // namespace swingshot
