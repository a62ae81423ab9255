#pragma once
// The small value types the client hands to the game.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol/messages.h"
#include "net/protocol/value.h"

namespace ef::net {

using ViewId = std::int32_t;

// A scene by name or by build index.
using SceneRef = std::variant<std::string, std::int32_t>;

// Where the client connects.
struct ClientSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = kDefaultPort;
    std::string appId = kDefaultAppId;
    int timeoutMs = kLinkTimeoutMs;  // a silent connection is dropped after this

    // "host", "host:port" or ":port"; false when the port is not a number.
    static bool parseAddress(const std::string& text, ClientSettings& inOut);
};

// A participant of the current room. The object lives until the participant
// leaves or this device leaves the room; the number is the lasting identity.
struct Participant {
    std::int32_t number = 0;
    std::string nickname;
    Properties properties;
    bool local = false;
    bool away = false;  // its connection was lost; its seat waits for it
};

// "Create template `path` at `position`/`rotation`, owned by `owner`, with view id `view`."
struct CreateInfo {
    ViewId view = 0;
    std::int32_t owner = 0;
    std::string path;
    Vec3 position;
    Quat rotation;
    std::int32_t group = 0;
};

struct RemoteCall {
    ViewId view = 0;
    std::string method;
    std::vector<Value> args;
    std::int32_t sender = 0;  // the participant that sent it, stamped by the server
};

// Reconnecting: the connection was lost in a room; the client keeps the room
// as it was and tries to resume its seat.
enum class ClientState { Disconnected, Connecting, Handshaking, Connected, Joining, InRoom, Leaving, Reconnecting };

}  // namespace ef::net
