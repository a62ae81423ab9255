/*
 * Lets the room's master pick a colour and start the match. The choice stays in red on the
 * master's device until startMatch publishes it, and masterChoseRed reads it back from the room on
 * any device.
 */
#include "game/online/current_room_canvas.h"

#include "engine/ui/ui_button.h"
#include "game/online/online_names.h"

namespace ef::game {

void CurrentRoomCanvas::describe(ClassBuilder<CurrentRoomCanvas>& c) {
    c.method("OnClickStartSync", &CurrentRoomCanvas::OnClickStartSync)
        .method("OnClickStartDelayed", &CurrentRoomCanvas::OnClickStartDelayed)
        .method("SLNVRed", &CurrentRoomCanvas::SLNVRed)
        .method("SLNVBlue", &CurrentRoomCanvas::SLNVBlue)
        .field("masterButtons", &CurrentRoomCanvas::masterButtons);
}

void CurrentRoomCanvas::onStart() {
    Instance = this;
    red = true;
}

// The role can move to this device (the master left), so it is read every frame.
void CurrentRoomCanvas::onFrame() {
    const bool on = master();
    for (const Ref<UiButton>& button : masterButtons)
        if (UiButton* b = button.get()) b->setInteractable(on);
}

bool CurrentRoomCanvas::master() const {
    const net::Client* c = client();
    return c && c->isMaster();
}

void CurrentRoomCanvas::SLNVRed() {
    // Checked here as well as in onFrame, so a call from another device changes nothing even if
    // its button is still enabled.
    if (master()) red = true;
}

void CurrentRoomCanvas::SLNVBlue() {
    if (master()) red = false;
}

void CurrentRoomCanvas::OnClickStartSync() {
    if (master()) startMatch();
}

void CurrentRoomCanvas::OnClickStartDelayed() {
    if (!master()) return;
    // The room is closed and hidden before the match starts, so that nobody new joins during the
    // load.
    client()->setRoomOpen(false);
    client()->setRoomVisible(false);
    startMatch();
}

void CurrentRoomCanvas::startMatch() {
    net::Client* c = client();
    // Both callers have passed master(), so the client exists. The colour is published before the
    // load request.
    c->setRoomProperties({{online::kRedKey, red}});
    c->loadScene(std::string(online::kMatchScene));
}

bool CurrentRoomCanvas::masterChoseRed(const net::Client& client) {
    const net::CurrentRoom* room = client.room();
    if (!room) return true;
    auto it = room->properties.find(online::kRedKey);
    // A missing property, like a missing room, counts as red.
    return it == room->properties.end() ? true : net::valueOr<bool>(it->second, true);
}

}  // namespace ef::game
