/*
 * Finds the league whose trophy range holds the profile's count and latches a flag when that
 * league rises. The getters and ShowLevelUp go through Refresh, which checks the table and the
 * profile, recomputes leagueIdx and compares it with the previous reading. So even a name lookup
 * can raise the flag, which then survives later refreshes until ResetLevelUp. The table must be
 * filled before Start takes the first reading.
 */
#include "progression/LeagueManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/loop/Engine.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

void LeagueManager::Awake() {
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void LeagueManager::Start() {
    Refresh();
}

void LeagueManager::OnDestroy() {
    // A newer manager's Awake may have replaced Instance, and destroying the older one must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void LeagueManager::Validate() const {
    if (trophyAmounts.empty()) throw std::logic_error("LeagueManager: the league table has no widths");
    if (leagueNames.empty()) throw std::logic_error("LeagueManager: the league table has no names");
    for (size_t i = 0; i < trophyAmounts.size(); ++i) {
        // A width of zero or less would make a league unreachable and its progress a division by zero.
        if (trophyAmounts[i] <= 0) {
            throw std::logic_error("LeagueManager: league " + std::to_string(i + 1) + " has width " +
                                   std::to_string(trophyAmounts[i]) + "; widths must be positive");
        }
    }
    if (!PlayerProfile::Instance)
        throw std::logic_error("LeagueManager: no PlayerProfile to read trophies from");
}

void LeagueManager::Refresh() {
    Validate();
    const int64_t trophies = PlayerProfile::Instance->numTrophies();
    const int32_t last = static_cast<int32_t>(trophyAmounts.size()) - 1;
    int32_t i = 0;
    int64_t edge = trophyAmounts[0];
    // A count equal to an edge belongs to the league above. With widths 10, 20, 30 and 30
    // trophies, edge goes 10, 30, 60 and i ends at 2. Stopping at last keeps the index inside the
    // table however high the count; the 64-bit edge keeps the running sum from overflowing.
    while (trophies >= edge && i < last) {
        ++i;
        edge += trophyAmounts[static_cast<size_t>(i)];
    }
    leagueIdx = i;
    // A drop lowers lastLeagueIdx without clearing the flag, so climbing back into the same league
    // raises it again.
    if (lastLeagueIdx != -1 && lastLeagueIdx < leagueIdx) shouldLevelUp = true;
    lastLeagueIdx = leagueIdx;
}

int32_t LeagueManager::GetCurrentLeagueNumber() {
    Refresh();
    return leagueIdx + 1;
}

std::string LeagueManager::GetCurrentLeagueName() {
    Refresh();
    const int32_t lastName = static_cast<int32_t>(leagueNames.size()) - 1;
    return leagueNames[static_cast<size_t>(std::min(lastName, leagueIdx))];
}

std::string LeagueManager::GetPrevLeagueName() {
    Refresh();
    const int32_t lastName = static_cast<int32_t>(leagueNames.size()) - 1;
    return leagueNames[static_cast<size_t>(std::clamp(leagueIdx - 1, 0, lastName))];
}

int32_t LeagueManager::GetLeagueFloor() {
    Refresh();
    return SumTrophies(leagueIdx);
}

int32_t LeagueManager::GetLeagueCeil() {
    Refresh();
    return SumTrophies(leagueIdx + 1);
}

float LeagueManager::GetPercentToNext() {
    Refresh();
    const float floor = static_cast<float>(SumTrophies(leagueIdx));
    const float ceil = static_cast<float>(SumTrophies(leagueIdx + 1));
    // With widths 10, 20, 30 and 15 trophies the floor is 10 and the ceiling 30, giving 0.25.
    return (static_cast<float>(PlayerProfile::Instance->numTrophies()) - floor) / (ceil - floor);
}

int32_t LeagueManager::SumTrophies(int32_t targetIdx) const {
    // The max comes before the cast because a negative index would turn into a huge size_t and
    // select the whole table.
    const size_t count = std::min(trophyAmounts.size(), static_cast<size_t>(std::max(targetIdx, 0)));
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += trophyAmounts[i];
    if (sum > INT32_MAX)
        throw std::logic_error("LeagueManager: the league widths add up past a 32-bit integer");
    return static_cast<int32_t>(sum);
}

bool LeagueManager::ShowLevelUp() {
    Refresh();
    return shouldLevelUp;
}

void LeagueManager::ResetLevelUp() {
    shouldLevelUp = false;
}

}  // namespace swingshot
