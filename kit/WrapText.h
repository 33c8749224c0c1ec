#pragma once
#include <cstddef>
#include <string>

namespace swingshot {

/// `text` with a line break in place of the first space after every `width` characters (labels
/// break lines only at '\n'; error messages name paths and fields and run long). Existing breaks
/// are kept.
std::string WrapText(const std::string& text, size_t width);

}  // namespace swingshot
