#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "progression/ResultRewards.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace swingshot {

class GameOverEffect;
class Trophy;
class TunnelShader;
namespace ui {
class Counter;
}

/// The results screen of the game-over scene: the local player against the first opponent of the
/// roster, who won, the trophies at stake and won or lost, the victory coins and key, and the
/// bottom buttons once the result has been shown.
///
/// Every reward of the result lands in the store before the first frame, as one transaction that
/// also marks the roster's result as rewarded: showing the same result again (a second visit, or
/// a restart after the app was killed) grants nothing more. The animations only show what was
/// granted, so leaving before the trophy lands keeps the trophies.
///
/// Needs a PlayerProfile, a LeagueManager and a KeyManager, and a roster with a local entry and an opponent
/// entry; without them Start throws and the screen keeps its buttons so the player can leave.
class GameOverUI : public engine::Component {
public:
    // All scene data, set by the scene builder.
    std::vector<engine::GameObject*> enableOnLocalWin;
    std::vector<engine::GameObject*> enableOnOpponentWin;
    std::vector<engine::GameObject*> enableOnDraw;
    /// The local side, grown (×1.25) on a win and shrunk (×0.85) on a loss.
    std::vector<engine::GameObject*> localScaleGOs;
    std::vector<engine::GameObject*> opponentScaleGOs;
    /// The icon that flies to the local trophy count on a win.
    Trophy* trophy = nullptr;
    /// The local player's trophies: the count before the result, then the count after it.
    ui::Counter* localTrophyCount = nullptr;
    /// The opponent's trophies, as the roster tells; this screen does not change it.
    ui::Counter* opponentTrophyCount = nullptr;
    engine::GameObject* youWonText = nullptr;
    /// "+" and the trophies a win is worth.
    engine::TextLabel* addedTrophiesText = nullptr;
    /// The background tunnel, flashed on a win.
    TunnelShader* tunnel = nullptr;
    engine::TextLabel* localScoreText = nullptr;
    engine::TextLabel* opponentScoreText = nullptr;
    /// The victory items (coins and key earned), shown with the buttons on a win.
    engine::GameObject* victoryGroup = nullptr;
    /// "+" and the coins earned.
    engine::TextLabel* coinEarnings = nullptr;
    /// The player's coins and keys: they count up to the new balance when the victory items show.
    ui::Counter* coinCounter = nullptr;
    ui::Counter* keyCounter = nullptr;
    /// Seconds (game time) before the outcome is revealed.
    float delay = 0;
    engine::GameObject* bottomButtons = nullptr;
    /// "+N", "-N" or "+0": the trophies won or lost.
    engine::TextLabel* trophyDifferenceText = nullptr;
    /// Trophies a victory is worth; replaced in Start by the profile's value.
    int32_t addedTrophies = 2;

    /// Local win, opponent win, or a draw (also when no winner was reported), from the roster.
    static MatchOutcome ReadOutcome();
    /// A score as the screen writes it: the shortest decimal that reads back as the same float.
    static std::string ScoreText(float score);

    void Start() override;
    void ShowBottomButtons();
    void HideBottomButtons();

    /// The result as it was worked out (and granted) in Start.
    const ResultRewards& rewards() const { return rewards_; }
    /// Whether Start granted the rewards (false when this result had been rewarded before).
    bool grantedNow() const { return grantedNow_; }

private:
    void CheckSceneData() const;
    void GrantRewards();
    void ShowStakes();
    void SetupWinner();
    void SetupLocalWin();
    void SetupOpponentWin();
    void SpawnConfetti();
    void TrophyMoveToCallback();
    static void SetActiveAllInList(const std::vector<engine::GameObject*>& list, bool active);
    static void ScaleAllInList(const std::vector<engine::GameObject*>& list, float factor);

    ResultRewards rewards_;
    bool grantedNow_ = false;
    int32_t trophiesAfter_ = 0;
    int32_t coinsAfter_ = 0;
    int32_t keysAfter_ = 0;
};

}  // namespace swingshot
