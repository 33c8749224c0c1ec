/*
 * Reads a colour table from JSON and copies it into a Colors component. LoadFile checks the
 * document's shape and keys before it parses a single colour, and hands each entry to ParseColor
 * with a label for the error text. The table is returned only once complete, so ApplyTo never
 * works from a half-read file.
 */
#include "kit/ColorTable.h"
#include "engine/core/JsonFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "kit/Colors.h"

namespace swingshot {

namespace {

// Being noreturn lets ParseColor end in its catch block without a return value.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("colour table " + file.string() + ": " + why);
}

engine::Color ParseColor(const nlohmann::json& value, const std::filesystem::path& file,
                         const std::string& where) {
    if (!value.is_string()) Fail(file, where + " must be a \"#rrggbb\" string, got " + value.dump());
    const std::string text = value.get<std::string>();
    // FromHex knows nothing of the file, so its invalid_argument is replaced by an error that
    // names the entry and quotes the text.
    try {
        return engine::Color::FromHex(text.c_str());
    } catch (const std::invalid_argument&) {
        Fail(file, where + " must be \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
    }
}

}  // namespace

ColorTable ColorTable::LoadFile(const std::filesystem::path& file) {
    const nlohmann::json doc = engine::ReadJsonFile(file, "colour table");
    if (!doc.is_object()) Fail(file, "the top level must be an object");
    // Unknown keys are refused before missing ones, so a misspelt "playerColor" is reported under
    // its own name.
    for (const auto& item : doc.items()) {
        if (item.key() != "playerColors" && item.key() != "doubleColor")
            Fail(file, "unknown key \"" + item.key() + "\"");
    }
    if (!doc.contains("playerColors")) Fail(file, "missing \"playerColors\"");
    if (!doc.contains("doubleColor")) Fail(file, "missing \"doubleColor\"");
    const nlohmann::json& colors = doc.at("playerColors");
    if (!colors.is_array() || colors.empty()) Fail(file, "\"playerColors\" must be a non-empty array");

    ColorTable table;
    for (size_t i = 0; i < colors.size(); ++i) {
        table.playerColors.push_back(ParseColor(colors[i], file, "player colour " + std::to_string(i)));
    }
    table.doubleColor = ParseColor(doc.at("doubleColor"), file, "\"doubleColor\"");
    return table;
}

void ColorTable::ApplyTo(Colors& colors) const {
    // Replaces the whole list; earlier colours are not merged in.
    colors.playerColors = playerColors;
    colors.doubleColor = doubleColor;
}

}  // namespace swingshot
