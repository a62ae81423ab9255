#pragma once
// Small ENet helpers shared by the server and the client transport.
#include <enet/enet.h>

#include <cstdint>
#include <span>
#include <string>

namespace ef::net {

// enet_initialize once per process; false when ENet cannot start.
bool ensureEnetInitialized();

// Resolves a host name or dotted address; false when it cannot be resolved.
bool resolveAddress(const std::string& host, std::uint16_t port, ENetAddress& out);

std::string addressText(const ENetAddress& address);  // "127.0.0.1:47320"

// A packet with the channel's delivery: reliable on the control channel,
// unreliable sequenced on the state channel.
ENetPacket* makePacket(std::uint8_t channel, std::span<const std::uint8_t> bytes);

}  // namespace ef::net
