#pragma once
#include <filesystem>

namespace swingshot {

/// Where the game's data files live (the source tree's assets/ folder for this build).
std::filesystem::path AssetsDir();

}  // namespace swingshot
