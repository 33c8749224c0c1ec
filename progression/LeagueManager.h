#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace swingshot {

/// Turns the profile's trophy count into a league and notices climbs for the main menu's
/// level-up popup. League k (0-based) spans SumTrophies(k) up to, not including,
/// SumTrophies(k + 1); the last league has no upper end. A long-lived singleton kept across
/// scene loads; nothing of it is persisted (the trophy count lives in PlayerProfile).
/// Main thread only.
///
/// Every query refreshes first and needs PlayerProfile::Instance, at least one league name and
/// at least one width, every width positive; anything else throws std::logic_error.
class LeagueManager : public engine::Component {
public:
    /// The live manager; set in Awake, cleared when that manager is destroyed.
    static inline LeagueManager* Instance = nullptr;

    /// Display name of each league in league order (scene data). With fewer names than widths
    /// the last name stands for the remaining leagues.
    std::vector<std::string> leagueNames;
    /// Width of each league in trophies, in league order (scene data).
    std::vector<int32_t> trophyAmounts;
    /// Current league, 0-based, as of the last refresh.
    int32_t leagueIdx = 0;
    /// A climb was noticed and not yet shown; only ResetLevelUp clears it.
    bool shouldLevelUp = false;
    /// League found by the previous refresh; −1 before the first.
    int32_t lastLeagueIdx = -1;

    /// Becomes Instance and keeps its object across scene loads.
    void Awake() override;
    /// Records the starting league (the first refresh never counts as a climb).
    void Start() override;
    /// Clears Instance when this is the live manager.
    void OnDestroy() override;

    /// Recomputes leagueIdx from the profile's trophies and raises shouldLevelUp on a climb.
    void Refresh();
    /// leagueIdx + 1 after a refresh.
    int32_t GetCurrentLeagueNumber();
    /// Name of the current league.
    std::string GetCurrentLeagueName();
    /// Name of the league below the current one (the first league's own name in the first league).
    std::string GetPrevLeagueName();
    /// First trophy count of the current league.
    int32_t GetLeagueFloor();
    /// First trophy count above the current league (for the last league: its floor + its width).
    int32_t GetLeagueCeil();
    /// (trophies − floor) ÷ (ceil − floor): below 0 for a negative count, above 1 past the last
    /// league's ceiling.
    float GetPercentToNext();
    /// Sum of the first min(count of widths, targetIdx) widths; 0 for targetIdx ≤ 0.
    int32_t SumTrophies(int32_t targetIdx) const;
    /// Whether a climb is waiting to be shown (after a refresh).
    bool ShowLevelUp();
    /// Marks the pending climb as shown.
    void ResetLevelUp();

private:
    void Validate() const;
};

}  // namespace swingshot
