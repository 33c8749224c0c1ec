#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// Messages about the app's own health that the player must see (progress that cannot be saved,
/// a scene that failed to load), by topic. The engine posts them; the game decides how to show
/// them. Posting a topic again replaces its text; clearing it ends the message. Main thread only.
class Notices {
public:
    struct Notice {
        std::string topic;
        std::string text;
    };

    /// Shows `text` under `topic`; raises `changed` when the text is new.
    void Post(std::string_view topic, std::string_view text);
    /// Ends the message of `topic`; raises `changed` when there was one.
    void Clear(std::string_view topic);
    /// The text of `topic`, empty when it has none.
    std::string Text(std::string_view topic) const;
    /// Every current message, oldest topic first.
    const std::vector<Notice>& current() const { return notices_; }
    /// All current texts, one a line.
    std::string Joined() const;

    Event<> changed;

private:
    std::vector<Notice> notices_;
};

}  // namespace engine
