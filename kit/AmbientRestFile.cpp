/*
 * Reads two numbers from the "ambientRest" object of a JSON file and checks each for presence,
 * type and range. The first fault ends the load with an exception, so a caller never gets
 * half-filled settings.
 */
#include "kit/AmbientRestFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace swingshot {

namespace {

double RestNumber(const std::filesystem::path& file, const nlohmann::json& group, const char* field, double low,
                  double high) {
    // Throws on every call, so each check below can rely on the ones before it.
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error(file.string() + ": ambientRest." + field + " " + why);
    };
    if (!group.contains(field)) fail("is missing");
    const nlohmann::json& j = group.at(field);
    if (!j.is_number()) fail("must be a number");
    const double v = j.get<double>();
    // Both limits are themselves allowed.
    if (v < low || v > high) fail("must be from " + std::to_string(low) + " to " + std::to_string(high));
    return v;
}

}  // namespace

engine::AmbientRestSettings LoadAmbientRestSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // With exceptions off, a syntax error gives a discarded value, which the next check reports
    // together with a wrong shape.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("ambientRest") || !root["ambientRest"].is_object()) {
        throw std::runtime_error(file.string() + ": needs an object \"ambientRest\"");
    }
    const nlohmann::json& group = root["ambientRest"];
    engine::AmbientRestSettings s;
    // 0 never rests; an hour is surely a typo.
    s.restAfterSeconds = RestNumber(file, group, "restAfterSeconds", 0, 3600);
    s.restingFramesPerSecond = RestNumber(file, group, "restingFramesPerSecond", 1, 60);
    return s;
}

}  // namespace swingshot
