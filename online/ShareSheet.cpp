/*
 * Passes the text to the platform's sheet when one is set, and otherwise copies it, shows the
 * player how that went and reports it to the callback.
 */
#include "online/ShareSheet.h"

#include "engine/platform/Clipboard.h"
#include "online/LinkNotice.h"

namespace swingshot {

namespace {

void ShowNotice(const std::string& text) {
    if (LinkNotice::Instance) LinkNotice::Instance->Show(text);
}

// Either outcome calls `done` once, after the notice has been requested.
void CopyToClipboard(const std::string& text, const ShareSheet::Callback& done) {
    if (!engine::Clipboard::SetText(text)) {
        ShowNotice("Could not copy the invite link");
        done(ShareResult::Failed, "");
        return;
    }
    ShowNotice("Invite link copied:\npaste it to your friend");
    done(ShareResult::Shared, "clipboard");
}

}  // namespace

void ShareSheet::Share(const std::string& text, const Callback& done) {
    if (platformSheet) platformSheet(text, done);
    else CopyToClipboard(text, done);
}

}  // namespace swingshot
