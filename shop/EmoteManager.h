#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace swingshot {

/// The local player's emotes of three kinds (celebrate, defeat, idle): ownership and selection,
/// persisted on the preferences store ("celebrateIndex", "celebrate<i>Unlocked", ...). Emote 0
/// of each kind is always owned. A long-lived singleton like SkinManager. Main thread only.
class EmoteManager : public engine::Component {
public:
    /// The singleton, null until one wakes.
    static EmoteManager* Instance;

    /// Owned flag per emote index of each kind.
    std::vector<bool> celebrateUnlocked, defeatUnlocked, idleUnlocked;
    /// The selected emote of each kind.
    int celebrateIndex = 0, defeatIndex = 0, idleIndex = 0;
    /// Number of emotes of each kind. Scene data: given at construction.
    int celebrateCount, defeatCount, idleCount;

    /// Throws std::invalid_argument when a count is below 1.
    EmoteManager(int celebrateCount, int defeatCount, int idleCount);
    /// Clears Instance when it is the singleton.
    ~EmoteManager() override;

    /// Becomes Instance (or removes itself as a duplicate) and loads selections and ownership.
    void Awake() override;
    /// Clears Instance when it is the singleton.
    void OnDestroy() override;

    /// Owns an emote and writes its key; an index past the count does nothing, a negative index
    /// throws std::out_of_range.
    void UnlockCelebrate(int index);
    void UnlockDefeat(int index);
    void UnlockIdle(int index);
    /// False for an index outside the count.
    bool IsCelebrateUnlocked(int index) const;
    bool IsDefeatUnlocked(int index) const;
    bool IsIdleUnlocked(int index) const;
    /// Selects an owned emote and writes its key; one not owned changes nothing.
    void SetCelebrateIndex(int index);
    void SetDefeatIndex(int index);
    void SetIdleIndex(int index);
    /// Display order, as SkinManager::GetSortedUnlockedIndices.
    std::map<int, int> GetSortedCelebrateUnlockedIndices() const;
    std::map<int, int> GetSortedDefeatUnlockedIndices() const;
    std::map<int, int> GetSortedIdleUnlockedIndices() const;
    /// Every emote of every kind owned, in memory only.
    void UnlockAll();

private:
    struct Kind {
        const char* key;
        std::vector<bool>* unlocked;
        int* selected;
        int count;
    };
    Kind Celebrate();
    Kind Defeat();
    Kind Idle();
    void Unlock(Kind kind, int index);
    static bool IsUnlocked(const std::vector<bool>& unlocked, int index);
    void Select(Kind kind, int index);
};

}  // namespace swingshot
