#pragma once
// One device (a runtime with physics, animation, user interface and the
// online service, reading the shipped content) and room service peers (bare
// clients driven by the test), against a room service on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>

#include "engine/animation/animation_system.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/all_components.h"
#include "game/online/net_objects.h"
#include "game/online/net_view.h"
#include "game/online/online_service.h"
#include "net/server/server.h"
#include "tests/net/client_fixture.h"

namespace ef::game::test {

using net::testing_support::Peer;

class OnlineTest : public ::testing::Test {
protected:
    using ms = std::chrono::milliseconds;

    OnlineTest() {
        net::ServerConfig config;
        config.port = 0;
        config.log = net::testing_support::quiet;
        config.statsInterval = std::chrono::seconds(0);
        config.service.roomListInterval = ms(20);
        server = std::make_unique<net::Server>(config);
        EXPECT_TRUE(server->start());
        address.port = server->port();
        address.timeoutMs = 3000;

        registerAllComponents();
        ContentPaths::setRoot(EF_CONTENT_DIR);
        PrefStore::setCurrent(&prefs);
        PrefStore::setSettings(&settings);
        runtime = std::make_unique<Runtime>();
        runtime->addSystem(std::make_unique<PhysicsWorld>(*runtime));
        runtime->addSystem(std::make_unique<AnimationSystem>());
        runtime->addSystem(std::make_unique<UiSystem>(*runtime));
        service = &runtime->addSystem(
            std::make_unique<OnlineService>(*runtime, OnlineOptions{"127.0.0.1:" + std::to_string(server->port())}));
        loader.install(*runtime);
        runtime->scenes().loadSceneList(EF_CONTENT_DIR);
    }
    ~OnlineTest() override {
        peers.clear();
        runtime.reset();
        PrefStore::setCurrent(nullptr);
        PrefStore::setSettings(nullptr);
    }

    net::Client& client() { return service->client(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        runtime->frame(1.0 / 60.0);
        for (auto& p : peers) {
            p->client.setIncomingHeld(false);  // a peer's scenes load at once
            p->client.service();
        }
    }
    // Runs frames (and services the peers) until `done` holds; false after the limit.
    bool pumpUntil(const std::function<bool()>& done, ms limit = ms(5000)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(ms(1));
        }
        return false;
    }
    // Runs for a while, to show that something does not happen.
    void settle(ms time = ms(200)) {
        pumpUntil([] { return false; }, time);
    }

    // A bare client in the lobby of `version`.
    Peer& peer(const std::string& nickname, const std::string& version = "0.0.0") {
        Peer& p = *peers.emplace_back(std::make_unique<Peer>());
        p.client.setNickname(nickname);
        EXPECT_TRUE(p.client.connect(address, version));
        EXPECT_TRUE(pumpUntil([&] { return p.client.isConnected() && (p.client.inLobby() || !p.client.autoJoinLobby()); }))
            << nickname << " did not connect";
        return p;
    }

    // Loads a scene of the scene list now.
    void load(const std::string& scene) { ASSERT_TRUE(runtime->scenes().loadScene(scene)); }

    Object& object(const std::string& name) {
        Object* o = runtime->find(name);
        EXPECT_TRUE(o) << "no object " << name;
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // A click and a typed text go through the user interface in the next frame, as a player's would.
    void click(const std::string& button) {
        runtime->system<UiSystem>()->clickObject(object(button), kPointer);
        frame();
    }
    void type(const std::string& field, const std::string& text) {
        EXPECT_TRUE(runtime->system<UiSystem>()->enterText(object(field), text)) << field;
        frame();
    }
    // The object of a view, on this device.
    Object* viewObject(net::ViewId id) {
        NetView* v = service->objects().find(id);
        return v ? &v->object() : nullptr;
    }
    // Waits until the peer has received a call `method`; the first one, or nothing.
    std::optional<net::RemoteCall> awaitCall(Peer& p, const std::string& method) {
        std::optional<net::RemoteCall> found;
        pumpUntil([&] {
            for (const net::RemoteCall& call : p.rec.calls)
                if (call.method == method) found = call;
            return found.has_value();
        });
        return found;
    }
    int callsNamed(const Peer& p, const std::string& method) const {
        return static_cast<int>(std::count_if(p.rec.calls.begin(), p.rec.calls.end(),
                                              [&](const net::RemoteCall& c) { return c.method == method; }));
    }

    static constexpr int kPointer = 900;

    std::unique_ptr<net::Server> server;
    net::ClientSettings address;
    PrefStore prefs;
    PrefStore settings;
    SceneLoader loader{EF_CONTENT_DIR};
    std::unique_ptr<Runtime> runtime;
    OnlineService* service = nullptr;
    std::vector<std::unique_ptr<Peer>> peers;
    log::Capture logs;
};

}  // namespace ef::game::test
