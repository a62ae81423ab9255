/*
 * Tests drive their clients by hand: a Peer joins a Client to a Recorder, which turns
 * notifications into strings and lists that a test can compare. ClientFixture starts one Server in
 * SetUp and keeps the peers in a vector. A test sends a request, pumps until the recorder or the
 * client shows the outcome, and then asserts on it. Clients advance on the test's own thread while
 * a pump runs, whereas the server is not pumped here and works on its own.
 */
#pragma once
// Clients and a server on 127.0.0.1 (a free port), pumped until a condition
// holds or a deadline passes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/client/client.h"
#include "net/server/server.h"

namespace ef::net::testing_support {

inline void quiet(LogLevel, std::string_view) {}

// Records every notification and every request the client makes of the game.
class Recorder : public ClientListener, public ObjectHandler {
public:
    // Holds the notifications in the order they came, with the variable part in the text, such as
    // "entered 2" or "create failed room exists". Tests compare these strings, so a change of
    // wording here changes the tests.
    std::vector<std::string> events;
    // The latest list alone: an update replaces it, while events gains another "rooms".
    std::vector<RoomInfo> rooms;
    std::vector<CreateInfo> created;
    std::vector<ViewId> destroyed;
    std::vector<RemoteCall> calls;
    std::vector<std::pair<ViewId, std::vector<Value>>> states;
    std::vector<SceneRef> scenes;
    // Supplies the outgoing state of a view. While it is empty, a writing pass adds no values.
    std::function<void(ViewId, StateStream&)> writer;

    // Compares the whole string, so "left 1" matches neither "left room" nor "left 12".
    int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    bool has(const std::string& event) const { return count(event) > 0; }

    void onConnectedToMaster() override { events.push_back("connected"); }
    void onJoinedLobby() override { events.push_back("lobby"); }
    void onRoomListUpdate(const std::vector<RoomInfo>& list) override {
        rooms = list;
        events.push_back("rooms");
    }
    void onCreatedRoom() override { events.push_back("created"); }
    void onJoinedRoom() override { events.push_back("joined"); }
    void onCreateRoomFailed(ErrorCode code, const std::string&) override { events.push_back("create failed " + std::string(errorName(code))); }
    void onJoinRoomFailed(ErrorCode code, const std::string&) override { events.push_back("join failed " + std::string(errorName(code))); }
    void onJoinRandomFailed(ErrorCode code, const std::string&) override { events.push_back("random failed " + std::string(errorName(code))); }
    void onParticipantEntered(const Participant& p) override { events.push_back("entered " + std::to_string(p.number)); }
    void onParticipantLeft(const Participant& p) override { events.push_back("left " + std::to_string(p.number)); }
    void onMasterChanged(const Participant& p) override { events.push_back("master " + std::to_string(p.number)); }
    void onLeftRoom() override { events.push_back("left room"); }
    void onReconnecting() override { events.push_back("reconnecting"); }
    void onReconnected() override { events.push_back("reconnected"); }
    void onParticipantAway(const Participant& p) override { events.push_back("away " + std::to_string(p.number)); }
    void onParticipantBack(const Participant& p) override { events.push_back("back " + std::to_string(p.number)); }
    void onDisconnected(ErrorCode code, const std::string&) override { events.push_back("disconnected " + std::string(errorName(code))); }
    void onRoomPropertiesChanged(const Properties&) override { events.push_back("room properties"); }
    void onParticipantPropertiesChanged(const Participant& p, const Properties&) override {
        events.push_back("properties " + std::to_string(p.number));
    }

    void createObject(const CreateInfo& info) override { created.push_back(info); }
    void destroyObject(ViewId view) override { destroyed.push_back(view); }
    void remoteCall(const RemoteCall& call) override { calls.push_back(call); }
    // Sending and receiving both come through here, and the stream's direction decides which. A
    // received stream becomes one entry in states, so a test can tell whose view it was.
    void serializeState(ViewId view, StateStream& stream) override {
        if (stream.isWriting()) {
            if (writer) writer(view, stream);
        } else {
            states.emplace_back(view, stream.values());
        }
    }
    // Records the scene without ending the hold on incoming messages. A test has to call
    // setIncomingHeld(false) itself, as a game would once its scene is loaded.
    void loadScene(const SceneRef& scene) override { scenes.push_back(scene); }
};

// The client is given the address of rec, so a Peer has to stay where it was built; the fixtures
// therefore keep peers behind unique_ptr.
struct Peer {
    Client client;
    Recorder rec;
    Peer() {
        client.addListener(&rec);
        client.setObjectHandler(&rec);
        client.setLogSink(quiet);
    }
};

// Services every peer until `done` holds; false after `limit`.
inline bool pumpPeers(const std::vector<std::unique_ptr<Peer>>& peers, const std::function<bool()>& done,
                      std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    // The deadline is checked first, so with a limit of zero neither service() nor done() runs.
    while (std::chrono::steady_clock::now() < until) {
        // All peers get a turn before the condition is tested, since what one client waits for
        // often depends on what another has sent.
        for (auto& p : peers) p->client.service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class ClientFixture : public testing::Test {
protected:
    void SetUp() override {
        ServerConfig config;
        config.port = 0;
        config.log = quiet;
        config.statsInterval = std::chrono::seconds(0);
        config.service.roomListInterval = std::chrono::milliseconds(20);
        // Runs after the defaults and before the server is built, so an override in a derived
        // fixture wins.
        configure(config);
        server = std::make_unique<Server>(config);
        ASSERT_TRUE(server->start());
        // Port 0 leaves the choice to the system, so the real number can be read only after
        // start().
        settings.port = server->port();
        settings.timeoutMs = 3000;
    }
    virtual void configure(ServerConfig&) {}

    // The reference stays valid when more peers are added: the vector may move its pointers, but
    // not the Peer objects.
    Peer& peer() { return *peers.emplace_back(std::make_unique<Peer>()); }

    // Services every client until `done` holds; false after five seconds.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        return pumpPeers(peers, done, limit);
    }
    // Services every client for a while (to show that something does not arrive).
    void settle(std::chrono::milliseconds time = std::chrono::milliseconds(150)) {
        // The condition never holds, so the pump runs for the full time and its false result
        // carries no news.
        pump([] { return false; }, time);
    }

    // An ASSERT that fails in these helpers returns from the helper and not from the test that
    // called it.
    void connect(Peer& p, const std::string& nickname, const std::string& version = "1") {
        p.client.setNickname(nickname);
        ASSERT_TRUE(p.client.connect(settings, version));
        ASSERT_TRUE(pump([&] { return p.rec.has("lobby"); })) << nickname << " did not reach the lobby";
    }
    void createRoom(Peer& p, const std::string& name, int maxPlayers = 2) {
        ASSERT_TRUE(p.client.createRoom(name, RoomOptions{true, true, maxPlayers, {}}));
        // A true result from createRoom means the request was accepted for sending; the room is
        // entered once the server has answered.
        ASSERT_TRUE(pump([&] { return p.client.inRoom(); }));
    }
    void joinRoom(Peer& p, const std::string& name) {
        ASSERT_TRUE(p.client.joinRoom(name));
        ASSERT_TRUE(pump([&] { return p.client.inRoom(); }));
    }

    std::unique_ptr<Server> server;
    ClientSettings settings;
    // Declared after the server and so destroyed before it: the clients go while the server still
    // exists.
    std::vector<std::unique_ptr<Peer>> peers;
};

}  // namespace ef::net::testing_support
