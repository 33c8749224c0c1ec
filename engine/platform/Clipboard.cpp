/*
 * Moves text between callers and SDL's clipboard, giving up early when SDL's video system is not
 * running.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool Clipboard::SetText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // A string_view need not end in a zero byte, which SDL's C string needs.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::Warning(std::string("clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

}  // namespace engine
