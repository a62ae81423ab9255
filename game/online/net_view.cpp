/*
 * Ties an object to its id in the service: onCreated() enters the view in the NetObjects table and
 * onDestroyed() takes it out. Ownership and remote calls are passed to the client under that id.
 * With no service, the view answers as unowned and sends nothing.
 */
#include "game/online/net_view.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/online/net_objects.h"
#include "game/online/networked.h"
#include "game/online/online_service.h"

namespace ef::game {

void NetView::describe(ClassBuilder<NetView>& c) {
    c.field("viewID", &NetView::viewID).field("observed", &NetView::observed);
}

OnlineService* NetView::service() const { return OnlineService::of(runtime()); }

std::int32_t NetView::owner() const {
    const OnlineService* s = service();
    return s ? s->client().ownerOf(id()) : 0;
}

bool NetView::isMine() const {
    const OnlineService* s = service();
    return s && s->client().isMine(id());
}

bool NetView::rpc(const std::string& method, net::RpcTarget target, std::vector<net::Value> args) const {
    OnlineService* s = service();
    // An id of 0 means that neither the scene nor the service gave one, so there is nothing to
    // address the call to.
    return s && id() > 0 && s->client().call(id(), method, target, std::move(args));
}

bool NetView::rpcTo(std::int32_t participant, const std::string& method, std::vector<net::Value> args) const {
    OnlineService* s = service();
    return s && id() > 0 && s->client().callParticipant(id(), method, participant, std::move(args));
}

void NetView::serialize(net::StateStream& stream) {
    for (const std::string& name : observed) {
        // A name that matches no component, or one that is not a NetReceiver, is skipped. Values
        // carry no names here, so every copy needs the same list in the same order.
        auto* receiver = dynamic_cast<NetReceiver*>(object().getComponent(name));
        if (receiver) receiver->serializeState(stream);
    }
}

void NetView::onCreated() {
    OnlineService* s = service();
    if (!s || id() <= 0) return;
    registered_ = s->objects().add(*this);
    // Only a view that won its id is observed, and only if it has state to send.
    if (registered_ && !observed.empty()) s->client().observe(id());
}

// An object of this device's that goes (with its scene, or with an object it
// was attached to) goes on every device and from the room's buffer too.
void NetView::onDestroyed() {
    // A view refused for a duplicate id stops here; otherwise it would destroy the object that
    // rightly holds the id.
    if (!registered_) return;
    if (OnlineService* s = service()) {
        // Removed before the client is told, so a destroyObject() for this id finds no view and
        // returns.
        s->objects().remove(*this);
        s->client().unobserve(id());
        if (s->client().isMine(id())) s->client().destroy(id());
    }
}

}  // namespace ef::game
