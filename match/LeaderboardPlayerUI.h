#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace swingshot {

class PlayerController;

/// One row of the in-match leaderboard: a golfer's name and round points.
class LeaderboardPlayerUI : public engine::Component {
public:
    /// The golfer the row shows; set by the leaderboard when it creates the row.
    PlayerController* playerController = nullptr;
    /// Scene data (the row template).
    engine::TextLabel* playerNameText = nullptr;
    /// The round points. Scene data.
    engine::TextLabel* playerScoreText = nullptr;
    /// The row's background. Scene data.
    engine::Image* backgroundImg = nullptr;
    /// Background of the local golfer's row. Scene data.
    engine::Color mainPlayerBkgroundColor;

    /// Name label = `uName`.
    void SetName(const std::string& uName);
    /// The local golfer's row takes `mainPlayerBkgroundColor`; the name takes `c`.
    void SetColor(bool isMain, const engine::Color& c);
    /// Score label = `pts` in decimal.
    void UpdateScore(int pts);
};

}  // namespace swingshot
