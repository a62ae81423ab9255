#pragma once
// MessagePack encoding of the protocol messages. Encoding and decoding both
// enforce the ranges of messages.h, so a peer never sends what the other side
// would refuse. Decoding has a sticky error: the first fault ends it, and no
// length or count from the wire is trusted before it is checked.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/messages.h"

namespace ef::net {

using Bytes = std::vector<std::uint8_t>;

// Clear `out` and write the message into it; false (with `error`) when a field
// is out of range, a float is not finite or a text is too long.
bool encode(const ClientMessage& message, Bytes& out, std::string* error = nullptr);
bool encode(const ServerMessage& message, Bytes& out, std::string* error = nullptr);

// False (with `error`) for anything but exactly one well-formed message.
bool decode(std::span<const std::uint8_t> data, ClientMessage& out, std::string* error = nullptr);
bool decode(std::span<const std::uint8_t> data, ServerMessage& out, std::string* error = nullptr);

// Whether the value comes back from encoding and decoding as itself.
bool roundTrips(const Value& value);

}  // namespace ef::net
