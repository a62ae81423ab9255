#pragma once
// Base of the components that take part in online play. It gives access to
// the service and to the object's view, hears the service's notifications
// while the component is enabled, and may receive remote calls and serialize
// state (the view delivers them):
//
//   class Door : public Networked<> {
//       bool receiveCall(const net::RemoteCall& call) override;  // true: handled
//       void serializeState(net::StateStream& stream) override;
//       void onJoinedRoom() override;
//   };
//
// `Base` lets a networked component extend another component class.
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "game/online/net_view.h"
#include "game/online/online_service.h"
#include "net/client/client.h"

namespace ef::game {

// What the view hands to the components on its object.
class NetReceiver {
public:
    virtual ~NetReceiver() = default;
    // A remote call sent through this object's view; false: not this component's.
    virtual bool receiveCall(const net::RemoteCall& call) { return false; }
    // Writes (owner) or reads (other copies) this component's state.
    virtual void serializeState(net::StateStream& stream) {}
};

template <class Base = Component>
class Networked : public Base, public NetReceiver, public net::ClientListener {
public:
    OnlineService* online() const { return OnlineService::of(Base::runtime()); }
    net::Client* client() const {
        OnlineService* s = online();
        return s ? &s->client() : nullptr;
    }
    NetView* networkView() const { return Base::object().template getComponent<NetView>(); }

    void onEnabled() override {
        Base::onEnabled();
        if (net::Client* c = client()) c->addListener(this);
    }
    void onDisabled() override {
        if (net::Client* c = client()) c->removeListener(this);
        Base::onDisabled();
    }
};

}  // namespace ef::game
