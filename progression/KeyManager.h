#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// The keys won in matches, stored under "numKeys": between 0 and maxKeys, and a chest needs all
/// of them. A long-lived singleton kept across scene loads; it reads the store in Awake (and again
/// if the store could only be read later) and writes every change at once, as a change of the
/// stored value, so a second copy on the same store loses nothing. Main thread only.
class KeyManager : public engine::Component {
public:
    /// The live manager; set in Awake, cleared when that manager is destroyed.
    static inline KeyManager* Instance = nullptr;
    static constexpr const char* prefKey = "numKeys";

    /// Keys held, 0 to maxKeys.
    int32_t numKeys() const { return numKeys_; }
    /// The key cap; opening a chest needs this many.
    int32_t maxKeys() const { return maxKeys_; }

    /// Becomes Instance, loads the keys and keeps its object across scene loads.
    void Awake() override;
    /// Clears Instance when this is the live manager.
    void OnDestroy() override;

    /// numKeys + amt, kept within 0 and maxKeys (a win with all keys held is not counted).
    void AddKeys(int32_t amt);
    /// AddKeys(1).
    void AddKey();
    /// Whether all maxKeys keys are held.
    bool CanOpenChest() const;
    /// Spends every key.
    void Reset();
    /// Reads the keys from the store again (after a change that wrote "numKeys" with others).
    void Load();

private:
    engine::SubscriptionId reloadSubscription_ = 0;
    int32_t numKeys_ = 0;
    int32_t maxKeys_ = 3;
};

}  // namespace swingshot
