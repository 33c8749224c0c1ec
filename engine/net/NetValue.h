#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One value that travels through the room service: a player property, a remote-call argument or
/// a streamed object value.
using NetValue = std::variant<bool, int32_t, float, std::string, Vec3, Color>;

/// An ordered property table; keys are unique and keep the order they were first set in.
using NetTable = std::vector<std::pair<std::string, NetValue>>;

/// The value under `key`, or nullptr.
const NetValue* FindEntry(const NetTable& table, std::string_view key);
/// Sets `key`: replaces in place when present, appends otherwise.
void SetEntry(NetTable& table, std::string_view key, NetValue value);
/// Typed reads that return `fallback` when the key is missing or holds another type.
int32_t GetInt(const NetTable& table, std::string_view key, int32_t fallback);
float GetFloat(const NetTable& table, std::string_view key, float fallback);
bool GetBool(const NetTable& table, std::string_view key, bool fallback);
std::string GetString(const NetTable& table, std::string_view key, std::string_view fallback);

}  // namespace engine
