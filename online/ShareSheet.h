#pragma once
#include <functional>
#include <string>

namespace swingshot {

/// How a share ended.
enum class ShareResult { Shared, Cancelled, Failed };

/// The system share sheet. On the desktop there is no sheet: the text goes on the clipboard and
/// the LinkNotice says it is there (that counts as shared), or says that copying failed.
/// Main thread only; the callback runs before Share returns.
class ShareSheet {
public:
    ShareSheet() = delete;

    using Callback = std::function<void(ShareResult result, const std::string& shareTarget)>;

    /// The platform's sheet; empty (the default) means the desktop's clipboard. Tests set it.
    static inline std::function<void(const std::string& text, const Callback& done)> platformSheet;

    /// Offers `text` to share; `done` gets the outcome and, when shared, where it went.
    static void Share(const std::string& text, const Callback& done);
};

}  // namespace swingshot
