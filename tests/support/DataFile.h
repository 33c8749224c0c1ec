#pragma once
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

/// Writes `text` to `file` (creating or replacing it), for tests of data-file loaders.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write test file " + file.string());
    out << text;
}

}  // namespace testing_support
