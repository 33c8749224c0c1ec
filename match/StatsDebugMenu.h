#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
}

namespace swingshot {

class PlayerProfile;

/// A small popup for testing that shows the player's match record.
class StatsDebugMenu : public engine::Component {
public:
    /// Scene data.
    engine::GameObject* popup = nullptr;
    /// Games played. Scene data.
    engine::TextLabel* gamesText = nullptr;
    /// Wins. Scene data.
    engine::TextLabel* winsText = nullptr;
    /// Overall win rate. Scene data.
    engine::TextLabel* winRate = nullptr;
    /// Trailing win rate. Scene data.
    engine::TextLabel* trailingWinRate = nullptr;
    /// Base difficulty. Scene data.
    engine::TextLabel* baseDifficulty = nullptr;
    /// Bot difficulty of the match; not written by the refresh. Scene data.
    engine::TextLabel* gameBotDifficulty = nullptr;
    /// Last shot prediction; not written by the refresh. Scene data.
    engine::TextLabel* lastShotPrediction = nullptr;
    /// Points per game. Scene data.
    engine::TextLabel* pointsPerGame = nullptr;
    /// Boosters used. Scene data.
    engine::TextLabel* boostersUsed = nullptr;
    /// Player refreshes. Scene data.
    engine::TextLabel* playerRefreshes = nullptr;
    /// Levels per game. Scene data.
    engine::TextLabel* levelsPerGame = nullptr;

    /// Writes the profile's total points to the log.
    void Start() override;
    /// Opens the popup and refreshes it.
    void Show();
    /// Closes the popup.
    void Hide();

    /// The lines of the popup for a profile, in field order: games, wins, win rate, trailing win
    /// rate, base difficulty, points per game, boosters used, refreshes, levels per game. Before
    /// the first game the per-game figures read "-".
    struct Lines {
        std::string games, wins, winRate, trailingWinRate, baseDifficulty, pointsPerGame, boostersUsed,
            playerRefreshes, levelsPerGame;
    };
    /// The lines for `profile`.
    static Lines LinesFor(const PlayerProfile& profile);

private:
    void Refresh();
};

}  // namespace swingshot
