#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// The chest scene: the chest drops onto a stage, the open button opens it once per item (each
/// item flies out into a grid and is credited), and after the last one collect fades back to the
/// main menu. Makes the services it needs when no earlier scene did.
void BuildChestScreen(engine::Scene& scene);

}  // namespace swingshot
