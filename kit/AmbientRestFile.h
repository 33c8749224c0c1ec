#pragma once
#include <filesystem>

#include "engine/loop/AmbientRest.h"

namespace swingshot {

/// Reads when a screen left alone rests from a file like assets/screen.json
/// ({"ambientRest": {"restAfterSeconds": 5, "restingFramesPerSecond": 10}}). Throws
/// std::runtime_error naming the file and field when it cannot be read or a value is out of range.
engine::AmbientRestSettings LoadAmbientRestSettings(const std::filesystem::path& file);

}  // namespace swingshot
