/*
 * Keeps which emotes the player owns and has selected, for three kinds that share one set of
 * rules. Each public method picks a Kind, a bundle of pointers to that kind's fields, and passes
 * it to Unlock or Select, or hands the list to IsUnlocked or DisplayOrder. Awake must run first,
 * because it sizes the ownership lists and loads them from the preferences. Unlock and Select
 * change memory and write the matching key together.
 */
#include "shop/EmoteManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "shop/DisplayOrder.h"

namespace swingshot {

EmoteManager* EmoteManager::Instance = nullptr;

namespace {

// Kind "idle" with index 3 gives "idle3Unlocked". Changing this form would lose the ownership
// already stored.
std::string UnlockKey(const char* kind, int index) {
    return kind + std::to_string(index) + "Unlocked";
}

}  // namespace

EmoteManager::EmoteManager(int celebrateCount_, int defeatCount_, int idleCount_)
    : celebrateCount(celebrateCount_), defeatCount(defeatCount_), idleCount(idleCount_) {
    // Awake marks element 0 of each list as owned, so an empty kind must be refused here.
    if (celebrateCount < 1 || defeatCount < 1 || idleCount < 1) {
        throw std::invalid_argument("EmoteManager: every kind needs at least one emote (got " +
                                    std::to_string(celebrateCount) + ", " + std::to_string(defeatCount) +
                                    ", " + std::to_string(idleCount) + ")");
    }
}

EmoteManager::~EmoteManager() {
    // The comparison keeps a discarded duplicate from clearing the pointer to the live singleton.
    if (Instance == this) Instance = nullptr;
}

// The pointers refer to this object's own members, so writing through the returned Kind changes
// the manager even though Kind is passed by value.
EmoteManager::Kind EmoteManager::Celebrate() {
    return {"celebrate", &celebrateUnlocked, &celebrateIndex, celebrateCount};
}
EmoteManager::Kind EmoteManager::Defeat() {
    return {"defeat", &defeatUnlocked, &defeatIndex, defeatCount};
}
EmoteManager::Kind EmoteManager::Idle() {
    return {"idle", &idleUnlocked, &idleIndex, idleCount};
}

void EmoteManager::Awake() {
    if (Instance && Instance != this) {
        // A duplicate returns before loading, so its lists stay empty and Instance is untouched.
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
    // Drawn in this order so that a seeded run gives the same choices.
    for (Kind k : {Celebrate(), Defeat(), Idle()}) {
        // Without a saved index one is drawn at random. The draw is not written back, so until a
        // selection is saved each load draws again.
        const std::string key = std::string(k.key) + "Index";
        *k.selected = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key)
                                                       : engine::Random::RangeI(0, k.count);
    }
    for (Kind k : {Celebrate(), Defeat(), Idle()}) {
        // Assigning resets the whole list before loading, so flags from an earlier state cannot
        // remain.
        k.unlocked->assign(k.count, false);
        (*k.unlocked)[0] = true;
        // Index 0 is skipped because it is owned without any key; for the others a missing key
        // reads as 0, not owned.
        for (int i = 1; i < k.count; ++i)
            (*k.unlocked)[i] = engine::PlayerPrefs::GetInt(UnlockKey(k.key, i), 0) == 1;
    }
}

void EmoteManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EmoteManager::Unlock(Kind kind, int index) {
    if (index < 0) {
        throw std::out_of_range(std::string("EmoteManager: negative ") + kind.key + " index " +
                                std::to_string(index));
    }
    // Only the upper bound is ignored quietly; a negative index has already thrown. With a count
    // of 5, index 5 returns here and no key is written.
    if (index >= kind.count) return;
    (*kind.unlocked)[index] = true;
    engine::PlayerPrefs::SetInt(UnlockKey(kind.key, index), 1);
}

bool EmoteManager::IsUnlocked(const std::vector<bool>& unlocked, int index) {
    // The bounds are tested before the element is read, so any int may be asked about; before
    // Awake the lists are empty and the answer is false.
    return index >= 0 && index < static_cast<int>(unlocked.size()) && unlocked[index];
}

void EmoteManager::Select(Kind kind, int index) {
    // This check also rejects indices out of range, so a refused selection leaves both the field
    // and its stored key as they were.
    if (!IsUnlocked(*kind.unlocked, index)) return;
    *kind.selected = std::clamp(index, 0, kind.count - 1);
    engine::PlayerPrefs::SetInt(std::string(kind.key) + "Index", *kind.selected);
}

void EmoteManager::UnlockCelebrate(int index) {
    Unlock(Celebrate(), index);
}
void EmoteManager::UnlockDefeat(int index) {
    Unlock(Defeat(), index);
}
void EmoteManager::UnlockIdle(int index) {
    Unlock(Idle(), index);
}
bool EmoteManager::IsCelebrateUnlocked(int index) const {
    return IsUnlocked(celebrateUnlocked, index);
}
bool EmoteManager::IsDefeatUnlocked(int index) const {
    return IsUnlocked(defeatUnlocked, index);
}
bool EmoteManager::IsIdleUnlocked(int index) const {
    return IsUnlocked(idleUnlocked, index);
}
void EmoteManager::SetCelebrateIndex(int index) {
    Select(Celebrate(), index);
}
void EmoteManager::SetDefeatIndex(int index) {
    Select(Defeat(), index);
}
void EmoteManager::SetIdleIndex(int index) {
    Select(Idle(), index);
}
std::map<int, int> EmoteManager::GetSortedCelebrateUnlockedIndices() const {
    return DisplayOrder(celebrateUnlocked, celebrateIndex);
}
std::map<int, int> EmoteManager::GetSortedDefeatUnlockedIndices() const {
    return DisplayOrder(defeatUnlocked, defeatIndex);
}
std::map<int, int> EmoteManager::GetSortedIdleUnlockedIndices() const {
    return DisplayOrder(idleUnlocked, idleIndex);
}

void EmoteManager::UnlockAll() {
    // Iterating over pointers fills the real lists rather than copies. No key is written, so the
    // next Awake goes back to the stored ownership.
    for (auto* list : {&celebrateUnlocked, &defeatUnlocked, &idleUnlocked})
        std::fill(list->begin(), list->end(), true);
}

}  // namespace swingshot
