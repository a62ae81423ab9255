#pragma once
// The room service in the game: a runtime module that owns the client, the
// networked objects and, when the game serves the room service itself, the
// in-process server. Its processInput pumps the client once per frame, so
// notifications, remote calls, state and creations arrive on the main thread
// before the frame's hooks.
//
//   runtime.addSystem(std::make_unique<ef::game::OnlineService>(runtime, options));
//
// Where connect() goes: OnlineOptions::server ("HOST:PORT"), else the settings
// key "onlineServer" (PrefStore::settings()), else the embedded default:
// 127.0.0.1 on the service port, started in-process when nothing answers there
// (with hostLan: served on every interface at once). "onlineAppId" in the
// settings names the application (default "emberfrost").
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "net/client/client.h"
#ifdef __EMSCRIPTEN__
#include "net/client/page_service.h"
#else
#include "net/client/embedded_service.h"
#endif

namespace ef {
class Runtime;
}

namespace ef::game {

class NetObjects;
class OnlineNotice;

struct OnlineOptions {
    std::string server;    // "HOST:PORT"; empty: the settings, else the embedded default
    bool hostLan = false;  // the embedded default serves every interface
};

class OnlineService final : public System, private net::ClientListener {
public:
    static constexpr const char* kServerKey = "onlineServer";
    static constexpr const char* kAppIdKey = "onlineAppId";

    explicit OnlineService(Runtime& runtime, OnlineOptions options = {});
    ~OnlineService() override;
    OnlineService(const OnlineService&) = delete;
    OnlineService& operator=(const OnlineService&) = delete;

    // The service of a runtime; null when the game runs without one.
    static OnlineService* of(const Runtime& runtime);

    net::Client& client() { return client_; }
    const net::Client& client() const { return client_; }
    NetObjects& objects() { return *objects_; }
    // What the player is told when online play breaks off; created with the first frame.
    OnlineNotice* notice() const { return notice_.get(); }

    // Connects with `gameVersion`. Connected with another version, it leaves
    // that connection first and connects once it is closed. False when already
    // connected or connecting with this version, or when no service is reachable.
    bool connect(const std::string& gameVersion);
    // Connected (handshake done) with `gameVersion`.
    bool connectedAs(const std::string& gameVersion) const;
    // Whether the device is in a room of `gameVersion`.
    bool inRoomOf(const std::string& gameVersion) const;

    void processInput() override;

private:
    std::optional<net::ClientSettings> settings();
    void onDisconnected(net::ErrorCode cause, const std::string& message) override;

    Runtime& runtime_;
    OnlineOptions options_;
#ifdef __EMSCRIPTEN__
    net::PageService embedded_;  // the page's own host
#else
    net::EmbeddedService embedded_;  // outlives the client connected to it
#endif
    net::Client client_;
    std::unique_ptr<NetObjects> objects_;
    std::string reconnectVersion_;  // connect with this once the current connection closes
    Ref<OnlineNotice> notice_;
};

}  // namespace ef::game
