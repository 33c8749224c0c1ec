#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// The connection scene: "CONNECTING…" while the first connection to the room service is made,
/// the main menu once it is, and a cannot-connect notice with RETRY when it fails or takes too long.
void BuildConnectionScreen(engine::Scene& scene);

}  // namespace swingshot
