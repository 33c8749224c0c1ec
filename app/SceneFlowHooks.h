#pragma once

namespace swingshot {

/// Routes the lower layers' scene changes (SceneFlow) through the fade overlay, and the overlay's
/// room-synchronised loads through the room service (a plain load outside a room or offline).
void InstallSceneFlowHooks();

}  // namespace swingshot
