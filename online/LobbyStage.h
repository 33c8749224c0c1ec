#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

class PlayerDisplay;

/// The stage of the lobby screens (matchmaking, private room): the camera looking at the two
/// golfers against a plain `sky`, and the sun.
void BuildLobbyStage(engine::Scene& scene, engine::Color sky);

/// One player's place on a lobby stage.
struct LobbySeat {
    PlayerDisplay& display;
    engine::TextLabel& name;
};
/// Where a seat goes: its golfer at `x` on the stage turned by `turn` degrees, its name plate
/// (`plateWidth` wide) at `plateX` on the canvas. The camera looks down -z, so a golfer at +x
/// stands on the left of the screen, over a plate at negative `plateX`.
struct SeatPlace {
    float x;
    float plateX;
    float turn;
    float plateWidth = 200;
};
/// A PlayerDisplay named `name` with its golfer (made when the skin catalogue is up) and its name
/// plate with nickname and trophies on the canvas `top`.
LobbySeat BuildLobbySeat(engine::Scene& scene, engine::Transform& top, const std::string& name, const SeatPlace& place);

}  // namespace swingshot
