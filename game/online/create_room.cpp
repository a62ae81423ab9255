/*
 * Sends a request for a two-player room under the typed name, and logs how it went.
 */
#include "game/online/create_room.h"

#include "engine/core/log.h"
#include "engine/ui/ui_text.h"

namespace ef::game {
namespace {
constexpr int kRoomSize = 2;
}

void CreateRoom::describe(ClassBuilder<CreateRoom>& c) {
    c.field("_roomName", &CreateRoom::_roomName).method("OnClick_CreateRoom", &CreateRoom::OnClick_CreateRoom);
}

void CreateRoom::OnClick_CreateRoom() {
    net::RoomOptions options;
    options.visible = true;
    options.open = true;
    options.maxPlayers = kRoomSize;
    // Without a text field the name is empty and the request still goes out.
    const std::string name = _roomName ? _roomName->text() : std::string();
    net::Client* c = client();
    // Success here means only that the request was sent; a later refusal arrives in
    // onCreateRoomFailed.
    if (c && c->createRoom(name, options)) log::info("create room successfully sent.");
    else log::info("create room failed to send");
}

void CreateRoom::onCreateRoomFailed(net::ErrorCode, const std::string& message) {
    log::info("create room failed: " + message);
}

}  // namespace ef::game
