/*
 * Loads league names and widths from a JSON file and hands them to a LeagueManager. LoadFile fills
 * a local table and throws at the first fault, so a bad file never yields a partial table. Its
 * limits cover the table checks in LeagueManager's Validate and SumTrophies, so a bad width
 * surfaces at loading instead of at a query.
 */
#include "progression/LeagueTable.h"
#include "engine/core/JsonFile.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "progression/LeagueManager.h"

namespace swingshot {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("league table " + file.string() + ": " + why);
}

// The result refers into doc, so doc must outlive it.
const nlohmann::json& NonEmptyArray(const nlohmann::json& doc, const char* key,
                                    const std::filesystem::path& file) {
    if (!doc.contains(key)) Fail(file, std::string("missing \"") + key + "\"");
    const nlohmann::json& value = doc.at(key);
    if (!value.is_array() || value.empty())
        Fail(file, std::string("\"") + key + "\" must be a non-empty array");
    return value;
}

}  // namespace

LeagueTable LeagueTable::LoadFile(const std::filesystem::path& file) {
    const nlohmann::json doc = engine::ReadJsonFile(file, "league table");
    if (!doc.is_object()) Fail(file, "the top level must be an object");
    // Refusing unknown keys makes a misspelt key show up under its own name.
    for (const auto& item : doc.items()) {
        if (item.key() != "leagueNames" && item.key() != "trophyAmounts")
            Fail(file, "unknown key \"" + item.key() + "\"");
    }

    LeagueTable table;
    for (const nlohmann::json& name : NonEmptyArray(doc, "leagueNames", file)) {
        if (!name.is_string() || name.get<std::string>().empty())
            Fail(file, "every league name must be a non-empty string");
        table.leagueNames.push_back(name.get<std::string>());
    }
    int64_t total = 0;
    for (const nlohmann::json& width : NonEmptyArray(doc, "trophyAmounts", file)) {
        // The type test must come first: get<int64_t> would throw the library's own error on a
        // string and cut 10.5 down to 10.
        if (!width.is_number_integer() || width.get<int64_t>() <= 0 ||
            width.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            Fail(file, "trophyAmounts: every league width must be a positive 32-bit integer, got " + width.dump());
        }
        total += width.get<int64_t>();
        // Widths that fit singly can still be too much together: 2000000000 + 200000000 exceeds
        // 2147483647.
        if (total > std::numeric_limits<int32_t>::max())
            Fail(file, "the league widths add up past a 32-bit integer");
        table.trophyAmounts.push_back(static_cast<int32_t>(width.get<int64_t>()));
    }
    return table;
}

void LeagueTable::ApplyTo(LeagueManager& manager) const {
    // Only the table changes here; leagueIdx keeps its old value until the manager's next refresh.
    manager.leagueNames = leagueNames;
    manager.trophyAmounts = trophyAmounts;
}

}  // namespace swingshot
