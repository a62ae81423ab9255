#pragma once
// The networked identity of an object: which view it is, whether this device
// owns it, remote calls by name, and the components whose state travels.
//
// A view placed in a scene has its `viewID` set there (1 to 999); it belongs
// to the room and counts as owned by this device exactly when the device is
// the room's master. Objects created through the service get their id from it
// before their hooks run. `observed` names, in order, the component classes on
// the object whose state the owner writes and the other copies read.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "net/client/client_types.h"
#include "net/client/state_stream.h"

namespace ef::game {

class OnlineService;

class NetView : public Component {
public:
    static constexpr const char* kClassName = "NetView";
    static void describe(ClassBuilder<NetView>& c);

    int viewID = 0;                     // scene: the id of a view placed in a scene
    std::vector<std::string> observed;  // scene: component classes whose state travels

    net::ViewId id() const { return assigned_ ? assigned_ : viewID; }
    // The owning participant's number; 0 outside a room or for an unknown view.
    std::int32_t owner() const;
    bool isMine() const;

    // Sends the call through the service; false when it was not sent.
    bool rpc(const std::string& method, net::RpcTarget target, std::vector<net::Value> args = {}) const;
    bool rpcTo(std::int32_t participant, const std::string& method, std::vector<net::Value> args = {}) const;

    // Writes or reads the state of the observed components, in order.
    void serialize(net::StateStream& stream);

    // The service gives a created object its id before the object's hooks run.
    void assign(net::ViewId id) { assigned_ = id; }

    void onCreated() override;
    void onDestroyed() override;

private:
    OnlineService* service() const;

    net::ViewId assigned_ = 0;
    bool registered_ = false;
};

}  // namespace ef::game
