#pragma once
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace swingshot {

/// The mute switch (stored under "isMuted": 1 muted, 0 sound on; absent means on), the
/// background music and the pickup, drop and coin sounds; a quick series of pickups rises in
/// pitch and a series of drops falls. A long-lived singleton: the newest copy becomes `Instance`
/// and every copy survives scene loads. Main thread only.
class SoundManager : public engine::Component {
public:
    /// The live manager; created on an empty object of the active scene when missing.
    static SoundManager& Instance();
    /// The live manager, or null when none exists (no creation).
    static SoundManager* Existing() { return instance_; }

    engine::AudioSource* pickupSound = nullptr;
    engine::AudioSource* dropSound = nullptr;
    engine::AudioSource* collectCoinSound = nullptr;
    engine::AudioSource* spendCoinSound = nullptr;
    engine::AudioSource* backgroundMusic = nullptr;
    /// All sound off; read from "isMuted" when created.
    bool isMuted = false;
    /// Change the pitch over a quick series of pickups or drops. Scene data.
    bool modifyPitch = false;
    float defaultPitchPickup = 1, defaultPitchDrop = 1;
    /// Length of the current series.
    int pickupCount = 0, dropCount = 0;
    /// Seconds left before the series ends.
    float pickupTimer = 0, dropTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Stores the flag and silences (or restores) every source; muting stops the music and stores
    /// 1, unmuting starts it and stores 0.
    void SetMute(bool muted);
    void ToggleMute() { SetMute(!isMuted); }
    void PlayPickupSound();
    void PlayDropSound();
    /// Restarts the coin sound from its beginning.
    void PlayCollectCoinSound();
    void PlaySpendCoinSound();

private:
    void ApplyMasterVolume() const;
    static inline SoundManager* instance_ = nullptr;
};

}  // namespace swingshot
