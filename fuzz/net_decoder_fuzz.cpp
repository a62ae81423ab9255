// Fuzzes the room protocol decoders and the room service behind them.
// Input: frames of [length][sender and channel][payload]. Each payload is
// decoded as a client and as a server message (a decoded message must encode
// back and decode to the same bytes), then handed to a room service as one of
// two clients that have already made the handshake.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/protocol/codec.h"
#include "net/server/room_service.h"

namespace {

using namespace ef::net;

class NullOutbox : public Outbox {
public:
    void send(std::span<const ClientId>, std::uint8_t, std::span<const std::uint8_t>) override {}
    void close(ClientId, ErrorCode) override {}
};

template <class Message>
void checkStable(std::span<const std::uint8_t> payload) {
    Message message;
    if (!decode(payload, message)) return;
    Bytes once, twice;
    if (!encode(message, once)) std::abort();  // decoded but not encodable: the two disagree
    Message again;
    if (!decode(once, again) || !encode(again, twice) || once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullOutbox outbox;
    Logger log([](LogLevel, std::string_view) {}, LogLevel::Error);
    RoomService service(ServiceConfig{}, outbox, log);
    auto now = std::chrono::steady_clock::time_point{};
    for (ClientId id : {1u, 2u}) {
        service.connected(id, "fuzz", now);
        Bytes hello;
        encode(ClientMessage{msg::Hello{kProtocolVersion, kDefaultAppId, "1", "p"}}, hello);
        service.received(id, kChannelReliable, hello, now);
    }
    std::span<const std::uint8_t> input(data, size);
    while (input.size() >= 2) {
        std::size_t length = std::min<std::size_t>(input[0], input.size() - 2);
        std::uint8_t route = input[1];
        std::span<const std::uint8_t> payload = input.subspan(2, length);
        input = input.subspan(2 + length);
        checkStable<ClientMessage>(payload);
        checkStable<ServerMessage>(payload);
        now += std::chrono::milliseconds(route >> 2);
        service.received(1 + (route & 1), (route >> 1) & 1, payload, now);
        service.flush(now);
    }
    return 0;
}
