#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Reads and parses a JSON data file. Throws std::runtime_error naming `what` and the file
/// ("<what> <file>: cannot open the file" or "...: not valid JSON: ...").
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string_view what);

}  // namespace engine
