/*
 * Implements the transport over a browser WebSocket, with no thread and no lock. start() registers
 * callbacks that turn open, message and close into queued events, which poll() hands out. poll()
 * also enforces the connect deadline, so it has to be called regularly for an attempt that never
 * opens to end. Two flags guard the end: one makes a repeated disconnect do nothing, the other
 * lets a single Disconnected event through.
 */
#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include "net/client/client_transport.h"
#include "net/protocol/error_code.h"
#include "net/protocol/limits.h"

namespace ef::net {

namespace {

ClientTransport& of(void* user) { return *static_cast<ClientTransport*>(user); }

}  // namespace

ClientTransport::ClientTransport(const Logger& log) : log_(log) {}

// The callbacks hold a pointer to this object, so the socket is closed and deleted with it. 1000
// is the WebSocket code for a normal closure.
ClientTransport::~ClientTransport() {
    if (socket_ <= 0) return;
    emscripten_websocket_close(socket_, 1000, "");
    emscripten_websocket_delete(socket_);
}

bool ClientTransport::start(const std::string& host, std::uint16_t port, int timeoutMs) {
    // A page served over https may only open wss.
    bool secure = EM_ASM_INT({ return location.protocol == 'https:' ? 1 : 0; });
    std::string url = (secure ? "wss://" : "ws://") + host + ":" + std::to_string(port) + "/";
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    attributes.protocols = nullptr;
    socket_ = emscripten_websocket_new(&attributes);
    if (socket_ <= 0) {
        log_.error("cannot open a WebSocket to ", url);
        return false;
    }
    // The deadline covers opening only; once open_ is set, poll() no longer checks it.
    openBy_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    emscripten_websocket_set_onopen_callback(socket_, this, [](int, const EmscriptenWebSocketOpenEvent*, void* user) {
        of(user).open_ = true;
        of(user).push({TransportEvent::Kind::Connected, 0, {}, 0});
        return EM_TRUE;
    });
    emscripten_websocket_set_onmessage_callback(
        socket_, this, [](int, const EmscriptenWebSocketMessageEvent* e, void* user) {
            if (e->isText || e->numBytes < 1) return EM_TRUE;  // not a protocol message
            // The first byte is the channel and the rest the message: a frame of 3 bytes gives
            // channel e->data[0] and 2 bytes of payload. A frame of 1 byte gives an empty message.
            of(user).push({TransportEvent::Kind::Received, e->data[0], Bytes(e->data + 1, e->data + e->numBytes), 0});
            return EM_TRUE;
        });
    emscripten_websocket_set_onclose_callback(socket_, this, [](int, const EmscriptenWebSocketCloseEvent* e, void* user) {
        ClientTransport& t = of(user);
        // A close code of 4005 yields ErrorCode 5. Lower codes carry no reason from the server, so
        // what counts is whether this side asked for the close.
        std::uint32_t code = e->code >= kCloseCodeBase ? e->code - kCloseCodeBase
                             : t.disconnectRequested_ ? static_cast<std::uint32_t>(ErrorCode::Closed)
                                                      : static_cast<std::uint32_t>(ErrorCode::Timeout);
        t.open_ = false;
        t.finish(code);
        return EM_TRUE;
    });
    return true;
}

void ClientTransport::send(std::vector<std::pair<std::uint8_t, Bytes>>& messages) {
    // Before the socket opens and after a disconnect request, messages are discarded, not kept for
    // later.
    if (open_ && !disconnectRequested_) {
        Bytes frame;
        for (auto& [channel, bytes] : messages) {
            frame.assign(1, channel);
            frame.insert(frame.end(), bytes.begin(), bytes.end());
            emscripten_websocket_send_binary(socket_, frame.data(), static_cast<std::uint32_t>(frame.size()));
        }
    }
    messages.clear();
}

void ClientTransport::disconnect() {
    if (disconnectRequested_.exchange(true) || socket_ <= 0) return;
    emscripten_websocket_close(socket_, 1000, "");
}

void ClientTransport::poll(std::vector<TransportEvent>& out) {
    if (!open_ && socket_ > 0 && !disconnectRequested_ && std::chrono::steady_clock::now() > openBy_) {
        // disconnect() sets the flag that keeps this branch from running again. The close callback
        // may still come, but finish() ignores it, so Timeout stays the reported cause.
        disconnect();
        finish(static_cast<std::uint32_t>(ErrorCode::Timeout));
    }
    for (auto& e : incoming_) out.push_back(std::move(e));
    incoming_.clear();
}

void ClientTransport::push(TransportEvent event) { incoming_.push_back(std::move(event)); }

void ClientTransport::finish(std::uint32_t code) {
    if (finished_) return;
    finished_ = true;
    push({TransportEvent::Kind::Disconnected, 0, {}, code});
}

}  // namespace ef::net
