#pragma once
// What the game does for the client: it creates and destroys the networked
// objects, runs remote calls, serializes observed state and loads scenes. The
// client never touches game objects itself.
#include "net/client/client_types.h"
#include "net/client/state_stream.h"

namespace ef::net {

class ObjectHandler {
public:
    virtual ~ObjectHandler() = default;

    // Create the template at the position and rotation and give it the view id.
    // Called at once for this device's own creations, and when another
    // participant's creation arrives (also the buffered ones on joining).
    virtual void createObject(const CreateInfo& info) = 0;
    // The view's object is destroyed on every device.
    virtual void destroyObject(ViewId view) = 0;
    // Run `call.method` on the object of `call.view` with `call.args`.
    virtual void remoteCall(const RemoteCall& call) = 0;
    // Write (owner, at the serialization rate) or read (other copies, when a
    // state arrives) the observed state of the view.
    virtual void serializeState(ViewId view, StateStream& stream) = 0;
    // Load the scene. Incoming messages are held until the game calls
    // Client::setIncomingHeld(false) once the scene is active.
    virtual void loadScene(const SceneRef& scene) = 0;
};

}  // namespace ef::net
