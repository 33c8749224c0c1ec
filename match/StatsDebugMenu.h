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
    engine::TextLabel* gamesText = nullptr;
    engine::TextLabel* winsText = nullptr;
    engine::TextLabel* winRate = nullptr;
    engine::TextLabel* trailingWinRate = nullptr;
    engine::TextLabel* baseDifficulty = nullptr;
    engine::TextLabel* gameBotDifficulty = nullptr;
    engine::TextLabel* lastShotPrediction = nullptr;
    engine::TextLabel* pointsPerGame = nullptr;
    engine::TextLabel* boostersUsed = nullptr;
    engine::TextLabel* playerRefreshes = nullptr;
    engine::TextLabel* levelsPerGame = nullptr;

    /// Writes the profile's total points to the log.
    void Start() override;
    /// Opens the popup and refreshes it.
    void Show();
    void Hide();

    /// The lines of the popup for a profile, in field order: games, wins, win rate, trailing win
    /// rate, base difficulty, points per game, boosters used, refreshes, levels per game. Before
    /// the first game the per-game figures read "-".
    struct Lines {
        std::string games, wins, winRate, trailingWinRate, baseDifficulty, pointsPerGame, boostersUsed,
            playerRefreshes, levelsPerGame;
    };
    static Lines LinesFor(const PlayerProfile& profile);

private:
    void Refresh();
};

}  // namespace swingshot
