/*
 * Reads a chest's settings from JSON and copies them into the scene objects. LoadFile checks keys,
 * types and ranges, and either returns a filled ChestContent or throws an error naming the file.
 * ApplyTo has to run before Chest::Start, which takes the number of openings from
 * startingOpenCount.
 */
#include "progression/ChestContent.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/JsonFile.h"
#include "progression/Chest.h"
#include "progression/ChestDropper.h"

namespace swingshot {

namespace {
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("chest content " + file.string() + ": " + why);
}

float Chance(const nlohmann::json& doc, const char* key, const std::filesystem::path& file) {
    if (!doc.contains(key)) Fail(file, std::string("missing \"") + key + "\"");
    const nlohmann::json& v = doc.at(key);
    // The type test comes first because get<double>() on a string would throw the JSON library's
    // own error, without the file or key.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 1e6) {
        Fail(file, std::string("\"") + key + "\" must be a number from 0 to 1e6, got " + v.dump());
    }
    return v.get<float>();
}
}  // namespace

ChestContent ChestContent::LoadFile(const std::filesystem::path& file) {
    const nlohmann::json doc = engine::ReadJsonFile(file, "chest content");
    if (!doc.is_object()) Fail(file, "the top level must be an object");
    for (const auto& item : doc.items()) {
        const std::string& k = item.key();
        // A misspelt key is reported by its own name here, before the checks for missing keys.
        if (k != "startingOpenCount" && k != "coinChance" && k != "cardChance" && k != "skinChance") {
            Fail(file, "unknown key \"" + k + "\"");
        }
    }
    ChestContent c;
    if (!doc.contains("startingOpenCount")) Fail(file, "missing \"startingOpenCount\"");
    const nlohmann::json& count = doc.at("startingOpenCount");
    // More than a screenful of items would land off the screen.
    if (!count.is_number_integer() || count.get<int64_t>() < 1 || count.get<int64_t>() > 9) {
        Fail(file, "\"startingOpenCount\" must be an integer from 1 to 9, got " + count.dump());
    }
    c.startingOpenCount = static_cast<int32_t>(count.get<int64_t>());
    c.coinChance = Chance(doc, "coinChance", file);
    c.cardChance = Chance(doc, "cardChance", file);
    c.skinChance = Chance(doc, "skinChance", file);
    // A skinChance alone is not enough, since a skin roll yields no item and Chest::DropItem would
    // run out of tries.
    if (c.coinChance + c.cardChance <= 0) Fail(file, "coinChance and cardChance are both 0: a chest would give nothing");
    return c;
}

void ChestContent::ApplyTo(Chest& chest, ChestDropper& dropper) const {
    chest.startingOpenCount = startingOpenCount;
    dropper.coinChance = coinChance;
    dropper.cardChance = cardChance;
    dropper.skinChance = skinChance;
}

}  // namespace swingshot
