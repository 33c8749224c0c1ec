#pragma once
#include <string>

namespace rooms {

/// `bytes` bytes from the kernel's CSPRNG as lowercase hex; throws std::runtime_error when it fails.
std::string SecureRandomHex(size_t bytes);

}  // namespace rooms
