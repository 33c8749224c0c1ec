#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "protocol/Messages.h"

namespace protocol {

/// Outcome of decoding one message: the message, or a clear error saying what was wrong.
template <typename T>
struct Decoded {
    std::optional<T> message;
    std::string error;
    bool ok() const { return message.has_value(); }
};

/// Encodes a message as one JSON text (a WebSocket text message).
std::string Encode(const ClientMessage& message);
std::string Encode(const ServerMessage& message);

/// Bytes of a value and of a table as they appear inside an encoded message.
size_t EncodedBytes(const Value& value);
size_t EncodedBytes(const Table& table);

/// Decodes and validates a message from a client: size, JSON syntax (one object and nothing after
/// it, no NUL byte), type, every field's type, range, length and characters. Never throws on bad
/// input.
Decoded<ClientMessage> DecodeClientMessage(std::string_view text);
/// Decodes and validates a message from the server, with the same rules.
Decoded<ServerMessage> DecodeServerMessage(std::string_view text);

/// The type tag of a message ("hello", "rpc", ...).
const char* TypeOf(const ClientMessage& message);
const char* TypeOf(const ServerMessage& message);

}  // namespace protocol
