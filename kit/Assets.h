#pragma once
#include <filesystem>

namespace swingshot {

/// Where the game's data files live: $SWINGSHOT_ASSETS when set (tools that try altered content),
/// else the source tree's assets/ folder for this build.
std::filesystem::path AssetsDir();

}  // namespace swingshot
