/*
 * Draws 12 bytes from the kernel and spells them as hex after a fixed letter, which gives 25
 * characters; a failed draw throws, so no partly filled name gets out.
 */
#include "online/PrivateRoomName.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace swingshot {

namespace {

constexpr size_t kNameBytes = 12;

void KernelRandom(unsigned char* out, size_t bytes) {
    size_t got = 0;
    while (got < bytes) {
        // The call may deliver fewer bytes than asked, so each round continues behind those
        // already received.
        const ssize_t n = ::getrandom(out + got, bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("private room name: getrandom failed: ") + std::strerror(errno));
        }
        got += static_cast<size_t>(n);
    }
}

}  // namespace

std::string PrivateRoomName::New() {
    unsigned char bytes[kNameBytes];
    KernelRandom(bytes, kNameBytes);
    static const char* kHex = "0123456789abcdef";
    std::string name = "f";
    for (unsigned char b : bytes) {
        name += kHex[b >> 4];
        name += kHex[b & 0xf];
    }
    return name;
}

}  // namespace swingshot
