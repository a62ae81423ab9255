#pragma once
// Where the room service's output goes: the ENet host, or a recorder in tests.
#include <cstdint>
#include <span>

#include "net/protocol/error_code.h"
#include "net/protocol/seal.h"
#include "net/server/room.h"

namespace ef::net {

class Outbox {
public:
    virtual ~Outbox() = default;
    // One message to each of `to`, on `channel`.
    virtual void send(std::span<const ClientId> to, std::uint8_t channel, std::span<const std::uint8_t> bytes) = 0;
    // Closes a connection once the messages already queued for it are out.
    virtual void close(ClientId client, ErrorCode code) = 0;
    // The key exchange of a hello: takes the client's public key and gives the
    // server's. From now on what the client sends must be sealed; what it is
    // sent is sealed after startSealing (the answer to the hello goes plain).
    // False when the client's key is unusable. A transport that protects its
    // connections itself (or none, in tests) keeps them plain: all-zero key.
    virtual bool exchangeKeys(ClientId, const PublicKey&, PublicKey& serverKey) {
        serverKey = {};
        return true;
    }
    virtual void startSealing(ClientId) {}
};

}  // namespace ef::net
