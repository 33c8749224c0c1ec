#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Reads and parses a JSON data file. Throws std::runtime_error naming `what` and the file
/// ("<what> <file>: cannot open the file", "...: not a regular file" or "...: not valid JSON: ...").
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string_view what);

/// `value` as a finite number within [min, max]. Throws std::runtime_error
/// "<where>: <field>: must be a number from <min> to <max>, not <value>" otherwise, so content
/// that would only fail far away (as infinity in the physics, say) is refused where it is read.
double JsonNumber(const nlohmann::json& value, double min, double max, std::string_view where, std::string_view field);
/// The same for whole numbers (read wide, so 2147483648 is refused rather than wrapped).
long long JsonWholeNumber(const nlohmann::json& value, long long min, long long max, std::string_view where,
                          std::string_view field);

/// The game's data folder: $SWINGSHOT_ASSETS when set (tools that try altered content use it),
/// else `builtIn`.
std::filesystem::path AssetsFolder(const std::filesystem::path& builtIn);

}  // namespace engine
