/*
 * Keeps one text per topic, in the order the topics were added. Post and Clear raise changed only
 * after the list has been altered, so a handler that reads it sees the new state.
 */
#include "engine/core/Notices.h"

#include <algorithm>

namespace engine {

void Notices::Post(std::string_view topic, std::string_view text) {
    auto it = std::find_if(notices_.begin(), notices_.end(), [&](const Notice& n) { return n.topic == topic; });
    if (it != notices_.end()) {
        if (it->text == text) return;
        // Replaced in place, so the topic keeps its position in Joined.
        it->text = std::string(text);
    } else {
        notices_.push_back({std::string(topic), std::string(text)});
    }
    changed.Invoke();
}

void Notices::Clear(std::string_view topic) {
    const auto removed = std::erase_if(notices_, [&](const Notice& n) { return n.topic == topic; });
    if (removed > 0) changed.Invoke();
}

std::string Notices::Text(std::string_view topic) const {
    for (const Notice& n : notices_) {
        if (n.topic == topic) return n.text;
    }
    return {};
}

std::string Notices::Joined() const {
    std::string out;
    for (const Notice& n : notices_) {
        if (!out.empty()) out += "\n";
        out += n.text;
    }
    return out;
}

}  // namespace engine
