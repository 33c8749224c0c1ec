/*
 * Turns data files and the values in them into checked input, and reports bad content as
 * std::runtime_error with the place in the message. ReadJsonFile gives the parsed document;
 * JsonNumber and JsonWholeNumber vet single values from such a document.
 */
#include "engine/core/JsonFile.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string_view what) {
    const std::string where = std::string(what) + " " + file.string();
    std::error_code ec;
    // With ec the checks report failure by value instead of throwing. A missing file passes here
    // and is reported by the open below.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        throw std::runtime_error(where + ": not a regular file");
    }
    std::ifstream in(file);
    if (!in) throw std::runtime_error(where + ": cannot open the file");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(where + ": not valid JSON: " + e.what());
    }
}

namespace {
std::string Text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

double JsonNumber(const nlohmann::json& value, double min, double max, std::string_view where, std::string_view field) {
    // NaN stands for a value of another type, so the isfinite check refuses it along with real
    // infinities.
    const double v = value.is_number() ? value.get<double>() : NAN;
    if (!std::isfinite(v) || v < min || v > max) {
        throw std::runtime_error(std::string(where) + ": " + std::string(field) + ": must be a number from " + Text(min) +
                                 " to " + Text(max) + ", not " + value.dump());
    }
    return v;
}

long long JsonWholeNumber(const nlohmann::json& value, long long min, long long max, std::string_view where,
                          std::string_view field) {
    const bool whole = value.is_number_integer();
    // Checked before the conversion to long long, where 18446744073709551615 would turn into -1
    // and could pass as in range.
    const bool tooBig = value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(max);
    const long long v = whole && !tooBig ? value.get<long long>() : 0;
    if (!whole || tooBig || v < min || v > max) {
        throw std::runtime_error(std::string(where) + ": " + std::string(field) + ": must be a whole number from " +
                                 std::to_string(min) + " to " + std::to_string(max) + ", not " + value.dump());
    }
    return v;
}

std::filesystem::path AssetsFolder(const std::filesystem::path& builtIn) {
    const char* override = std::getenv("SWINGSHOT_ASSETS");
    // A variable that is set but empty counts as unset.
    return override && *override ? std::filesystem::path(override) : builtIn;
}

}  // namespace engine
