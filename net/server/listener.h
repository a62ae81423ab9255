#pragma once
// A transport beside ENet whose connections the same room service serves (the
// WebSocket listener). It runs on a thread of its own; the service's thread
// collects what arrived and hands it what to send. Its client ids are its own
// range, from kFirstClientId up, so the host loop routes by id alone.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/error_code.h"
#include "net/server/room.h"

namespace ef::net {

struct ListenerEvent {
    enum class Kind { Connected, Received, Disconnected } kind;
    ClientId client = 0;
    std::uint8_t channel = 0;
    Bytes bytes;          // Received
    std::string address;  // Connected: "host:port"
    bool lost = false;    // Disconnected: gone without a close from either side
};

class Listener {
public:
    static constexpr ClientId kFirstClientId = 0x80000000u;

    virtual ~Listener() = default;
    // Binds; false (logged) when it cannot serve as configured.
    virtual bool open() = 0;
    virtual std::uint16_t port() const = 0;
    virtual void start() = 0;
    // Sends what is queued (for at most `grace`), closes every connection and joins.
    virtual void stop(int graceMs) = 0;

    // Service thread: moves the events since the last call into `out`.
    virtual void take(std::vector<ListenerEvent>& out) = 0;
    virtual void send(ClientId client, std::uint8_t channel, std::span<const std::uint8_t> bytes) = 0;
    virtual void close(ClientId client, ErrorCode code) = 0;
    // Wakes the listener's thread for what send and close queued since the last flush.
    virtual void flush() = 0;
    virtual std::size_t clientCount() const = 0;
    // A descriptor that turns readable while events wait to be taken, for the
    // host loop to wait on beside its own socket.
    virtual int readyFd() const = 0;

    static bool owns(ClientId client) { return client >= kFirstClientId; }
};

}  // namespace ef::net
