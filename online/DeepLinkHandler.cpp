#include "online/DeepLinkHandler.h"

#include "engine/core/Log.h"
#include "online/InviteLink.h"

namespace swingshot {

namespace {
// A flood of hand-overs must not grow without end; a real player sends one link at a time.
constexpr size_t kMaxQueuedLinks = 8;
}  // namespace

void DeepLinkHandler::Post(std::string link) {
    if (queue_.size() >= kMaxQueuedLinks) {
        engine::Log::Warning("deep link: too many links waiting; dropped one");
        return;
    }
    queue_.push_back(std::move(link));
}

bool DeepLinkHandler::ActivateNext() {
    if (queue_.empty()) return false;
    const std::string link = std::move(queue_.front());
    queue_.pop_front();
    const InviteLinkParse parsed = ParseInviteLink(link);
    if (!parsed.ok()) {
        // The link itself stays out of the log: it is outside input of any length and content.
        engine::Log::Warning("deep link refused: " + parsed.error);
        OnLinkRefused.Invoke(parsed.error);
        return true;
    }
    OnLinkActivated.Invoke(parsed.query);
    return true;
}

}  // namespace swingshot
