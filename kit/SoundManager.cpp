/*
 * Keeps the mute flag and plays the shared sounds. Awake restores the flag and sets the listener's
 * gain; SetMute changes both and stores the choice. The play methods do nothing while muted. With
 * modifyPitch on, pickups and drops each count a series that shifts the pitch, and Update ends a
 * series once its timer runs out.
 */
#include "kit/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace swingshot {

SoundManager& SoundManager::Instance() {
    // Registered at once: inside a scene build the new component wakes only when the build ends.
    if (!instance_) instance_ = &engine::Engine::Current().scenes().activeScene().CreateObject("SoundManager").AddComponent<SoundManager>();
    return *instance_;
}

void SoundManager::Awake() {
    instance_ = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
    // An absent key reads as 0, so sound is on until a mute is stored.
    isMuted = engine::PlayerPrefs::GetInt("isMuted", 0) == 1;
    ApplyMasterVolume();
}

void SoundManager::Start() {
    // The pitch set on each source is the base its series starts from and returns to.
    if (pickupSound) defaultPitchPickup = pickupSound->pitch;
    if (dropSound) defaultPitchDrop = dropSound->pitch;
}

void SoundManager::OnDestroy() {
    // An older copy destroyed after a newer one took over must not clear the newer one's pointer.
    if (instance_ == this) instance_ = nullptr;
}

void SoundManager::ApplyMasterVolume() const {
    // The listener's gain silences every source at once, the golfers' and the ball's included.
    engine::AudioListener::volume = isMuted ? 0.0f : 1.0f;
}

void SoundManager::SetMute(bool muted) {
    isMuted = muted;
    ApplyMasterVolume();
    if (muted) {
        if (backgroundMusic && backgroundMusic->isPlaying()) backgroundMusic->Stop();
        engine::PlayerPrefs::SetInt("isMuted", 1);
    } else {
        if (backgroundMusic && !backgroundMusic->isPlaying()) backgroundMusic->Play();
        engine::PlayerPrefs::SetInt("isMuted", 0);
    }
}

void SoundManager::PlayPickupSound() {
    if (isMuted) return;
    if (pickupSound && !pickupSound->isPlaying()) {
        if (modifyPitch) {
            // The count is used before it grows, so from a base of 1 the pitches run 1, 1.02,
            // 1.04. Each counted play restarts the 0.25 s window.
            pickupSound->pitch = defaultPitchPickup + 0.02f * static_cast<float>(pickupCount);
            ++pickupCount;
            pickupTimer = 0.25f;
        }
        pickupSound->Play();
    }
    // A pickup ends the drop series, even when its own sound was still playing and did not
    // restart.
    dropCount = 0;
}

void SoundManager::PlayDropSound() {
    if (isMuted) return;
    if (dropSound && !dropSound->isPlaying()) {
        if (modifyPitch) {
            dropSound->pitch = defaultPitchDrop - 0.02f * static_cast<float>(dropCount);
            ++dropCount;
            dropTimer = 0.25f;
        }
        dropSound->Play();
    }
    pickupCount = 0;
}

void SoundManager::PlayCollectCoinSound() {
    if (isMuted || !collectCoinSound) return;
    // Stopped first so that quick coins each sound from the start; the spend sound instead lets a
    // running one finish.
    if (collectCoinSound->isPlaying()) collectCoinSound->Stop();
    collectCoinSound->Play();
}

void SoundManager::PlaySpendCoinSound() {
    if (!isMuted && spendCoinSound && !spendCoinSound->isPlaying()) spendCoinSound->Play();
}

void SoundManager::Update() {
    if (!modifyPitch) return;
    const float dt = engine::Time::deltaTime();
    if (pickupCount > 0) {
        pickupTimer -= dt;
        if (pickupTimer <= 0) pickupCount = 0;
    }
    if (dropCount > 0) {
        dropTimer -= dt;
        if (dropTimer <= 0) dropCount = 0;
    }
}

}  // namespace swingshot
