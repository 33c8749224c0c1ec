/*
 * Spawns floating texts, either here or on every client of a room. The public helpers choose text,
 * colours, path and duration and end in the long Spawn, which either sends eight arguments as a
 * remote call or calls SpawnRPC directly. OnRemoteCall unpacks a received call and ends in the
 * same SpawnRPC, so both routes build the text identically.
 */
#include "course/TextSpawner.h"

#include <stdexcept>

#include "course/EffectsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "kit/Colors.h"

namespace swingshot {

void TextSpawner::Awake() { Instance = this; }

void TextSpawner::OnDestroy() {
    // The test keeps a newer spawner registered when an older one is destroyed after it.
    if (Instance == this) Instance = nullptr;
}

engine::Color TextSpawner::GetTextOutlineColor(int playerIndex) {
    const engine::Color c = Colors::Instance ? Colors::Instance->GetPlayerColor(playerIndex) : engine::Color::White();
    // Without a Colors instance the adjustment is applied to white.
    return Colors::GetColorAdjustedValue(c, 0.9f);
}

void TextSpawner::Spawn(const engine::Vec3& position, float scale, const std::string& text, const engine::Color& color,
                        const engine::Vec3& moveTo, float duration) {
    Spawn(position, scale, text, color, engine::Color::Black(), moveTo, duration, 0);
}

void TextSpawner::Spawn(const engine::Vec3& position, float scale, const std::string& text, const engine::Color& color,
                        const engine::Color& outlineColor, const engine::Vec3& moveTo, float duration, float angle) {
    const engine::Vec3 size(scale);
    if (SendsToRoom()) {
        engine::Log::Info("text spawner: sending '" + text + "'");
        // The argument order is a contract with OnRemoteCall, which reads the values by index and
        // exact type. The return matters too: this client also receives the call, so spawning here
        // as well would show the text twice.
        RPC(kSpawnRPC, engine::RpcTarget::All, {position, size, text, color, outlineColor, moveTo, duration, angle});
        return;
    }
    SpawnRPC(position, size, text, color, outlineColor, moveTo, duration, angle);
}

// An offline room counts as no room, so its spawns take the direct route.
bool TextSpawner::SendsToRoom() const { return viewId != 0 && service().InRoom() && !service().offlineMode(); }

void TextSpawner::OnRemoteCall(const std::string& method, const std::vector<engine::NetValue>& args, int senderActor) {
    // Each pointer is null when the one before it is null or its own argument has another type. A
    // non-null angle therefore proves that there are eight arguments and that they all fit.
    const auto* position = args.size() == 8 ? std::get_if<engine::Vec3>(&args[0]) : nullptr;
    const auto* scale = position ? std::get_if<engine::Vec3>(&args[1]) : nullptr;
    const auto* text = scale ? std::get_if<std::string>(&args[2]) : nullptr;
    const auto* color = text ? std::get_if<engine::Color>(&args[3]) : nullptr;
    const auto* outline = color ? std::get_if<engine::Color>(&args[4]) : nullptr;
    const auto* moveTo = outline ? std::get_if<engine::Vec3>(&args[5]) : nullptr;
    const auto* duration = moveTo ? std::get_if<float>(&args[6]) : nullptr;
    const auto* angle = duration ? std::get_if<float>(&args[7]) : nullptr;
    if (method != kSpawnRPC || !angle) {
        engine::Log::Warning("text spawner: dropped a call of '" + method + "' from actor " + std::to_string(senderActor) +
                             " with " + std::to_string(args.size()) + " argument(s) that do not fit");
        return;
    }
    engine::Log::Info("text spawner: SpawnRPC '" + *text + "' from actor " + std::to_string(senderActor));
    SpawnRPC(*position, *scale, *text, *color, *outline, *moveTo, *duration, *angle);
}

void TextSpawner::SpawnDouble(const engine::Vec3& pos) {
    const engine::Color color = Colors::Instance ? Colors::Instance->doubleColor : engine::Color::White();
    Spawn(pos, 0.25f, "X2", color, engine::Color::Black(), pos + engine::Vec3(0, 2, 0), doubleTextDuration, 0);
}

void TextSpawner::SpawnPegScore(const engine::Vec3& pos, int score, int playerIndex) {
    // A peg at x = 5 tilts its text by -20 degrees, one at x = -5 by 20.
    Spawn(pos, 0.2f, "+" + std::to_string(score), engine::Color::White(), GetTextOutlineColor(playerIndex),
          pos + engine::Vec3(0, 1, 0), pegTextDuration, -4.0f * pos.x);
}

void TextSpawner::SpawnGoalScore(const engine::Vec3& pos, const engine::Vec3& moveTo, int score, int playerIndex) {
    Spawn(pos, 0.5f, "+" + std::to_string(score), engine::Color::White(), GetTextOutlineColor(playerIndex), moveTo,
          goalTextDuration, 0);
}

void TextSpawner::SpawnRPC(const engine::Vec3& position, const engine::Vec3& scale, const std::string& text,
                           const engine::Color& color, const engine::Color& outlineColor, const engine::Vec3& moveTo,
                           float duration, float angle) {
    if (!EffectsManager::Instance) throw std::logic_error("TextSpawner: no EffectsManager to spawn '" + text + "'");
    engine::GameObject& o = EffectsManager::Instance->SpawnFloatingText(position, scale, text, color,
                                                                        outlineColor, moveTo, duration, false);
    // The tilt is set afterwards because the spawn call takes no angle.
    o.transform().SetLocalEulerAngles(engine::Vec3(0, 0, angle));
}

}  // namespace swingshot
