/*
 * Copies the text in one pass, breaking only at spaces: width 3 turns "ab cd ef" into "ab cd" and
 * "ef", so lines may exceed the width.
 */
#include "kit/WrapText.h"

namespace swingshot {

std::string WrapText(const std::string& text, size_t width) {
    std::string out;
    size_t column = 0;
    for (const char c : text) {
        if (c == '\n') {
            column = 0;
        } else if (c == ' ' && column >= width) {
            out += '\n';
            column = 0;
            continue;
        } else {
            ++column;
        }
        out += c;
    }
    return out;
}

}  // namespace swingshot
