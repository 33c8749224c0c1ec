#pragma once
#include "engine/core/Ref.h"
#include "engine/loop/EngineModule.h"

namespace engine {

class Engine;
class Button;

/// Hands the primary pointer to the UI at the start of every frame: a press on a button raises
/// its onPress, the release raises onRelease (and onClick when still over it). Add it after the
/// module that feeds the input.
class UiEventModule : public EngineModule {
public:
    explicit UiEventModule(Engine& engine) : engine_(engine) {}
    void OnFrameBegin() override;
    /// The button the current gesture pressed, if it still exists.
    Button* pressedButton() const { return pressed_.Get(); }

private:
    Engine& engine_;
    Ref<Button> pressed_;
};

}  // namespace engine
