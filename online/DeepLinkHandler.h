#pragma once
#include <deque>
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace swingshot {

/// The desktop's deep-link handler: invite links given on the command line, or handed over by a
/// second copy of the game started with one, wait here and are activated one at a time. A link is
/// read strictly (ParseInviteLink); a good one reaches OnLinkActivated as its query parameters, a
/// bad one only OnLinkRefused. Process-wide; main thread only.
class DeepLinkHandler {
public:
    DeepLinkHandler() = delete;

    /// A link was accepted: its query parameters ("roomid", and "region" when given).
    static inline engine::Event<const std::map<std::string, std::string>&> OnLinkActivated;
    /// A link was refused: a short sentence saying why.
    static inline engine::Event<const std::string&> OnLinkRefused;

    /// Queues a link from outside the game.
    static void Post(std::string link);
    /// Reads the oldest queued link and raises one of the two events; false when none waited.
    static bool ActivateNext();
    static size_t pending() { return queue_.size(); }
    /// Drops queued links (a test starts from none).
    static void Clear() { queue_.clear(); }

private:
    static inline std::deque<std::string> queue_;
};

}  // namespace swingshot
