#include "engine/core/JsonFile.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string_view what) {
    const std::string where = std::string(what) + " " + file.string();
    std::ifstream in(file);
    if (!in) throw std::runtime_error(where + ": cannot open the file");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(where + ": not valid JSON: " + e.what());
    }
}

}  // namespace engine
