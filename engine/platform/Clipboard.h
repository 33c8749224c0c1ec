#pragma once
#include <string>
#include <string_view>

namespace engine {

/// The system clipboard (text only). It needs the window's video system: without a window (a
/// headless run) nothing is copied and SetText says so.
struct Clipboard {
    /// Puts `text` on the clipboard; false when there is no clipboard or the system refused.
    static bool SetText(std::string_view text);
    /// The clipboard's text; empty when there is none.
    static std::string GetText();
};

}  // namespace engine
