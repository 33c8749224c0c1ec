// Any byte string fed to either decoder must give a message or an error, never a crash or UB;
// a decoded message must survive encode + decode unchanged in type and text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/Codec.h"

namespace {
template <typename Variant>
void Check(const protocol::Decoded<Variant>& d, protocol::Decoded<Variant> (*decode)(std::string_view)) {
    if (!d.ok()) {
        if (d.error.empty()) std::abort();
        return;
    }
    const std::string once = protocol::Encode(*d.message);
    const auto again = decode(once);
    if (!again.ok()) std::abort();
    if (protocol::Encode(*again.message) != once) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(protocol::DecodeClientMessage(text), protocol::DecodeClientMessage);
    Check(protocol::DecodeServerMessage(text), protocol::DecodeServerMessage);
    return 0;
}
