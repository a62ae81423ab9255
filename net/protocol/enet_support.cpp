/*
 * Wraps ENet start-up, address conversion and packet creation, turning ENet's zero-on-success
 * results into a bool or printable text.
 */
#include "net/protocol/enet_support.h"

#include <mutex>

#include "net/protocol/limits.h"

namespace ef::net {

bool ensureEnetInitialized() {
    static std::once_flag once;
    static bool ok = false;
    // Concurrent first callers wait here for the one attempt; a failed start is remembered and not
    // retried.
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

bool resolveAddress(const std::string& host, std::uint16_t port, ENetAddress& out) {
    out.port = port;
    return enet_address_set_host(&out, host.c_str()) == 0;
}

std::string addressText(const ENetAddress& address) {
    char ip[64] = {};
    // An address that cannot be printed still shows its port, as in "?:47320".
    if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) return "?:" + std::to_string(address.port);
    return std::string(ip) + ":" + std::to_string(address.port);
}

ENetPacket* makePacket(std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    enet_uint32 flags = channel == kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    return enet_packet_create(bytes.data(), bytes.size(), flags);
}

}  // namespace ef::net
