#pragma once
// What the game does for the room service client: creates and destroys the
// networked objects from the templates under content/templates/online/,
// keeps the views by id, hands remote calls and state to the components of a
// view's object, and loads scenes for the service (incoming messages wait
// until the new scene is active).
#include <string>
#include <unordered_map>

#include "engine/core/handle.h"
#include "net/client/client.h"
#include "net/client/object_handler.h"

namespace ef {
class Runtime;
}

namespace ef::game {

class NetView;

class NetObjects final : public net::ObjectHandler {
public:
    NetObjects(Runtime& runtime, net::Client& client);
    ~NetObjects() override;
    NetObjects(const NetObjects&) = delete;
    NetObjects& operator=(const NetObjects&) = delete;

    // Views register while they live; false when another live view holds the id.
    bool add(NetView& view);
    void remove(const NetView& view);
    NetView* find(net::ViewId id) const;

    void createObject(const net::CreateInfo& info) override;
    void destroyObject(net::ViewId view) override;
    void remoteCall(const net::RemoteCall& call) override;
    void serializeState(net::ViewId view, net::StateStream& stream) override;
    void loadScene(const net::SceneRef& scene) override;

private:
    Runtime& runtime_;
    net::Client& client_;
    std::unordered_map<net::ViewId, Ref<NetView>> views_;
    int sceneListener_ = 0;
};

}  // namespace ef::game
