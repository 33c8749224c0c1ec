/*
 * Registers the component with the engine's room service on enable and removes it on disable; a
 * flag turns a repeated call of either into a no-op.
 */
#include "online/RoomListenerComponent.h"

#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"

namespace swingshot {

engine::RoomService& RoomListenerComponent::rooms() { return engine::Engine::Current().roomService(); }

void RoomListenerComponent::OnEnable() {
    if (listening_) return;
    rooms().AddListener(*this);
    listening_ = true;
}

void RoomListenerComponent::OnDisable() {
    if (!listening_) return;
    rooms().RemoveListener(*this);
    listening_ = false;
}

}  // namespace swingshot
