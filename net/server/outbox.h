#pragma once
// Where the room service's output goes: the ENet host, or a recorder in tests.
#include <cstdint>
#include <span>

#include "net/protocol/error_code.h"
#include "net/server/room.h"

namespace ef::net {

class Outbox {
public:
    virtual ~Outbox() = default;
    // One message to each of `to`, on `channel`.
    virtual void send(std::span<const ClientId> to, std::uint8_t channel, std::span<const std::uint8_t> bytes) = 0;
    // Closes a connection once the messages already queued for it are out.
    virtual void close(ClientId client, ErrorCode code) = 0;
};

}  // namespace ef::net
