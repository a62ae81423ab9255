/*
 * Carries out the room client's orders on the scene, with the table from view id to NetView as the
 * link between the two. A created object enters the table through its view's own hook, which calls
 * add(), and not through createObject() itself. From then on remote calls, state and removal reach
 * it by id through find(). An order for an id without a live view is dropped. Scene loads and
 * messages are tied together: the client's hold on incoming messages is released when a scene has
 * loaded, or at once when no load was started.
 */
#include "game/online/net_objects.h"

#include <cstdio>
#include <exception>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"
#include "game/online/net_values.h"
#include "game/online/net_view.h"
#include "game/online/networked.h"
#include "game/online/template_paths.h"

namespace ef::game {
namespace {

constexpr const char* kTag = "net";

std::string viewName(net::ViewId id) { return "view " + std::to_string(id); }

// The object's x and y for log lines, to two decimals; snprintf cuts the text at the buffer's
// size.
std::string where(const Object& o) {
    const Vec3 p = o.transform().position();
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.y);
    return text;
}

}  // namespace

NetObjects::NetObjects(Runtime& runtime, net::Client& client) : runtime_(runtime), client_(client) {
    // Messages held back while a scene loads go on once it is active.
    sceneListener_ = runtime_.scenes().addSceneLoadedListener([this](const SceneEntry&) { client_.setIncomingHeld(false); });
}

// The listener captures this object, so it must be gone before the object is; the runtime
// therefore has to outlive it.
NetObjects::~NetObjects() { runtime_.scenes().removeSceneLoadedListener(sceneListener_); }

// An id counts as free when it has no entry or its entry's view is gone, and adding the same view
// twice succeeds. Only a different live view is refused, and the first one keeps the id.
bool NetObjects::add(NetView& view) {
    Ref<NetView>& slot = views_[view.id()];
    if (slot && slot.get() != &view) {
        log::warning(viewName(view.id()) + " of " + view.object().name() + " is taken by " + slot->object().name(), kTag);
        return false;
    }
    slot = &view;
    return true;
}

void NetObjects::remove(const NetView& view) {
    auto it = views_.find(view.id());
    // The entry goes if it is this view's or a dead one. A view that was refused in add()
    // therefore cannot remove the one that holds the id.
    if (it != views_.end() && (!it->second || it->second.get() == &view)) views_.erase(it);
}

NetView* NetObjects::find(net::ViewId id) const {
    auto it = views_.find(id);
    // Null both for an unknown id and for an entry whose view is gone.
    return it == views_.end() ? nullptr : it->second.get();
}

// Each failure (unknown path, loader exception, missing template, no NetView) is logged and leaves
// no object behind.
void NetObjects::createObject(const net::CreateInfo& info) {
    const std::optional<std::string> file = onlineTemplateFile(info.path);
    if (!file) {
        log::warning("creation of " + viewName(info.view) + ": no template path \"" + info.path + "\"", kTag);
        return;
    }
    TemplateRef tmpl{*file, nullptr};
    try {
        // Without a loader the tree stays null; an exception from the loader ends this one
        // creation and does not reach the client.
        if (runtime_.templateLoader()) tmpl.tree = runtime_.templateLoader()(*file);
    } catch (const std::exception& e) {
        log::warning("creation of " + viewName(info.view) + ": " + e.what(), kTag);
        return;
    }
    if (!tmpl) {
        log::warning("creation of " + viewName(info.view) + ": template " + *file + " not found", kTag);
        return;
    }
    // Created under an inactive holder, the copy runs no hooks until its view has its id.
    Object& holder = runtime_.createObject("network spawn");
    holder.setActive(false);
    Object* root = runtime_.instantiate(tmpl, fromNet(info.position), fromNet(info.rotation), &holder.transform());
    NetView* view = root ? root->getComponent<NetView>() : nullptr;
    if (view) {
        // The id has to be set before the move out of the holder: that move lets the hooks run,
        // and NetView::onCreated() registers under the id it finds then.
        view->assign(info.view);
        root->transform().setParent(nullptr, true);
        log::info("created " + root->name() + ", " + viewName(info.view) + " of participant " +
                      std::to_string(info.owner) + ", at " + where(*root),
                  kTag);
    } else {
        log::warning("creation of " + viewName(info.view) + ": template " + *file + " has no NetView", kTag);
    }
    // By now a good copy has left the holder. One without a NetView is still under it and is
    // destroyed with it.
    runtime_.destroy(holder);
}

// Networked objects attached to the one that goes stay: they have views of their own.
void NetObjects::destroyObject(net::ViewId view) {
    NetView* v = find(view);
    if (!v) return;
    // Taken out of the table first, so that calls and state for this id find no target while the
    // object is being destroyed.
    views_.erase(view);
    Object& object = v->object();
    log::info("removed " + object.name() + ", " + viewName(view) + ", at " + where(object), kTag);
    // Gathered in a list first, because setParent() changes the children being walked. Only direct
    // children with a NetView of their own are moved out.
    std::vector<Transform*> attached;
    for (Transform* child : object.transform().children())
        if (child->object().getComponent<NetView>()) attached.push_back(child);
    for (Transform* child : attached) child->setParent(nullptr, true);
    runtime_.destroy(object);
}

void NetObjects::remoteCall(const net::RemoteCall& call) {
    NetView* view = find(call.view);
    if (!view || view->object().destroyPending()) return;  // the object is gone here: the call has no target
    // Components are asked in their order on the object and the first to return true ends the
    // search, so two that accept the same method would not both get the call.
    for (const auto& component : view->object().components())
        if (auto* receiver = dynamic_cast<NetReceiver*>(component.get()); receiver && receiver->receiveCall(call))
            return;
    log::warning("remote call " + call.method + " on " + viewName(call.view) + " (" + view->object().name() +
                     "): no component takes it",
                 kTag);
}

void NetObjects::serializeState(net::ViewId view, net::StateStream& stream) {
    if (NetView* v = find(view); v && !v->object().destroyPending()) v->serialize(stream);
}

void NetObjects::loadScene(const net::SceneRef& scene) {
    SceneManager& scenes = runtime_.scenes();
    // The reference is a variant; visiting it picks the loadScene() overload for the type it
    // holds.
    const bool requested = std::visit([&](const auto& s) { return scenes.loadScene(s); }, scene);
    if (!requested) client_.setIncomingHeld(false);  // nothing loads: nothing to wait for
}

}  // namespace ef::game
