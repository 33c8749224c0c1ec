#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace protocol {

/// A 3D vector on the wire (metres or degrees, as the sender means it).
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

/// An RGBA colour on the wire, channels in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// One typed value: a property, a remote-call argument or a streamed value.
using Value = std::variant<bool, int32_t, float, std::string, Vec3, Color>;

/// An ordered key-value table (a player's properties); keys are unique, order is kept.
using Table = std::vector<std::pair<std::string, Value>>;

/// Sets `key` in `table`: replaces the value in place when the key exists, appends otherwise.
inline void SetEntry(Table& table, const std::string& key, const Value& value) {
    for (auto& [k, v] : table) {
        if (k == key) {
            v = value;
            return;
        }
    }
    table.emplace_back(key, value);
}

}  // namespace protocol
