#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// "SamplePrivateRoomScene": the two golfers of a private room with their name plates, the status
/// line, a back button and the no-connection notice, over a PrivateRoomManager.
void BuildPrivateRoomScreen(engine::Scene& scene);

}  // namespace swingshot
