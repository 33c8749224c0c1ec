#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Scene;
}

namespace swingshot {

/// Stands in for the end of an online match: fills the roster with the local player (the
/// profile's nickname, skin and trophies) and one opponent, reports the chosen outcome and goes
/// to the game-over scene behind the fade, as the connection screens do. For tests and rehearsals.
class GameOverRehearsal : public engine::Component {
public:
    /// "win", "loss", "draw" (the opponent's entry is the winner but of no player type) or "none"
    /// (no winner reported). Scene data.
    std::string outcome = "win";

    /// Throws std::invalid_argument for an outcome it does not know.
    void Start() override;
};

/// The rehearsal scene; the outcome comes from the environment variable SWINGSHOT_GAME_OVER
/// ("win" when unset).
void BuildGameOverRehearsal(engine::Scene& scene);

}  // namespace swingshot
