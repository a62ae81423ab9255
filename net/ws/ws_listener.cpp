/*
 * Carries messages between WebSocket clients and a service loop on another thread. The
 * libwebsockets thread runs serve(), which owns the sockets and sessions; the other side calls
 * take(), send(), close() and flush(). They meet in queues under mutex_: serve() pushes events and
 * signals ready_ until take() collects them, while send() and close() just queue work until
 * flush() wakes the libwebsockets thread, where writeNext() writes it out. open() must succeed
 * before start() does anything, and stop() lets queued closes finish before joining the thread.
 */
#include "net/ws/ws_listener.h"

#include <libwebsockets.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace ef::net {

namespace {

constexpr const char* kProtocolName = "emberfrost";

bool isLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

int callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t len) {
    lws_context* context = lws_get_context(wsi);
    auto* self = context ? static_cast<WebSocketListener*>(lws_context_user(context)) : nullptr;
    (void)user;
    return self ? self->serve(wsi, static_cast<int>(reason), in, len) : 0;
}

// The per-connection slot is one pointer wide and holds a Session pointer. The null entry ends the
// list for libwebsockets.
const lws_protocols kProtocols[] = {
    {kProtocolName, callback, sizeof(void*), 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

// The session of a connection, kept in the slot libwebsockets gives it.
template <class Session>
Session*& sessionOf(lws* wsi) {
    // The slot starts zeroed, so null means there is no session yet; serve() sets it to null again
    // once the connection is closed.
    return *static_cast<Session**>(lws_wsi_user(wsi));
}

}  // namespace

WebSocketListener::WebSocketListener(WebSocketConfig config, const Logger& log)
    : config_(std::move(config)), log_(log), ready_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

// The order matters: the thread must be gone before its context is destroyed, and destroying the
// context can still deliver close callbacks that signal ready_, so the descriptor is closed last.
WebSocketListener::~WebSocketListener() {
    stop(0);
    if (context_) lws_context_destroy(context_);
    if (ready_ >= 0) ::close(ready_);
}

bool WebSocketListener::open() {
    if (config_.certFile.empty() != config_.keyFile.empty()) {
        log_.error("WebSocket: wss needs both a certificate and a key");
        return false;
    }
    if (!secure() && !isLoopback(config_.bindAddress) && !config_.allowPlainRemote) {
        log_.error("WebSocket: plain ws serves loopback only; give a certificate and key for ", config_.bindAddress,
                   " (or allow plain ws)");
        return false;
    }
    lws_set_log_level(LLL_ERR, nullptr);
    // Static because the context keeps a pointer to it. The last time is the silence after which a
    // connection is dropped: the ping interval plus the link timeout rounded up to whole seconds,
    // so 10 s and 4500 ms would give 15 s.
    static const lws_retry_bo_t retry = {
        nullptr, 0, 0, static_cast<std::uint16_t>(config_.pingSeconds),
        static_cast<std::uint16_t>(config_.pingSeconds + (kLinkTimeoutMs + 999) / 1000), 0};
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = config_.port;
    info.iface = config_.bindAddress.c_str();
    info.protocols = kProtocols;
    info.user = this;
    info.retry_and_idle_policy = &retry;
    info.options = LWS_SERVER_OPTION_VALIDATE_UTF8 | LWS_SERVER_OPTION_DISABLE_IPV6;
    if (secure()) {
        info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        info.ssl_cert_filepath = config_.certFile.c_str();
        info.ssl_private_key_filepath = config_.keyFile.c_str();
    }
    context_ = lws_create_context(&info);
    if (!context_) {
        log_.error("WebSocket: cannot serve on ", config_.bindAddress, ":", config_.port);
        return false;
    }
    // A context can exist without a listening socket, so the bound port is read back from the
    // default vhost. This also finds the port the system picked when the configured one is 0.
    lws_vhost* vhost = lws_get_vhost_by_name(context_, "default");
    const int bound = vhost ? lws_get_vhost_listen_port(vhost) : -1;
    if (bound <= 0) {
        log_.error("WebSocket: cannot serve on ", config_.bindAddress, ":", config_.port);
        lws_context_destroy(context_);
        context_ = nullptr;
        return false;
    }
    port_ = static_cast<std::uint16_t>(bound);
    log_.info("serving WebSocket", secure() ? " (wss)" : "", " on ", config_.bindAddress, ":", port_);
    return true;
}

void WebSocketListener::start() {
    if (!context_ || thread_.joinable()) return;
    stopping_ = false;
    // lws_service() sleeps until something happens, so setting stopping_ is not enough to end the
    // loop; stop() also has to wake it.
    thread_ = std::thread([this] {
        while (!stopping_.load(std::memory_order_relaxed))
            if (lws_service(context_, 0) < 0) break;
    });
}

// Waits until outgoing_ has no entries, which means the connections are gone and not merely that
// their frames were sent. The caller therefore closes its clients first, or the whole grace time
// passes. With 0 the deadline is already reached and nothing is waited for.
void WebSocketListener::stop(int graceMs) {
    if (!thread_.joinable()) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (outgoing_.empty()) break;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Set before the wake-up; the other way round, the thread could wake, see the old flag and go
    // back to sleep.
    stopping_ = true;
    lws_cancel_service(context_);
    thread_.join();
}

// The signal is cleared before the queue is emptied, and push() queues before it signals. An event
// arriving in between costs one needless wake-up; in the opposite order its signal could be erased
// while it still waits.
void WebSocketListener::take(std::vector<ListenerEvent>& out) {
    std::uint64_t signalled;
    if (ready_ >= 0 && ::read(ready_, &signalled, sizeof signalled) < 0) signalled = 0;  // empty: nothing waits
    std::lock_guard lock(mutex_);
    for (ListenerEvent& e : incoming_) out.push_back(std::move(e));
    incoming_.clear();
}

void WebSocketListener::send(ClientId client, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    auto it = outgoing_.find(client);
    if (it == outgoing_.end() || it->second.closing) return;
    Outgoing& o = it->second;
    // libwebsockets writes its header into the LWS_PRE bytes before the payload. For 20 bytes of
    // data the frame holds LWS_PRE + 21, and the client receives 21: the channel, then the data.
    Bytes frame(LWS_PRE + 1 + bytes.size());
    frame[LWS_PRE] = channel;
    std::copy(bytes.begin(), bytes.end(), frame.begin() + LWS_PRE + 1);
    if (channel == kChannelState) {
        // With room for 3 states, a fourth pushes out the first and leaves 2, 3 and 4.
        if (o.states.size() >= config_.maxQueuedStates) o.states.pop_front();  // the newest state matters
        o.states.push_back(std::move(frame));
    } else {
        o.reliableBytes += frame.size();
        o.reliable.push_back(std::move(frame));
        // Reliable messages cannot be skipped, so a client that falls too far behind is closed
        // instead. Emptying both queues lets writeNext() close at its next turn, and closing makes
        // later sends return early.
        if (o.reliableBytes > config_.maxQueuedBytes) {
            log_.error("client ", client, ": WebSocket too slow, ", o.reliableBytes, " bytes waiting");
            o.reliable.clear();
            o.states.clear();
            o.closing = true;
            o.code = ErrorCode::Timeout;
        }
    }
    // A client is listed once however many messages are queued, and one flush() then covers them.
    pending_.insert(client);
    wake_ = true;
}

// Messages already queued still go out before the close. The first code given stays; a second
// close() is ignored.
void WebSocketListener::close(ClientId client, ErrorCode code) {
    std::lock_guard lock(mutex_);
    auto it = outgoing_.find(client);
    if (it == outgoing_.end() || it->second.closing) return;
    it->second.closing = true;
    it->second.code = code;
    pending_.insert(client);
    wake_ = true;
}

void WebSocketListener::flush() {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        wake = wake_;
        wake_ = false;
    }
    // lws_cancel_service() may be called from other threads, unlike most of the library, so the
    // remaining socket work is left to serve().
    if (wake && context_) lws_cancel_service(context_);
}

void WebSocketListener::push(ListenerEvent event) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(event));
    }
    signalReady();
}

void WebSocketListener::signalReady() {
    const std::uint64_t one = 1;
    if (ready_ >= 0 && ::write(ready_, &one, sizeof one) < 0) return;  // the counter is full: already readable
}

int WebSocketListener::refuse(lws* wsi, Session& s, ErrorCode code) {
    log_.error("client ", s.id, ": WebSocket closed, ", errorName(code));
    // Marks the close as deliberate, so the close callback does not report the connection as lost.
    // Returning -1 is what makes libwebsockets close it.
    s.serverClosed = true;
    lws_close_reason(wsi, static_cast<lws_close_status>(kCloseCodeBase + static_cast<int>(code)), nullptr, 0);
    return -1;
}

// Runs on the libwebsockets thread. Returning 0 keeps the connection and -1 closes it.
int WebSocketListener::serve(lws* wsi, int reason, void* in, std::size_t len) {
    switch (reason) {
        case LWS_CALLBACK_ESTABLISHED: {
            // Owned by the connection's slot and deleted in the close callback.
            auto* s = new Session{nextId_++, {}, false, false};
            sessionOf<Session>(wsi) = s;
            sockets_[s->id] = wsi;
            char host[64] = "";
            lws_get_peer_simple(wsi, host, sizeof host);
            const int fd = lws_get_socket_fd(wsi);
            sockaddr_storage peer{};
            socklen_t size = sizeof peer;
            // Stays 0 if the lookup fails or the peer is not IPv4; the address keeps its
            // "host:port" form either way.
            int peerPort = 0;
            if (fd >= 0 && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && peer.ss_family == AF_INET)
                peerPort = ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port);
            std::string address = std::string(host) + ":" + std::to_string(peerPort);
            log_.info("client ", s->id, " connected over WebSocket from ", address);
            {
                std::lock_guard lock(mutex_);
                // Must exist before the Connected event is pushed: the service may answer at once,
                // and send() drops messages for ids it does not find.
                outgoing_[s->id] = Outgoing{};
            }
            push({ListenerEvent::Kind::Connected, s->id, 0, {}, std::move(address), false});
            clients_.fetch_add(1, std::memory_order_relaxed);
            return 0;
        }
        case LWS_CALLBACK_RECEIVE: {
            Session* s = sessionOf<Session>(wsi);
            if (!s) return -1;
            if (!lws_frame_is_binary(wsi)) return refuse(wsi, *s, ErrorCode::ProtocolError);
            // Checked before the buffer grows and across fragments, so a message split into many
            // pieces meets the same limit. The channel byte counts too.
            if (s->message.size() + len > kTransportMessageLimit) return refuse(wsi, *s, ErrorCode::MessageTooLarge);
            const auto* data = static_cast<const std::uint8_t*>(in);
            s->message.insert(s->message.end(), data, data + len);
            // One message may take several calls, as fragments or as parts of a frame; the pieces
            // gather in the session until the last has arrived.
            if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) return 0;
            // The first byte is the channel, so an empty message is refused, while a single byte
            // is a valid message with no data.
            if (s->message.empty() || s->message[0] >= kChannelCount) return refuse(wsi, *s, ErrorCode::ProtocolError);
            const std::uint8_t channel = s->message[0];
            push({ListenerEvent::Kind::Received, s->id, channel, Bytes(s->message.begin() + 1, s->message.end()), {},
                  false});
            s->message.clear();
            return 0;
        }
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
            if (Session* s = sessionOf<Session>(wsi)) s->peerClosed = true;
            return 0;
        case LWS_CALLBACK_SERVER_WRITEABLE: {
            Session* s = sessionOf<Session>(wsi);
            return s ? writeNext(wsi, *s) : -1;
        }
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
            std::unordered_set<ClientId> ready;
            {
                std::lock_guard lock(mutex_);
                // Taken over in one step so the lock is not held during library calls. Writable
                // callbacks have to be requested on this thread, and clients that left meanwhile
                // are not found and are skipped.
                ready.swap(pending_);
            }
            for (ClientId id : ready)
                if (auto it = sockets_.find(id); it != sockets_.end()) lws_callback_on_writable(it->second);
            return 0;
        }
        case LWS_CALLBACK_CLOSED: {
            Session* s = sessionOf<Session>(wsi);
            if (!s) return 0;
            sessionOf<Session>(wsi) = nullptr;
            // Lost means that neither side asked for the close, as after a ping timeout or a
            // failed write.
            const bool lost = !s->peerClosed && !s->serverClosed;
            log_.info("client ", s->id, " disconnected", lost ? " (lost)" : "");
            {
                std::lock_guard lock(mutex_);
                // Removed before the event is pushed, so later sends to this id are ignored.
                // stop() also waits for these entries to go.
                outgoing_.erase(s->id);
                pending_.erase(s->id);
            }
            push({ListenerEvent::Kind::Disconnected, s->id, 0, {}, {}, lost});
            sockets_.erase(s->id);
            clients_.fetch_sub(1, std::memory_order_relaxed);
            delete s;
            return 0;
        }
        default: return 0;
    }
}

// One message a call, reliable ones first; closes once a requested close has nothing left to send.
int WebSocketListener::writeNext(lws* wsi, Session& s) {
    Bytes frame;
    bool more = false, closing = false;
    ErrorCode code = ErrorCode::None;
    {
        std::lock_guard lock(mutex_);
        auto it = outgoing_.find(s.id);
        if (it == outgoing_.end()) return -1;
        Outgoing& o = it->second;
        // States wait until no reliable message is left. The frame is moved out under the lock and
        // written after it, so send() is not held up by the socket.
        std::deque<Bytes>& queue = o.reliable.empty() ? o.states : o.reliable;
        if (!queue.empty()) {
            frame = std::move(queue.front());
            queue.pop_front();
            // Subtracts the same size that send() added, LWS_PRE included.
            if (&queue == &o.reliable) o.reliableBytes -= frame.size();
        }
        more = !o.reliable.empty() || !o.states.empty();
        closing = o.closing;
        code = o.code;
    }
    if (!frame.empty()) {
        const std::size_t size = frame.size() - LWS_PRE;
        if (lws_write(wsi, frame.data() + LWS_PRE, size, LWS_WRITE_BINARY) < static_cast<int>(size)) return -1;
        // Asks for another turn also when just the close remains. With two messages queued and a
        // close requested, the first two calls send and the third finds nothing and closes.
        if (more || closing) lws_callback_on_writable(wsi);
        return 0;
    }
    if (closing) {
        s.serverClosed = true;
        lws_close_reason(wsi, static_cast<lws_close_status>(kCloseCodeBase + static_cast<int>(code)), nullptr, 0);
        return -1;
    }
    return 0;
}

}  // namespace ef::net
