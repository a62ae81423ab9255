#pragma once
// A WebSocket client that speaks the room protocol message by message, as a
// browser's page does (one binary message each, its first byte the channel),
// or sends any frame at all. libwebsockets serves it on a thread of its own.
#include <libwebsockets.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/codec.h"

namespace ef::net::testing_support {

class WsClient {
public:
    explicit WsClient(std::uint16_t port, bool secure = false) {
        lws_set_log_level(LLL_ERR, nullptr);
        // Static because libwebsockets keeps the pointer to this table for as long as the context
        // lives. The empty entry marks its end.
        static const lws_protocols protocols[] = {{"emberfrost", &WsClient::callback, 0, 0, 0, nullptr, 0},
                                                  {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
        lws_context_creation_info info;
        std::memset(&info, 0, sizeof info);
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = protocols;
        // callback() gets this pointer back from the context and so finds the object.
        info.user = this;
        if (secure) info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        context_ = lws_create_context(&info);
        lws_client_connect_info c;
        std::memset(&c, 0, sizeof c);
        c.context = context_;
        c.address = "127.0.0.1";
        c.port = port;
        c.path = "/";
        c.host = "127.0.0.1";
        c.origin = "127.0.0.1";
        c.protocol = "emberfrost";
        // A test can then serve with a certificate it has just made itself.
        if (secure) c.ssl_connection = LCCSCF_USE_SSL | LCCSCF_ALLOW_SELFSIGNED | LCCSCF_SKIP_SERVER_CERT_HOSTNAME_CHECK;
        c.userdata = this;
        lws_client_connect_via_info(&c);
        // Started last, when context_ is set. The constructor does not wait for the connection; a
        // failed attempt shows up as closed_.
        thread_ = std::thread([this] {
            while (!stop_) lws_service(context_, 0);
        });
    }
    ~WsClient() {
        // The flag is set before the wake-up so that the loop sees it and ends. The thread is
        // joined before the context goes, since it must not be inside lws_service() then.
        stop_ = true;
        lws_cancel_service(context_);
        thread_.join();
        lws_context_destroy(context_);
    }
    // The context and the thread both hold this object's address, so it can be neither copied nor
    // moved.
    WsClient(const WsClient&) = delete;
    WsClient& operator=(const WsClient&) = delete;

    // Connects and says hello; false unless the server welcomes it.
    bool join(const std::string& nickname) {
        // A connection that fails never sets open_, so this returns false only after the full time
        // limit.
        if (!waitUntil([&] { return open_; })) return false;
        send(msg::Hello{kProtocolVersion, kDefaultAppId, "1", nickname, {}});
        return waitUntil([&] { return has<msg::Welcome>(); });
    }
    void send(const ClientMessage& message) {
        Bytes bytes;
        encode(message, bytes);
        // The channel byte goes in front of the encoded message: state requests take the state
        // channel, everything else the reliable one.
        bytes.insert(bytes.begin(), std::holds_alternative<msg::StateRequest>(message) ? kChannelState : kChannelReliable);
        sendFrame(bytes);
    }
    // Any frame: binary (a channel byte, then the message) or text.
    void sendFrame(const Bytes& frame, bool binary = true) {
        {
            std::lock_guard lock(mutex_);
            outgoing_.push_back({frame, binary});
        }
        // This call may come from another thread, whereas lws_callback_on_writable() belongs on
        // the service thread. So the test only wakes that thread, which then asks to write.
        lws_cancel_service(context_);
    }

    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        // The condition runs with mutex_ held. It may use has(), count() and all(), but not
        // allNow() or sendFrame(), which would lock the same mutex again.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, done);
    }
    // Waits for the connection to close; the code the server gave (0: still open).
    int waitClosed() {
        // The result is also 0 when the connection ended without a close code being read.
        waitUntil([&] { return closed_; });
        std::lock_guard lock(mutex_);
        return closeCode_;
    }

    // These read what arrived: call them in waitUntil's condition, or after it.
    template <class M> std::vector<M> all() const {
        std::vector<M> found;
        for (const ServerMessage& m : received_)
            if (const M* x = std::get_if<M>(&m)) found.push_back(*x);
        return found;
    }
    template <class M> bool has() const { return count<M>() > 0; }
    template <class M> std::size_t count() const {
        return static_cast<std::size_t>(std::count_if(received_.begin(), received_.end(),
                                                      [](const ServerMessage& m) { return std::holds_alternative<M>(m); }));
    }

    template <class M> std::vector<M> allNow() {
        std::lock_guard lock(mutex_);
        return all<M>();
    }

private:
    struct Frame {
        Bytes bytes;
        bool binary;
    };

    static int callback(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t len) {
        // libwebsockets takes a plain function, so the object is looked up through the context's
        // user pointer.
        lws_context* context = lws_get_context(wsi);
        auto* self = context ? static_cast<WsClient*>(lws_context_user(context)) : nullptr;
        return self ? self->serve(wsi, reason, in, len) : 0;
    }

    // Every path returns 0, because another value would ask libwebsockets to close the connection.
    int serve(lws* wsi, lws_callback_reasons reason, void* in, std::size_t len) {
        switch (reason) {
            case LWS_CALLBACK_CLIENT_ESTABLISHED: {
                std::lock_guard lock(mutex_);
                wsi_ = wsi;
                open_ = true;
                changed_.notify_all();
                return 0;
            }
            case LWS_CALLBACK_CLIENT_RECEIVE: {
                const auto* data = static_cast<const std::uint8_t*>(in);
                message_.insert(message_.end(), data, data + len);
                // A message may come in pieces: 10 bytes can arrive as 6 and then 4. Only the last
                // piece of the final fragment lets the code go on to decode.
                if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) return 0;
                ServerMessage m;
                std::lock_guard lock(mutex_);
                // The first byte is the channel, so decoding starts at the second. A message that
                // does not decode is dropped, and the buffer is cleared either way so that the
                // next one starts empty.
                if (message_.size() > 1 && decode(std::span(message_).subspan(1), m)) received_.push_back(std::move(m));
                message_.clear();
                changed_.notify_all();
                return 0;
            }
            case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
                std::lock_guard lock(mutex_);
                const auto* data = static_cast<const std::uint8_t*>(in);
                // The code is two bytes, high byte first: 0x03 0xE8 gives 768 + 232 = 1000. It is
                // stored before closed_ wakes waitClosed().
                if (len >= 2) closeCode_ = data[0] << 8 | data[1];
                return 0;
            }
            case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
                std::lock_guard lock(mutex_);
                // wsi_ is null before the connection opens and after it ends, and then there is
                // nothing to ask.
                if (wsi_ && !outgoing_.empty()) lws_callback_on_writable(wsi_);
                return 0;
            }
            case LWS_CALLBACK_CLIENT_WRITEABLE: {
                Frame frame;
                bool more;
                {
                    std::lock_guard lock(mutex_);
                    if (outgoing_.empty()) return 0;
                    frame = std::move(outgoing_.front());
                    outgoing_.pop_front();
                    more = !outgoing_.empty();
                }
                // lws_write() puts the frame header in the LWS_PRE bytes ahead of the payload, so
                // the buffer must leave that room.
                Bytes buffer(LWS_PRE + frame.bytes.size());
                std::copy(frame.bytes.begin(), frame.bytes.end(), buffer.begin() + LWS_PRE);
                lws_write(wsi, buffer.data() + LWS_PRE, frame.bytes.size(), frame.binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
                // One write is made per callback, so three queued frames take three callbacks,
                // each asking for the next.
                if (more) lws_callback_on_writable(wsi);
                return 0;
            }
            case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            case LWS_CALLBACK_CLIENT_CLOSED: {
                std::lock_guard lock(mutex_);
                // Later wake-ups must not use a connection that is gone.
                wsi_ = nullptr;
                closed_ = true;
                changed_.notify_all();
                return 0;
            }
            default: return 0;
        }
    }

    lws_context* context_ = nullptr;
    lws* wsi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Guards wsi_, outgoing_, received_, open_, closed_ and closeCode_. message_ needs no lock, as
    // only the receive callback touches it.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> outgoing_;
    Bytes message_;
    std::vector<ServerMessage> received_;
    bool open_ = false;
    bool closed_ = false;
    int closeCode_ = 0;
};

}  // namespace ef::net::testing_support
