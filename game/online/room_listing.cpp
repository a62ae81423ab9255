/*
 * Fills one row and wires its button to the lobby. SetRoomNameText sets both RoomName, by which
 * RoomLayoutGroup matches rows, and the visible label, whose text the click sends as the room to
 * join.
 */
#include "game/online/room_listing.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/online/lobby_canvas.h"
#include "game/online/main_canvas_manager.h"

namespace ef::game {

void RoomListing::describe(ClassBuilder<RoomListing>& c) {
    c.field("_roomNameText", &RoomListing::_roomNameText).method("SetRoomNameText", &RoomListing::SetRoomNameText);
}

void RoomListing::SetRoomNameText(const std::string& text) {
    RoomName = text;
    if (UiText* label = _roomNameText.get()) label->setText(text);
}

// Without a lobby panel the row stays without a click action.
void RoomListing::onStart() {
    MainCanvasManager* manager = MainCanvasManager::Instance.get();
    LobbyCanvas* lobby = manager ? manager->lobbyCanvas() : nullptr;
    auto* button = object().getComponent<UiButton>();
    if (!lobby || !button) return;
    Ref<LobbyCanvas> target = lobby;
    // The label is read at click time, so the latest name is the one joined; if the lobby is gone
    // by then, the click does nothing.
    button->onClick().add(*this, [this, target] {
        if (LobbyCanvas* canvas = target.get()) canvas->OnClickJoinRoom(_roomNameText ? _roomNameText->text() : "");
    });
}

void RoomListing::onDestroyed() {
    if (auto* button = object().getComponent<UiButton>()) button->onClick().removeAll();
}

}  // namespace ef::game
