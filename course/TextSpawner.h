#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetworkView.h"

namespace swingshot {

/// Floating texts meant for every client of the room: a spawn travels as the remote call
/// "SpawnRPC" to all clients, the sender included, and each receiver spawns the text. Outside an
/// online room the call runs here alone. The scene gives the spawner its object id.
class TextSpawner : public engine::NetworkView {
public:
    static inline TextSpawner* Instance = nullptr;
    /// The remote call's name.
    static constexpr const char* kSpawnRPC = "SpawnRPC";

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
    void SpawnRPC(const engine::Vec3& position, const engine::Vec3& scale, const std::string& text,
                  const engine::Color& color, const engine::Color& outlineColor, const engine::Vec3& moveTo,
                  float duration, float angle);
    /// True in an online room with an id: spawns go to every client.
    bool SendsToRoom() const;
    /// The player's colour with its value set to 0.9.
    static engine::Color GetTextOutlineColor(int playerIndex);

    /// "SpawnRPC" from the room; a call with other arguments is logged and dropped.
    void OnRemoteCall(const std::string& method, const std::vector<engine::NetValue>& args, int senderActor) override;
};

}  // namespace swingshot
