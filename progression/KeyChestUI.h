#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace swingshot {

namespace ui {
struct Place;
}

/// The main menu's key widget: one slot per key, lit for the keys held; with every key held it
/// turns into a pulsing open button that spends the keys and fades to the chest. Needs
/// KeyManager::Instance when it starts.
class KeyChestUI : public engine::Component {
public:
    /// One image per key slot, in slot order. Scene data.
    std::vector<engine::Image*> keys;
    /// The object showing the key slots. Scene data.
    engine::GameObject* keyOverlay = nullptr;
    /// The object that offers to open a chest. Scene data.
    engine::GameObject* openOverlay = nullptr;

    /// The widget at `place` in `parent`: three key slots and the open button over them.
    static KeyChestUI& Build(engine::Transform& parent, const ui::Place& place);

    void Start() override;
    /// Shows the keys held, or the open button pulsing when there are enough for a chest.
    void Setup();
    /// Grows the open button to 1.08 and back, 0.8 s each way, without end.
    void Pulse();
    /// The fade to the chest, then every key spent.
    void Open();

    /// The running pulse, if any.
    const engine::SequenceHandle& pulseSeq() const { return pulseSeq_; }

private:
    engine::SequenceHandle pulseSeq_;
};

}  // namespace swingshot
