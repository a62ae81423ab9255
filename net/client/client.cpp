/*
 * Runs the client side of a networked session: the connection, the lobby, rooms, shared objects
 * and remote calls. service() drives it: it polls the transport, which decodes messages into
 * inbound_, works that queue through process(), streams the state of this client's views and
 * flushes outgoing_. state_ decides which requests and messages are accepted. Results of requests
 * reach the listeners as later callbacks, while objects, scenes and remote calls go to handler_.
 * Sealing keys belong to one connection, so resuming or moving to another server starts with new
 * ones.
 */
#include "net/client/client.h"

#include <algorithm>

#include "net/client/client_transport.h"
#include "net/protocol/room_properties.h"
#include "net/protocol/text_rules.h"

namespace ef::net {

// One event waiting for service(). message has a meaning for Message, and code for Disconnected.
struct Client::Inbound {
    enum class Kind { Connected, Message, Disconnected } kind;
    ServerMessage message;
    ErrorCode code = ErrorCode::None;
};

namespace {

// A browser's WebSocket (wss off loopback) protects the connection itself: there an
// all-zero server key in the welcome means the server keeps it plain. Over ENet the
// connection must be sealed.
#ifdef __EMSCRIPTEN__
constexpr bool kTransportProtectsItself = true;
#else
constexpr bool kTransportProtectsItself = false;
#endif

// Resume attempts: the first soon after the loss, then twice as long each time, up to a cap.
constexpr auto kFirstRetry = std::chrono::milliseconds(250);
constexpr auto kLongestRetry = std::chrono::milliseconds(1000);
constexpr int kAttemptTimeoutMs = 1500;  // one attempt's connection

bool validName(const std::string& text) { return checkName(text, kMaxNameChars, kMaxNameBytes) == TextVerdict::Ok; }

std::chrono::steady_clock::duration period(int perSecond) {
    // 20 per second gives 50 ms. perSecond must not be 0; the rate setters clamp to at least 1.
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / perSecond));
}

}  // namespace

// Accepts "host", "host:port" and ":port"; a part left out keeps its value in inOut. An empty text
// succeeds and changes nothing, "host:" is refused. Nothing is written before the port has passed
// its checks.
bool ClientSettings::parseAddress(const std::string& text, ClientSettings& inOut) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        if (!text.empty()) inOut.host = text;
        return true;
    }
    std::string port = text.substr(colon + 1);
    // At most five digits keep std::stoi from overflowing; 99999 gets through here and fails the
    // range test below.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return false;
    int value = std::stoi(port);
    if (value < 1 || value > 65535) return false;
    if (colon > 0) inOut.host = text.substr(0, colon);
    inOut.port = static_cast<std::uint16_t>(value);
    return true;
}

Client::Client() = default;

Client::~Client() = default;

// ---- wiring ----

void Client::addListener(ClientListener* listener) {
    // A second add of the same listener has no effect. The list holds plain pointers, so a
    // listener must be removed before it is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Client::removeListener(ClientListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // During a notification the entry is only blanked, because erasing it would shift the entries
    // notify() is walking through and one could be skipped.
    if (dispatching_) *it = nullptr;
    else listeners_.erase(it);
}

template <class F>
void Client::notify(F&& f) {
    // This is a count because a listener may cause a nested notification; the outermost one
    // removes the blanked entries.
    ++dispatching_;
    // Listeners may be added during the loop. Indexing survives the growth of the vector, where
    // iterators would not, and the newcomers are called too.
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        if (ClientListener* l = listeners_[i]) f(*l);
    if (--dispatching_ == 0) std::erase(listeners_, nullptr);
}

// ---- connection ----

bool Client::connect(const ClientSettings& settings, const std::string& gameVersion) {
    if (state_ != ClientState::Disconnected) return false;
    if (gameVersion.empty() || checkName(gameVersion, kMaxVersionBytes, kMaxVersionBytes) != TextVerdict::Ok ||
        checkName(settings.appId, kMaxAppIdBytes, kMaxAppIdBytes) != TextVerdict::Ok) {
        log_.error("connect: unusable game version or application id");
        return false;
    }
    // The transport is started in a local variable, so a failed start leaves the client as it was.
    auto transport = std::make_unique<ClientTransport>(log_);
    if (!transport->start(settings.host, settings.port, settings.timeoutMs)) return false;
    transport_ = std::move(transport);
    settings_ = settings;
    gameVersion_ = gameVersion;
    // Leftovers of an earlier connection go before this one begins: an old close reason would be
    // reported for the new connection, and old queued bytes sent on it.
    closeCode_ = ErrorCode::None;
    closeMessage_.clear();
    keys_.emplace();
    seal_.reset();
    inbound_.clear();
    outgoing_.clear();
    state_ = ClientState::Connecting;
    log_.info("connecting to ", settings.host, ":", settings.port, " (game version ", gameVersion, ")");
    return true;
}

// While resuming, the session ends inside this call, callbacks included. Otherwise the state
// changes once the transport reports the end, so service() must still be called.
void Client::disconnect() {
    if (state_ == ClientState::Reconnecting) return finishDisconnect(true, ErrorCode::Closed, errorName(ErrorCode::Closed));
    if (transport_ && state_ != ClientState::Disconnected) {
        // The largest time point gets past the send rate, so a message already queued, such as
        // LeaveRoom, is handed over before the close.
        flushOutgoing(Clock::time_point::max());
        transport_->disconnect();
    }
}

bool Client::isConnected() const {
    return state_ == ClientState::Connected || state_ == ClientState::Joining || state_ == ClientState::InRoom ||
           state_ == ClientState::Leaving;
}

int Client::pingMs() const { return transport_ ? transport_->roundTripMs() : 0; }

bool Client::setNickname(const std::string& nickname) {
    if (!validName(nickname)) {
        log_.error("nickname refused: ", verdictText(checkName(nickname, kMaxNameChars, kMaxNameBytes)));
        return false;
    }
    nickname_ = nickname;
    // The new name shows at once, while roomNickname_ keeps the last one the room accepted, so
    // that onFailure can put it back.
    if (inRoom()) participants_.at(localNumber_)->nickname = nickname;
    else roomNickname_ = nickname;  // outside a room no name clashes
    if (isConnected()) send(msg::SetNickname{nickname});
    return true;
}

// ---- lobby and matchmaking ----

bool Client::joinLobby() {
    if (state_ != ClientState::Connected) return false;
    // A repeated call while in the lobby or waiting for it succeeds without a second request.
    if (inLobby_ || lobbyRequested_) return true;
    lobbyRequested_ = send(msg::JoinLobby{});
    return lobbyRequested_;
}

// The room requests all pass through here. Joining is entered once the message is queued, and it
// blocks a further request until the answer comes.
bool Client::requestRoom(const ClientMessage& request) {
    if (state_ != ClientState::Connected || !send(request)) return false;
    state_ = ClientState::Joining;
    return true;
}

bool Client::createRoom(const std::string& name, const RoomOptions& options) {
    // An empty name goes to the server as it is; joinRoom refuses one.
    if (!name.empty() && !validName(name)) {
        log_.error("room name refused: ", verdictText(checkName(name, kMaxNameChars, kMaxNameBytes)));
        return false;
    }
    return requestRoom(msg::CreateRoom{name, options});
}

bool Client::joinRoom(const std::string& name) { return !name.empty() && requestRoom(msg::JoinRoom{name}); }

bool Client::joinRandomRoom() { return requestRoom(msg::JoinRandom{}); }

bool Client::leaveRoom() {
    if (!inRoom() || !send(msg::LeaveRoom{})) return false;
    // The room's data stays until the server confirms, but process() already drops room messages
    // in this state.
    state_ = ClientState::Leaving;
    return true;
}

// ---- the current room ----

bool Client::setRoomOpen(bool open) {
    // Fields without a value stay as they are, here the visibility and the properties. room_ is
    // updated once the message is queued, without waiting for an answer.
    if (!isMaster() || !send(msg::UpdateRoom{open, std::nullopt, {}})) return false;
    room_.open = open;
    return true;
}

bool Client::setRoomVisible(bool visible) {
    if (!isMaster() || !send(msg::UpdateRoom{std::nullopt, visible, {}})) return false;
    room_.visible = visible;
    return true;
}

bool Client::setRoomProperties(const Properties& update) {
    if (!inRoom()) return false;
    if (std::string why = roomPropertyRefusal(update, isMaster()); !why.empty()) {
        log_.error("room properties not sent: ", why);
        return false;
    }
    if (!send(msg::UpdateRoom{std::nullopt, std::nullopt, update})) return false;
    mergeProperties(room_.properties, update);
    return true;
}

std::vector<const Participant*> Client::participants() const {
    std::vector<const Participant*> list;
    list.reserve(participants_.size());
    // participants_ still owns the objects. Leaving the room, a participant's leaving or a resumed
    // connection destroys them, so the pointers are not for keeping.
    for (const auto& [number, p] : participants_) list.push_back(p.get());
    return list;
}

const Participant* Client::participant(std::int32_t number) const {
    auto it = participants_.find(number);
    return it == participants_.end() ? nullptr : it->second.get();
}

bool Client::setLocalProperties(const Properties& update) {
    // The merge is tried on a copy, so neither too many properties nor a failed send changes
    // localProperties_.
    Properties merged = localProperties_;
    mergeProperties(merged, update);
    if (merged.size() > kMaxPropertiesStored) return false;
    if (isConnected() && !send(msg::SetParticipantProperties{update})) return false;
    localProperties_ = std::move(merged);
    if (inRoom()) mergeProperties(participants_.at(localNumber_)->properties, update);
    return true;
}

// ---- rates ----

void Client::setSendRate(int perSecond) { sendRate_ = std::clamp(perSecond, 1, kMaxRate); }

void Client::setSerializationRate(int perSecond) { serializationRate_ = std::clamp(perSecond, 1, kMaxRate); }

// ---- scenes ----

bool Client::loadScene(const SceneRef& scene) {
    if (!handler_) {
        log_.error("loadScene: no object handler");
        return false;
    }
    // Stops service() from working on inbound_, so messages that arrive during loading wait in
    // order while the transport is still polled.
    held_ = true;
    loadedScene_ = scene;
    hasLoadedScene_ = true;
    // The master publishes the scene as a room property, where syncSceneFromRoom on the other
    // clients finds it.
    if (autoSceneSync_ && isMaster()) {
        Value value = std::holds_alternative<std::string>(scene) ? Value(std::get<std::string>(scene))
                                                                 : Value(std::get<std::int32_t>(scene));
        setRoomProperties({{kSceneProperty, value}});
    }
    handler_->loadScene(scene);
    return true;
}

void Client::syncSceneFromRoom() {
    if (!autoSceneSync_ || isMaster() || !handler_) return;
    auto it = room_.properties.find(kSceneProperty);
    if (it == room_.properties.end()) return;
    SceneRef scene;
    if (const auto* name = std::get_if<std::string>(&it->second)) scene = *name;
    else if (const auto* index = std::get_if<std::int32_t>(&it->second)) scene = *index;
    else return;
    // A property update that repeats the scene, or a resumed connection, does not load it again.
    // onRoomJoined clears hasLoadedScene_, so a new room can load the scene of the last one.
    if (hasLoadedScene_ && loadedScene_ == scene) return;
    loadScene(scene);
}

// ---- networked objects ----

ViewId Client::nextViewId() {
    // Tries each k from 1 to kViewIdsPerParticipant - 1 once, starting after the last one given.
    // With lastViewId_ 0 the first k is 1, and after the highest k the modulo wraps back to 1. k
    // is never 0, and the result 0 means that no id is free.
    for (std::int32_t step = 1; step < kViewIdsPerParticipant; ++step) {
        std::int32_t k = (lastViewId_ + step - 1) % (kViewIdsPerParticipant - 1) + 1;
        ViewId view = localNumber_ * kViewIdsPerParticipant + k;
        if (!views_.count(view)) {
            lastViewId_ = k;
            return view;
        }
    }
    return 0;
}

ViewId Client::instantiate(const std::string& path, Vec3 position, Quat rotation, std::int32_t group) {
    if (!inRoom() || !handler_ || path.empty()) return 0;
    ViewId view = nextViewId();
    if (view == 0) {
        log_.error("instantiate ", path, ": no free view id");
        return 0;
    }
    // The object is recorded and created here without waiting for the server, but only after the
    // request is queued; on failure the handler hears nothing of it.
    if (!send(msg::CreateRequest{ObjectSpawn{view, path, position, rotation, group}})) return 0;
    views_[view] = {localNumber_, path};
    handler_->createObject({view, localNumber_, path, position, rotation, group});
    return view;
}

bool Client::destroy(ViewId view) {
    auto it = views_.find(view);
    if (!inRoom() || it == views_.end()) return false;
    // The owner may destroy its own object, the master any object recorded in views_.
    if (it->second.owner != localNumber_ && !isMaster()) return false;
    if (!send(msg::DestroyRequest{view})) return false;
    views_.erase(it);
    if (handler_) handler_->destroyObject(view);
    return true;
}

std::int32_t Client::ownerOf(ViewId view) const {
    if (!inRoom()) return 0;
    // Ids below kViewIdsPerParticipant come from no participant, since nextViewId adds the
    // participant's number times that constant. The current master owns them, so they change hands
    // with masterNumber_.
    if (view > 0 && view < kViewIdsPerParticipant) return masterNumber_;
    auto it = views_.find(view);
    return it == views_.end() ? 0 : it->second.owner;
}

// The test for 0 is needed because ownerOf answers 0 for an unknown view, which would match a
// client without a number.
bool Client::isMine(ViewId view) const { return localNumber_ != 0 && ownerOf(view) == localNumber_; }

// ---- remote calls ----

bool Client::call(ViewId view, const std::string& method, RpcTarget target, std::vector<Value> args) {
    if (!inRoom() || target == RpcTarget::Participant) return false;  // callParticipant names the participant
    RemoteCall local{view, method, args, localNumber_};
    // All runs here and is sent as Others, so this client does not get it back. Others is only
    // sent. Master runs here when this client is the master and is otherwise only sent.
    bool here = target == RpcTarget::All || (target == RpcTarget::Master && isMaster());
    bool remote = target != RpcTarget::Master || !isMaster();
    RpcTarget wire = target == RpcTarget::All ? RpcTarget::Others : target;
    if (remote && !send(msg::CallRequest{view, wire, 0, method, std::move(args)})) return false;
    // The local run waits for a successful send, so when call() returns false the method has not
    // run here either.
    if (here) deliverCall(local);
    return true;
}

bool Client::callParticipant(ViewId view, const std::string& method, std::int32_t participant,
                             std::vector<Value> args) {
    if (!inRoom() || !participants_.count(participant)) return false;
    if (participant == localNumber_) {
        deliverCall({view, method, std::move(args), localNumber_});
        return true;
    }
    return send(msg::CallRequest{view, RpcTarget::Participant, participant, method, std::move(args)});
}

void Client::deliverCall(const RemoteCall& call) {
    if (handler_) handler_->remoteCall(call);
}

// ---- the frame ----

void Client::service() {
    if (state_ == ClientState::Reconnecting && !transport_) attemptReconnect(Clock::now());
    pollTransport();
    while (!held_ && !inbound_.empty()) {
        // The event is moved out first, because handling it may clear inbound_ or push to its
        // front.
        Inbound in = std::move(inbound_.front());
        inbound_.pop_front();
        switch (in.kind) {
            case Inbound::Kind::Connected:
                // A resuming or redirected client keeps its state through the handshake, because
                // onWelcome uses it to decide how to go on.
                if (state_ != ClientState::Reconnecting && !redirecting_) state_ = ClientState::Handshaking;
                send(msg::Hello{kProtocolVersion, settings_.appId, gameVersion_, nickname_, keys_->publicKey()});
                break;
            case Inbound::Kind::Message: process(in.message); break;
            case Inbound::Kind::Disconnected: onDisconnectedEvent(in.code); break;
        }
    }
    Clock::time_point now = Clock::now();
    if (state_ == ClientState::InRoom && !held_) serializeViews(now);
    flushOutgoing(now);
}

void Client::pollTransport() {
    std::vector<TransportEvent> events;
    // After a redirect the old connection is polled until it has closed; its other events are
    // dropped.
    if (leaving_) {
        leaving_->poll(events);
        for (const TransportEvent& e : events)
            if (e.kind == TransportEvent::Kind::Disconnected) leaving_.reset();
        events.clear();
    }
    if (!transport_) return;
    transport_->poll(events);
    for (TransportEvent& e : events) {
        switch (e.kind) {
            case TransportEvent::Kind::Connected: inbound_.push_back({Inbound::Kind::Connected, {}, {}}); break;
            case TransportEvent::Kind::Disconnected: {
                // A code outside the known range becomes ProtocolError, not an enum value without
                // a name.
                auto code = e.code <= kMaxErrorCode ? static_cast<ErrorCode>(e.code) : ErrorCode::ProtocolError;
                inbound_.push_back({Inbound::Kind::Disconnected, {}, code});
                break;
            }
            case TransportEvent::Kind::Received: {
                Inbound in{Inbound::Kind::Message, {}, {}};
                std::string error;
                std::span<const std::uint8_t> bytes = e.bytes;
                if (seal_) {
                    if (!seal_->open(e.channel, e.bytes, opened_)) {
                        ++unauthentic_;
                        log_.error("dropped a message that does not open: forged, altered or replayed");
                        continue;
                    }
                    // opened_ is overwritten by the next sealed message, so bytes must be decoded
                    // before then.
                    bytes = opened_;
                }
                // One message this client cannot read (a newer server's, or a bad
                // one) is skipped; the connection and the room go on.
                if (!decode(bytes, in.message, &error)) {
                    log_.error("skipped a message from the server: ", error);
                    continue;
                }
                const auto* welcome = std::get_if<msg::Welcome>(&in.message);
                // The seal is agreed here and not in process(), because messages after the welcome
                // may be in this same batch and need it to be opened. A further welcome does not
                // replace an existing seal.
                if (welcome && !seal_ && !(kTransportProtectsItself && welcome->key == PublicKey{})) {
                    seal_ = Seal::agree(Seal::Side::Client, *keys_, welcome->key);
                    if (!seal_) {
                        // Set before disconnecting, so onDisconnectedEvent reports this reason and
                        // a resuming client gives up instead of trying again.
                        closeCode_ = ErrorCode::ProtocolError;
                        closeMessage_ = "the server does not seal the connection";
                        log_.error(closeMessage_);
                        transport_->disconnect();
                        continue;
                    }
                }
                inbound_.push_back(std::move(in));
                break;
            }
        }
    }
}

void Client::process(const ServerMessage& message) {
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            bool room = state_ == ClientState::InRoom;
            if constexpr (std::is_same_v<M, msg::Welcome>) onWelcome();
            else if constexpr (std::is_same_v<M, msg::Failure>) onFailure(m);
            else if constexpr (std::is_same_v<M, msg::LobbyJoined>) {
                lobbyRequested_ = false;
                if (state_ != ClientState::Connected) return;
                inLobby_ = true;
                listBatchOpen_ = false;
                notify([](ClientListener& l) { l.onJoinedLobby(); });
            } else if constexpr (std::is_same_v<M, msg::RoomList>) onRoomList(m);
            else if constexpr (std::is_same_v<M, msg::RoomJoined>) onRoomJoined(m);
            else if constexpr (std::is_same_v<M, msg::RoomLeft>) onRoomLeft();
            else if constexpr (std::is_same_v<M, msg::SeatToken>) onSeatToken(m);
            else if constexpr (std::is_same_v<M, msg::Redirect>) onRedirect(m);
            else if constexpr (std::is_same_v<M, msg::Closing>) {
                // Kept until the transport reports the end, where it takes precedence over the
                // transport's own code.
                closeCode_ = m.code;
                closeMessage_ = m.message;
                log_.error("server closes the connection: ", errorName(m.code), ": ", m.message);
            } else if (!room) return;  // the rest belongs to a room this device is in
            else if constexpr (std::is_same_v<M, msg::ParticipantEntered>) onParticipantEntered(m);
            else if constexpr (std::is_same_v<M, msg::ParticipantLeft>) onParticipantLeft(m);
            else if constexpr (std::is_same_v<M, msg::MasterChanged>) onMasterChanged(m);
            else if constexpr (std::is_same_v<M, msg::RoomUpdated>) onRoomUpdated(m);
            else if constexpr (std::is_same_v<M, msg::ParticipantUpdated>) onParticipantUpdated(m);
            else if constexpr (std::is_same_v<M, msg::CallEvent>) onCallEvent(m);
            else if constexpr (std::is_same_v<M, msg::StateEvent>) onStateEvent(m);
            else if constexpr (std::is_same_v<M, msg::Created>) onCreated(m.object);
            else if constexpr (std::is_same_v<M, msg::Destroyed>) onDestroyed(m.view);
            else if constexpr (std::is_same_v<M, msg::ParticipantAway>) onParticipantAway(m.number, true);
            else if constexpr (std::is_same_v<M, msg::ParticipantBack>) onParticipantAway(m.number, false);
        },
        message);
}

void Client::onWelcome() {
    // The same welcome starts three things: a resuming client asks for its old seat, a redirected
    // one claims the seat set aside for it, and a new session tells the listeners it is connected.
    if (state_ == ClientState::Reconnecting) {
        send(msg::Resume{seatToken_});
        return;
    }
    if (redirecting_) {
        // The properties go before the claim, so the new server has them when the seat is taken.
        if (!localProperties_.empty()) send(msg::SetParticipantProperties{localProperties_});
        send(msg::ClaimSeat{redirectToken_});
        return;
    }
    if (state_ != ClientState::Handshaking) return;
    state_ = ClientState::Connected;
    log_.info("connected to the server");
    if (!localProperties_.empty()) send(msg::SetParticipantProperties{localProperties_});
    notify([](ClientListener& l) { l.onConnectedToMaster(); });
    // If a listener has just requested a room, the state is Joining and joinLobby() does nothing.
    if (autoJoinLobby_) joinLobby();
}

void Client::onFailure(const msg::Failure& m) {
    log_.info("request refused: ", errorName(m.code), ": ", m.message);
    bool joining = state_ == ClientState::Joining;
    // A seat that could not be claimed fails the request that was sent on.
    const bool redirected = joining && redirecting_;
    // A refused ClaimSeat is reported as the request the game made: with JoinRoom in redirectOp_,
    // listeners get onJoinRoomFailed.
    const std::int32_t op = redirected && m.op == clientOp<msg::ClaimSeat>() ? redirectOp_ : m.op;
    if (redirected) redirecting_ = false;
    if (op == clientOp<msg::CreateRoom>() && joining) {
        // The state is set back before the callback, so a listener can send its next request from
        // inside it.
        state_ = ClientState::Connected;
        notify([&](ClientListener& l) { l.onCreateRoomFailed(m.code, m.message); });
    } else if (op == clientOp<msg::JoinRoom>() && joining) {
        state_ = ClientState::Connected;
        notify([&](ClientListener& l) { l.onJoinRoomFailed(m.code, m.message); });
    } else if (op == clientOp<msg::JoinRandom>() && joining) {
        state_ = ClientState::Connected;
        notify([&](ClientListener& l) { l.onJoinRandomFailed(m.code, m.message); });
    } else if (m.op == clientOp<msg::JoinLobby>()) {
        lobbyRequested_ = false;
    } else if (m.op == clientOp<msg::SetNickname>()) {
        // The room keeps the name it knows.
        nickname_ = roomNickname_;
        if (inRoom()) participants_.at(localNumber_)->nickname = roomNickname_;
    } else if (m.op == clientOp<msg::Resume>() && state_ == ClientState::Reconnecting) {
        // A refused resume ends the session at once instead of leading to another attempt.
        finishDisconnect(true, m.code, m.message);
    }
    // The lobby was left with the process the request was sent on from.
    if (redirected && autoJoinLobby_ && state_ == ClientState::Connected) joinLobby();
}

void Client::onRoomList(const msg::RoomList& m) {
    if (!inLobby_) return;
    if (!listBatchOpen_) {
        // A list may take several messages. They are gathered apart, from an empty list or a copy
        // of the current one, so listeners do not see half an update. {A, B} with rooms {B, C} and
        // removed {A} ends as {B, C}.
        roomListPending_ = m.reset ? std::vector<RoomInfo>{} : roomList_;
        listBatchOpen_ = true;
    }
    for (const RoomInfo& info : m.rooms) {
        auto it = std::find_if(roomListPending_.begin(), roomListPending_.end(),
                               [&](const RoomInfo& r) { return r.name == info.name; });
        if (it != roomListPending_.end()) *it = info;
        else roomListPending_.push_back(info);
    }
    for (const std::string& name : m.removed)
        std::erase_if(roomListPending_, [&](const RoomInfo& r) { return r.name == name; });
    if (!m.last) return;
    listBatchOpen_ = false;
    roomList_ = std::move(roomListPending_);
    // A moved-from vector has no specified content, so it is emptied explicitly.
    roomListPending_.clear();
    notify([&](ClientListener& l) { l.onRoomListUpdate(roomList_); });
}

// Fills in the room before any callback runs. The room's objects then go to the front of inbound_
// in reverse order: pushing C, B, A makes them come out as A, B, C, ahead of messages already
// waiting.
void Client::onRoomJoined(const msg::RoomJoined& m) {
    if (state_ == ClientState::Reconnecting) return onResumed(m);
    if (state_ != ClientState::Joining) return;
    state_ = ClientState::InRoom;
    redirecting_ = false;
    inLobby_ = false;
    roomList_.clear();
    room_ = {m.name, m.open, m.visible, m.maxPlayers, m.properties};
    participants_.clear();
    for (const ParticipantInfo& info : m.participants)
        participants_[info.number] =
            std::make_unique<Participant>(Participant{info.number, info.nickname, info.properties, info.number == m.local});
    localNumber_ = m.local;
    masterNumber_ = m.master;
    // The server's list decides the name this room knows; a refused change falls back to it.
    if (const Participant* self = participant(m.local)) roomNickname_ = self->nickname;
    views_.clear();
    lastViewId_ = 0;
    hasLoadedScene_ = false;
    log_.info("in room ", m.name, " as participant ", m.local);
    if (m.created) notify([](ClientListener& l) { l.onCreatedRoom(); });
    notify([](ClientListener& l) { l.onJoinedRoom(); });
    if (state_ != ClientState::InRoom) return;  // a listener left at once
    syncSceneFromRoom();
    // Buffered creations come next, after a scene the sync may be loading.
    for (auto it = m.objects.rbegin(); it != m.objects.rend(); ++it)
        inbound_.push_front({Inbound::Kind::Message, msg::Created{*it}, {}});
}

void Client::clearRoom() {
    std::map<ViewId, ViewRecord> views;
    // The views are swapped out first, so views_ is already empty when the handler runs and
    // changes to it cannot disturb the loop.
    views.swap(views_);
    if (handler_)
        for (const auto& [view, record] : views) handler_->destroyObject(view);
    participants_.clear();
    localNumber_ = 0;
    masterNumber_ = 0;
    room_ = {};
}

void Client::onRoomLeft() {
    if (state_ != ClientState::Leaving) return;
    clearRoom();
    state_ = ClientState::Connected;
    notify([](ClientListener& l) { l.onLeftRoom(); });
    // A listener may have requested another room or disconnected; then the rest no longer applies.
    if (state_ != ClientState::Connected) return;
    notify([](ClientListener& l) { l.onConnectedToMaster(); });
    if (autoJoinLobby_) joinLobby();
}

void Client::onParticipantEntered(const msg::ParticipantEntered& m) {
    const ParticipantInfo& info = m.participant;
    auto& slot = participants_[info.number];
    slot = std::make_unique<Participant>(Participant{info.number, info.nickname, info.properties, false});
    const Participant& p = *slot;
    notify([&](ClientListener& l) { l.onParticipantEntered(p); });
}

void Client::onParticipantLeft(const msg::ParticipantLeft& m) {
    auto it = participants_.find(m.number);
    if (it == participants_.end()) return;
    // Taken out of the map first, so listeners see the room without the participant but can still
    // read its data.
    std::unique_ptr<Participant> gone = std::move(it->second);
    participants_.erase(it);
    notify([&](ClientListener& l) { l.onParticipantLeft(*gone); });
}

void Client::onMasterChanged(const msg::MasterChanged& m) {
    // This also moves the ownership of the scene's views, since ownerOf answers with this number.
    masterNumber_ = m.number;
    if (const Participant* p = participant(m.number)) notify([&](ClientListener& l) { l.onMasterChanged(*p); });
}

void Client::onRoomUpdated(const msg::RoomUpdated& m) {
    // Changes of open and visible are taken over without a callback; changed properties are
    // reported.
    if (m.open) room_.open = *m.open;
    if (m.visible) room_.visible = *m.visible;
    if (m.properties.empty()) return;
    mergeProperties(room_.properties, m.properties);
    notify([&](ClientListener& l) { l.onRoomPropertiesChanged(m.properties); });
    // inRoom() is asked again because a listener may just have left.
    if (m.properties.count(kSceneProperty) && inRoom()) syncSceneFromRoom();
}

void Client::onParticipantUpdated(const msg::ParticipantUpdated& m) {
    auto it = participants_.find(m.number);
    if (it == participants_.end()) return;
    Participant& p = *it->second;
    if (m.nickname) p.nickname = *m.nickname;
    if (m.nickname && p.local) roomNickname_ = *m.nickname;
    if (m.properties.empty()) return;
    mergeProperties(p.properties, m.properties);
    notify([&](ClientListener& l) { l.onParticipantPropertiesChanged(p, m.properties); });
}

void Client::onCallEvent(const msg::CallEvent& m) { deliverCall({m.view, m.method, m.args, m.sender}); }

void Client::onStateEvent(const msg::StateEvent& m) {
    // Only the view's owner streams its state (the server checks too).
    if (!handler_ || m.sender != ownerOf(m.view)) return;
    // The handler's serializeState serves both directions: with a reading stream it receives
    // values, with a writing one it supplies them.
    StateStream stream = StateStream::forReading(m.values);
    handler_->serializeState(m.view, stream);
}

void Client::onCreated(const ObjectCreated& object) {
    if (!inRoom()) return;
    const ObjectSpawn& s = object.spawn;
    // Recorded before the handler runs, so isMine already answers for the new view inside
    // createObject.
    views_[s.view] = {object.owner, s.path};
    if (handler_) handler_->createObject({s.view, object.owner, s.path, s.position, s.rotation, s.group});
}

void Client::onDestroyed(ViewId view) {
    // An unknown view is ignored, so a message for an object that destroy() has already removed
    // does nothing.
    if (!views_.erase(view)) return;
    if (handler_) handler_->destroyObject(view);
}

void Client::onDisconnectedEvent(ErrorCode code) {
    // A reason from the server, or one this client found itself, tells more than the transport's
    // code and comes first.
    ErrorCode cause = closeCode_ != ErrorCode::None ? closeCode_ : code;
    std::string message = closeMessage_.empty() ? errorName(cause) : closeMessage_;
    if (state_ == ClientState::Reconnecting) {
        // An attempt that reached nothing is tried again; a server that says why is believed.
        transport_.reset();
        if (closeCode_ == ErrorCode::None) return retryReconnect();
        return finishDisconnect(true, cause, message);
    }
    // Resuming needs a timeout, a room and a seat token. A deliberate close, or a loss while
    // joining or leaving, ends the session.
    if (state_ == ClientState::InRoom && cause == ErrorCode::Timeout && !seatToken_.empty()) return beginReconnect();
    finishDisconnect(state_ == ClientState::InRoom || state_ == ClientState::Leaving, cause, message);
}

// Returns to the unconnected state before the listeners are told, so connect() is possible from
// onDisconnected. A client that was in a room gets onLeftRoom first.
void Client::finishDisconnect(bool wasInRoom, ErrorCode cause, std::string message) {
    if (wasInRoom) clearRoom();
    state_ = ClientState::Disconnected;
    inLobby_ = false;
    lobbyRequested_ = false;
    roomList_.clear();
    transport_.reset();
    outgoing_.clear();
    seal_.reset();
    keys_.reset();
    seatToken_.clear();
    redirecting_ = false;
    log_.info("disconnected: ", message);
    if (wasInRoom) notify([](ClientListener& l) { l.onLeftRoom(); });
    notify([&](ClientListener& l) { l.onDisconnected(cause, message); });
}

// ---- resuming a seat ----

void Client::onSeatToken(const msg::SeatToken& m) {
    seatToken_ = m.token;
    // beginReconnect turns this duration into the deadline for resuming.
    seatKeep_ = std::chrono::milliseconds(m.keepMs);
}

void Client::onParticipantAway(std::int32_t number, bool away) {
    auto it = participants_.find(number);
    if (it == participants_.end()) return;
    Participant& p = *it->second;
    p.away = away;
    if (away) notify([&](ClientListener& l) { l.onParticipantAway(p); });
    else notify([&](ClientListener& l) { l.onParticipantBack(p); });
}

// The room stays as it was (participants, objects) while the client tries.
void Client::beginReconnect() {
    state_ = ClientState::Reconnecting;
    // Nothing of the old connection is of use: a resume brings the room's state anew, and queued
    // bytes may be sealed with the old keys.
    transport_.reset();
    outgoing_.clear();
    inbound_.clear();
    held_ = false;
    attempts_ = 0;
    const Clock::time_point now = Clock::now();
    reconnectUntil_ = now + seatKeep_;
    nextAttempt_ = now + kFirstRetry;
    log_.info("connection lost in room ", room_.name, "; resuming the seat for up to ",
              std::chrono::duration_cast<std::chrono::seconds>(seatKeep_).count(), " s");
    notify([](ClientListener& l) { l.onReconnecting(); });
}

void Client::attemptReconnect(Clock::time_point now) {
    if (now < nextAttempt_) return;
    ++attempts_;
    // A close reason left from before would make onDisconnectedEvent give up instead of trying
    // again.
    closeCode_ = ErrorCode::None;
    closeMessage_.clear();
    keys_.emplace();  // every connection seals with keys of its own
    seal_.reset();
    auto transport = std::make_unique<ClientTransport>(log_);
    // The shorter timeout counts: with a setting of 5000 ms an attempt still ends after 1500 ms.
    if (transport->start(settings_.host, settings_.port, std::min(settings_.timeoutMs, kAttemptTimeoutMs)))
        transport_ = std::move(transport);
    else
        retryReconnect();
}

void Client::retryReconnect() {
    const Clock::time_point now = Clock::now();
    // After attempts 1, 2 and 3 this gives 500, 1000 and 2000 ms, the last cut to 1000 by the cap.
    // The shift stops at 3, so a high count cannot overflow.
    const auto wait = std::min<Clock::duration>(kFirstRetry * (1 << std::min(attempts_, 3)), kLongestRetry);
    // Gives up when the next attempt would start after the seat's time has run out.
    if (now + wait >= reconnectUntil_)
        return finishDisconnect(true, ErrorCode::Timeout, "the connection was lost and could not be resumed");
    nextAttempt_ = now + wait;
}

// Back in the same seat: what changed meanwhile arrives as the room now is.
void Client::onResumed(const msg::RoomJoined& m) {
    state_ = ClientState::InRoom;
    room_ = {m.name, m.open, m.visible, m.maxPlayers, m.properties};
    // Those still in this map after the loop left during the break; it keeps them alive until the
    // listeners have been told.
    std::map<std::int32_t, std::unique_ptr<Participant>> before;
    before.swap(participants_);
    for (const ParticipantInfo& info : m.participants) {
        participants_[info.number] =
            std::make_unique<Participant>(Participant{info.number, info.nickname, info.properties, info.number == m.local});
        before.erase(info.number);
    }
    localNumber_ = m.local;
    masterNumber_ = m.master;
    // Objects are compared by view id, so those still there keep their local state. With A and B
    // here and B and C in the message, A is destroyed, B is left alone and C is created.
    std::set<ViewId> live;
    for (const ObjectCreated& o : m.objects) live.insert(o.spawn.view);
    for (auto it = views_.begin(); it != views_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        const ViewId gone = it->first;
        it = views_.erase(it);
        if (handler_) handler_->destroyObject(gone);
    }
    for (const ObjectCreated& o : m.objects)
        if (!views_.count(o.spawn.view)) onCreated(o);
    log_.info("resumed room ", m.name, " as participant ", m.local, " after ", attempts_, " attempts");
    for (const auto& entry : before) notify([&](ClientListener& l) { l.onParticipantLeft(*entry.second); });
    notify([](ClientListener& l) { l.onReconnected(); });
    syncSceneFromRoom();
}

// ---- following a room to another server process ----

// The connection moves: the seat set aside there is claimed after the handshake.
void Client::onRedirect(const msg::Redirect& m) {
    // Only a request still waiting can be sent on, and a second redirect before it is settled is
    // ignored.
    if (state_ != ClientState::Joining || redirecting_) return;
    ClientSettings there = settings_;
    auto transport = std::make_unique<ClientTransport>(log_);
    // A colon is required because parseAddress accepts a bare host and would keep the current
    // server's port. The old connection stays in use until the new transport has started, so a
    // failure here is just a failed request.
    if (m.address.find(':') == std::string::npos || !ClientSettings::parseAddress(m.address, there) ||
        !transport->start(there.host, there.port, settings_.timeoutMs)) {
        log_.error("cannot follow the room to ", m.address);
        return onFailure(msg::Failure{m.op, ErrorCode::RoomNotFound, "the room's server cannot be reached"});
    }
    log_.info("the room is on ", m.address, ": connecting there");
    flushOutgoing(Clock::time_point::max());
    transport_->disconnect();
    // The old transport lives on until its close has gone through; pollTransport then drops it.
    leaving_ = std::move(transport_);
    transport_ = std::move(transport);
    // A later resume must reach this server, so the new address replaces the old one.
    settings_.host = there.host;
    settings_.port = there.port;
    keys_.emplace();
    seal_.reset();
    inbound_.clear();
    // Bytes sealed for the old connection would not open on the new one.
    outgoing_.clear();
    closeCode_ = ErrorCode::None;
    closeMessage_.clear();
    inLobby_ = false;
    lobbyRequested_ = false;
    roomList_.clear();
    redirecting_ = true;
    redirectOp_ = m.op;
    redirectToken_ = m.token;
}

// ---- sending ----

bool Client::send(const ClientMessage& message, std::uint8_t channel) {
    // True means the message is queued, not that it was delivered; flushOutgoing hands the queue
    // to the transport.
    if (!transport_) return false;
    // While resuming, only the handshake and the resume go out: the server takes nothing before them.
    if (state_ == ClientState::Reconnecting && !std::holds_alternative<msg::Hello>(message) &&
        !std::holds_alternative<msg::Resume>(message))
        return false;
    std::string error;
    if (!encode(message, scratch_, &error)) {
        log_.error("message not sent: ", error);
        return false;
    }
    std::size_t cap = channel == kChannelState ? kMaxStateBytes : kMaxReliableBytes;
    if (scratch_.size() > cap) {
        log_.error("message not sent: ", scratch_.size(), " bytes is over the limit of ", cap);
        return false;
    }
    // Messages are sealed when queued, so whoever changes the keys must also clear outgoing_.
    if (seal_) {
        seal_->seal(channel, scratch_, sealed_);
        outgoing_.emplace_back(channel, sealed_);
    } else {
        outgoing_.emplace_back(channel, scratch_);
    }
    return true;
}

void Client::flushOutgoing(Clock::time_point now) {
    if (outgoing_.empty() || !transport_ || now < nextSend_) return;
    // Adding a period to the largest time point would overflow, so the real time takes its place.
    nextSend_ = (now == Clock::time_point::max() ? Clock::now() : now) + period(sendRate_);
    transport_->send(outgoing_);
}

void Client::serializeViews(Clock::time_point now) {
    if (now < nextSerialize_ || !handler_) return;
    // Adding to the planned time keeps the rate steady: at 10 per second, a call 30 ms late still
    // plans the next one 100 ms after the old plan. After a longer gap the next line starts
    // afresh, so missed rounds do not follow in a burst.
    nextSerialize_ += period(serializationRate_);
    if (nextSerialize_ < now) nextSerialize_ = now + period(serializationRate_);
    for (ViewId view : observed_) {
        if (!isMine(view)) continue;
        StateStream stream = StateStream::forWriting();
        handler_->serializeState(view, stream);
        if (stream.overflowed()) {
            log_.error("state of view ", view, " has more than ", kMaxStateValues, " values; not sent");
            // A state that is too large is left out whole, and the other views are still sent.
            continue;
        }
        if (!stream.values().empty()) send(msg::StateRequest{view, stream.values()}, kChannelState);
    }
}

}  // namespace ef::net
