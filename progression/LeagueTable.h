#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace swingshot {

class LeagueManager;

/// The league names and widths of a LeagueManager, as kept in a data file such as
/// assets/leagues.json: {"leagueNames": [...], "trophyAmounts": [...]}.
struct LeagueTable {
    /// Display names in league order; at least one, none empty.
    std::vector<std::string> leagueNames;
    /// Widths in trophies in league order; at least one, all positive.
    std::vector<int32_t> trophyAmounts;

    /// Reads and checks a table; throws std::runtime_error naming the file and the fault.
    static LeagueTable LoadFile(const std::filesystem::path& file);
    /// Copies the table into a manager's scene fields.
    void ApplyTo(LeagueManager& manager) const;
};

}  // namespace swingshot
