#pragma once
#include "engine/net/RoomServiceListener.h"
#include "engine/scene/Component.h"

namespace engine {
class RoomService;
}

namespace swingshot {

/// A component that receives the room service's notifications while it is enabled.
class RoomListenerComponent : public engine::Component, public engine::RoomServiceListener {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The engine's room service.
    static engine::RoomService& rooms();

private:
    bool listening_ = false;
};

}  // namespace swingshot
