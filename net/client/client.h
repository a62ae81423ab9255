#pragma once
// The room service client for the game. Every call and every notification
// happens on the game's main thread; the connection itself is serviced on a
// thread of its own. Call service() once per frame: it delivers what arrived
// (notifications, calls, state, creations), writes the state of owned
// observed views at the serialization rate and sends at the send rate.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/client/client_listener.h"
#include "net/client/client_types.h"
#include "net/client/object_handler.h"
#include "net/protocol/codec.h"
#include "net/protocol/log.h"
#include "net/protocol/seal.h"

namespace ef::net {

class ClientTransport;

// Current room as this device sees it.
struct CurrentRoom {
    std::string name;
    bool open = true;
    bool visible = true;
    int maxPlayers = 0;
    Properties properties;
};

class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // ---- wiring ----
    void addListener(ClientListener* listener);
    void removeListener(ClientListener* listener);  // safe inside a notification
    void setObjectHandler(ObjectHandler* handler) { handler_ = handler; }
    void setLogSink(LogSink sink) { log_.setSink(std::move(sink)); }
    void setLogLevel(LogLevel level) { log_.setLevel(level); }

    // ---- connection ----
    // False when already connecting or connected, or the address or game
    // version is unusable. onConnectedToMaster follows, or onDisconnected.
    bool connect(const ClientSettings& settings, const std::string& gameVersion);
    void disconnect();
    bool isConnected() const;  // handshake done and not yet disconnected
    ClientState state() const { return state_; }
    const std::string& gameVersion() const { return gameVersion_; }
    int pingMs() const;  // ENet's round-trip time to the server
    // Messages from the server dropped because they did not open (forged, altered or replayed).
    std::uint64_t unauthenticDropped() const { return unauthentic_; }

    // The nickname is kept across connections and rooms. False when it breaks
    // the name rules (too long, control characters): nothing changes then.
    bool setNickname(const std::string& nickname);
    const std::string& nickname() const { return nickname_; }
    // Join the default lobby right after connecting and after each room left.
    void setAutoJoinLobby(bool on) { autoJoinLobby_ = on; }
    bool autoJoinLobby() const { return autoJoinLobby_; }

    // ---- lobby and matchmaking ---- (false: the request was not sent)
    bool joinLobby();
    bool inLobby() const { return inLobby_; }
    const std::vector<RoomInfo>& roomList() const { return roomList_; }
    // An empty name lets the server name the room.
    bool createRoom(const std::string& name, const RoomOptions& options);
    bool joinRoom(const std::string& name);
    bool joinRandomRoom();
    bool leaveRoom();

    // ---- the current room ----
    // A room this device is in, or tries to resume after a lost connection.
    bool inRoom() const { return state_ == ClientState::InRoom || state_ == ClientState::Reconnecting; }
    bool reconnecting() const { return state_ == ClientState::Reconnecting; }
    const CurrentRoom* room() const { return inRoom() ? &room_ : nullptr; }
    int playerCount() const { return static_cast<int>(participants_.size()); }
    // Master only; false elsewhere.
    bool setRoomOpen(bool open);
    bool setRoomVisible(bool visible);
    bool setRoomProperties(const Properties& update);  // nil values remove keys

    // Participants in order of their numbers, this device's own included.
    std::vector<const Participant*> participants() const;
    const Participant* participant(std::int32_t number) const;
    const Participant* localParticipant() const { return participant(localNumber_); }
    const Participant* master() const { return participant(masterNumber_); }
    bool isMaster() const { return inRoom() && localNumber_ == masterNumber_; }
    // Kept across rooms and published to every room joined.
    bool setLocalProperties(const Properties& update);
    const Properties& localProperties() const { return localProperties_; }

    // ---- rates ----
    void setSendRate(int perSecond);           // 1..kMaxRate
    void setSerializationRate(int perSecond);  // 1..kMaxRate
    int sendRate() const { return sendRate_; }
    int serializationRate() const { return serializationRate_; }

    // ---- scenes ----
    // On: the other participants load whatever scene the master loads.
    void setAutomaticSceneSync(bool on) { autoSceneSync_ = on; }
    bool automaticSceneSync() const { return autoSceneSync_; }
    // Holds incoming messages and asks the game to load the scene; the master
    // with automatic synchronisation on also publishes it to the room. False
    // without an object handler.
    bool loadScene(const SceneRef& scene);
    // While held, nothing that arrives is delivered; it waits, in order.
    void setIncomingHeld(bool held) { held_ = held; }
    bool incomingHeld() const { return held_; }

    // ---- networked objects ----
    // Creates a template on every device, owned by this device; the handler's
    // createObject runs at once. Returns the view id, 0 outside a room.
    ViewId instantiate(const std::string& path, Vec3 position, Quat rotation, std::int32_t group = 0);
    // Owner or master only; the handler's destroyObject runs at once.
    bool destroy(ViewId view);
    // Views below kViewIdsPerParticipant are placed in a scene and belong to
    // the room: they count as owned by the master.
    std::int32_t ownerOf(ViewId view) const;
    bool isMine(ViewId view) const;
    // Observed views have their state serialized; only the owner writes.
    void observe(ViewId view) { observed_.insert(view); }
    void unobserve(ViewId view) { observed_.erase(view); }

    // ---- remote calls ----
    // All runs here at once and on every other device; Master runs on the
    // master only (here at once when this device is the master).
    bool call(ViewId view, const std::string& method, RpcTarget target, std::vector<Value> args = {});
    bool callParticipant(ViewId view, const std::string& method, std::int32_t participant,
                         std::vector<Value> args = {});

    // ---- the frame ----
    void service();

private:
    using Clock = std::chrono::steady_clock;
    struct Inbound;
    struct ViewRecord {
        std::int32_t owner = 0;
        std::string path;
    };

    void pollTransport();
    void process(const ServerMessage& message);
    void onWelcome();
    void onFailure(const msg::Failure& m);
    void onRoomList(const msg::RoomList& m);
    void onRoomJoined(const msg::RoomJoined& m);
    void onRoomLeft();
    void onParticipantEntered(const msg::ParticipantEntered& m);
    void onParticipantLeft(const msg::ParticipantLeft& m);
    void onMasterChanged(const msg::MasterChanged& m);
    void onRoomUpdated(const msg::RoomUpdated& m);
    void onParticipantUpdated(const msg::ParticipantUpdated& m);
    void onCallEvent(const msg::CallEvent& m);
    void onStateEvent(const msg::StateEvent& m);
    void onCreated(const ObjectCreated& object);
    void onDestroyed(ViewId view);
    void onDisconnectedEvent(ErrorCode code);
    void finishDisconnect(bool wasInRoom, ErrorCode cause, std::string message);
    void onSeatToken(const msg::SeatToken& m);
    void onParticipantAway(std::int32_t number, bool away);
    void beginReconnect();
    void attemptReconnect(Clock::time_point now);
    void retryReconnect();
    void onResumed(const msg::RoomJoined& m);
    void onRedirect(const msg::Redirect& m);

    bool send(const ClientMessage& message, std::uint8_t channel = kChannelReliable);
    void flushOutgoing(Clock::time_point now);
    void serializeViews(Clock::time_point now);
    void syncSceneFromRoom();
    void clearRoom();
    void deliverCall(const RemoteCall& call);
    ViewId nextViewId();
    bool requestRoom(const ClientMessage& request);
    template <class F> void notify(F&& f);

    Logger log_;
    std::unique_ptr<ClientTransport> transport_;
    std::vector<ClientListener*> listeners_;
    int dispatching_ = 0;
    ObjectHandler* handler_ = nullptr;

    ClientState state_ = ClientState::Disconnected;
    ClientSettings settings_;
    std::string gameVersion_;
    std::string nickname_;
    std::string roomNickname_;  // the nickname the server last accepted
    Properties localProperties_;
    bool autoJoinLobby_ = true;
    bool inLobby_ = false;
    bool lobbyRequested_ = false;
    bool listBatchOpen_ = false;
    std::vector<RoomInfo> roomList_;
    std::vector<RoomInfo> roomListPending_;
    ErrorCode closeCode_ = ErrorCode::None;
    std::string closeMessage_;

    // Resuming the seat after a lost connection.
    std::string seatToken_;
    Clock::duration seatKeep_{};
    Clock::time_point reconnectUntil_{};
    // Following a room request to the server process that holds the room.
    bool redirecting_ = false;
    std::int32_t redirectOp_ = 0;  // the request sent on
    std::string redirectToken_;
    std::unique_ptr<ClientTransport> leaving_;  // the connection left behind, closing
    Clock::time_point nextAttempt_{};
    int attempts_ = 0;

    CurrentRoom room_;
    std::map<std::int32_t, std::unique_ptr<Participant>> participants_;
    std::int32_t localNumber_ = 0;
    std::int32_t masterNumber_ = 0;
    std::map<ViewId, ViewRecord> views_;
    std::set<ViewId> observed_;
    ViewId lastViewId_ = 0;

    bool autoSceneSync_ = false;
    bool held_ = false;
    bool hasLoadedScene_ = false;
    SceneRef loadedScene_;

    int sendRate_ = kDefaultSendRate;
    int serializationRate_ = kDefaultSerializationRate;
    Clock::time_point nextSend_{};
    Clock::time_point nextSerialize_{};

    // The connection's key pair from connect(), and its seal from the Welcome on.
    std::optional<KeyPair> keys_;
    std::optional<Seal> seal_;
    Bytes sealed_, opened_;
    std::uint64_t unauthentic_ = 0;

    std::deque<Inbound> inbound_;
    std::vector<std::pair<std::uint8_t, Bytes>> outgoing_;
    Bytes scratch_;
};

}  // namespace ef::net
