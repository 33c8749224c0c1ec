#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// Floating texts meant for every client of the room. The room service has no remote calls yet,
/// so a spawn goes straight to this client's "SpawnRPC" receiver; once it has them, the same
/// arguments travel to every client, the sender included.
class TextSpawner : public engine::Component {
public:
    static inline TextSpawner* Instance = nullptr;

    /// Seconds. Scene data.
    float goalTextDuration = 1.2f;
    float doubleTextDuration = 1.0f;
    float pegTextDuration = 0.8f;

    void Awake() override;
    void OnDestroy() override;

    /// Black outline, no tilt.
    void Spawn(const engine::Vec3& position, float scale, const std::string& text, const engine::Color& color,
               const engine::Vec3& moveTo, float duration);
    /// `angle` tilts the text about the view axis, degrees.
    void Spawn(const engine::Vec3& position, float scale, const std::string& text, const engine::Color& color,
               const engine::Color& outlineColor, const engine::Vec3& moveTo, float duration, float angle);
    /// "X2" in the double colour, rising 2 m.
    void SpawnDouble(const engine::Vec3& pos);
    /// "+score" in white with the player's outline colour, rising 1 m, tilted by -4° per metre of x.
    void SpawnPegScore(const engine::Vec3& pos, int score, int playerIndex);
    /// "+score" in white with the player's outline colour, gliding to `moveTo`.
    void SpawnGoalScore(const engine::Vec3& pos, const engine::Vec3& moveTo, int score, int playerIndex);
    /// The receiver of "SpawnRPC": spawns the text (never in front) and tilts it by `angle`.
    void SpawnRPC(const engine::Vec3& position, float scale, const std::string& text, const engine::Color& color,
                  const engine::Color& outlineColor, const engine::Vec3& moveTo, float duration, float angle);
    /// The player's colour with its value set to 0.9.
    static engine::Color GetTextOutlineColor(int playerIndex);
};

}  // namespace swingshot
