/*
 * Keeps the client's connection to the room service and decides where it leads. Each frame
 * processInput pumps the client, whose events come back through the listener and the networked
 * objects. connect() dials the target that settings() picks, or, while another version is
 * connected, stores the wanted version and disconnects; onDisconnected then calls connect() again
 * to finish the change.
 */
#include "game/online/online_service.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/pref_store.h"
#include "game/online/net_objects.h"
#include "game/online/online_notice.h"

namespace ef::game {
namespace {

constexpr const char* kTag = "net";

void toGameLog(net::LogLevel level, std::string_view message) {
    // Errors from the network layer appear in the game's log as warnings, the other levels as
    // info.
    if (level == net::LogLevel::Error) log::warning(message, kTag);
    else log::info(message, kTag);
}

}  // namespace

OnlineService::OnlineService(Runtime& runtime, OnlineOptions options)
    : runtime_(runtime), options_(std::move(options)), objects_(std::make_unique<NetObjects>(runtime, client_)) {
    client_.setLogSink(toGameLog);
    client_.setObjectHandler(objects_.get());
    client_.addListener(this);
}

OnlineService::~OnlineService() {
    // The listener goes first, so that the disconnect below cannot reach onDisconnected and start
    // a stored reconnect.
    client_.removeListener(this);
    client_.setObjectHandler(nullptr);
    client_.disconnect();
}

OnlineService* OnlineService::of(const Runtime& runtime) { return runtime.system<OnlineService>(); }

void OnlineService::processInput() {
    if (!notice_) notice_ = &OnlineNotice::create(runtime_);
    client_.service();
}

std::optional<net::ClientSettings> OnlineService::settings() {
    const PrefStore& store = PrefStore::settings();
    net::ClientSettings settings;
    if (store.hasKey(kAppIdKey)) settings.appId = store.getString(kAppIdKey);
    std::string address = options_.server.empty() ? store.getString(kServerKey) : options_.server;
    if (!address.empty()) {
        if (net::ClientSettings::parseAddress(address, settings)) return settings;
        // A malformed address ends the search: there is no fallback to the embedded service, and
        // connect() returns false.
        log::warning("room service address \"" + address + "\" is not HOST:PORT", kTag);
        return std::nullopt;
    }
    net::EmbeddedOptions embedded;
    embedded.hostLan = options_.hostLan;
    embedded.server.service.appId = settings.appId;
    embedded.server.log = toGameLog;
    std::optional<net::ClientSettings> local = embedded_.ensure(embedded);
    if (!local) log::warning("no room service on 127.0.0.1 and none could be started here", kTag);
    return local;
}

bool OnlineService::connect(const std::string& gameVersion) {
    if (client_.state() != net::ClientState::Disconnected) {
        if (client_.gameVersion() == gameVersion) return false;
        reconnectVersion_ = gameVersion;
        client_.disconnect();
        return true;
    }
    // Forgets any stored version, so that a later loss of this connection does not trigger a
    // reconnect.
    reconnectVersion_.clear();
    std::optional<net::ClientSettings> target = settings();
    return target && client_.connect(*target, gameVersion);
}

bool OnlineService::connectedAs(const std::string& gameVersion) const {
    return client_.isConnected() && client_.gameVersion() == gameVersion;
}

bool OnlineService::inRoomOf(const std::string& gameVersion) const {
    return client_.inRoom() && client_.gameVersion() == gameVersion;
}

void OnlineService::onDisconnected(net::ErrorCode, const std::string&) {
    if (reconnectVersion_.empty()) return;
    // Taken into a local because connect() clears reconnectVersion_ before it uses its argument,
    // which therefore must not refer to that member.
    std::string version = std::move(reconnectVersion_);
    connect(version);
}

}  // namespace ef::game
