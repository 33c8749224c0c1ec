#pragma once
#include <functional>

#include "engine/platform/HapticImpact.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// Short vibrations of three strengths, switched by the "haptic" preference (1 on, 0 off;
/// absent means on). A long-lived singleton: the first copy becomes `Instance` and survives scene
/// loads, a later copy removes itself. Main thread only.
class HapticManager : public engine::Component {
public:
    /// The live manager; null before the first one wakes and after it is destroyed.
    static inline HapticManager* Instance = nullptr;
    /// Plays one impact; the platform's haptics by default. Tests replace it to watch the calls.
    static inline std::function<void(engine::HapticImpact)> facility = [](engine::HapticImpact i) {
        engine::Haptics::Play(i);
    };

    /// Vibrations are played. Read from "haptic" before the first frame.
    bool hapticEnabled = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Countdown ticks, eliminations, ball contacts, switches.
    void HapticLight() { Play(engine::HapticImpact::Light); }
    /// Ball hit, meter shown, Play and Continue.
    void HapticMedium() { Play(engine::HapticImpact::Medium); }
    /// Match won or lost.
    void HapticHeavy() { Play(engine::HapticImpact::Heavy); }
    /// Switches vibrations on and stores "haptic" = 1.
    void EnableHaptic();
    /// Switches vibrations off and stores "haptic" = 0.
    void DisableHaptic();

    /// Light, medium or heavy pulse through `Instance`; nothing when there is none.
    static void Light();
    static void Medium();
    static void Heavy();

private:
    void Play(engine::HapticImpact impact);
};

}  // namespace swingshot
