/*
 * Looks up and updates a property table by linear search, with typed reads built on the same
 * lookup. Keys stay unique as long as entries are added through SetEntry.
 */
#include "engine/net/NetValue.h"

namespace engine {

// The pointer leads into the table's own storage, so an append that reallocates the vector
// invalidates it.
const NetValue* FindEntry(const NetTable& table, std::string_view key) {
    for (const auto& [k, v] : table) {
        if (k == key) return &v;
    }
    return nullptr;
}

void SetEntry(NetTable& table, std::string_view key, NetValue value) {
    for (auto& [k, v] : table) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    table.emplace_back(std::string(key), std::move(value));
}

namespace {
template <typename T>
T Get(const NetTable& table, std::string_view key, T fallback) {
    const NetValue* v = FindEntry(table, key);
    if (!v) return fallback;
    // The held type must match exactly, with no numeric conversion: GetFloat on an entry holding
    // int32_t 3 returns the fallback.
    if (const T* t = std::get_if<T>(v)) return *t;
    return fallback;
}
}  // namespace

int32_t GetInt(const NetTable& t, std::string_view key, int32_t fallback) { return Get<int32_t>(t, key, fallback); }
float GetFloat(const NetTable& t, std::string_view key, float fallback) { return Get<float>(t, key, fallback); }
bool GetBool(const NetTable& t, std::string_view key, bool fallback) { return Get<bool>(t, key, fallback); }
std::string GetString(const NetTable& t, std::string_view key, std::string_view fallback) {
    return Get<std::string>(t, key, std::string(fallback));
}

}  // namespace engine
