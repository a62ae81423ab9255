/*
 * Keeps the child rows and _playerListings in step with the participants of the current room.
 * Joining a room rebuilds the list from the client's participants; later arrivals and departures
 * add or remove single rows through PlayerJoinedRoom and PlayerLeftRoom. The two click handlers
 * are registered by name and act on the room through the client.
 */
#include "game/online/player_layout_group.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/online/current_room_canvas.h"
#include "game/online/main_canvas_manager.h"
#include "game/online/player_listing.h"
#include "game/online/room_layout_group.h"

namespace ef::game {

void PlayerLayoutGroup::describe(ClassBuilder<PlayerLayoutGroup>& c) {
    c.field("PlayerListingPrefab", &PlayerLayoutGroup::PlayerListingPrefab)
        .method("OnClickRoomState", &PlayerLayoutGroup::OnClickRoomState)
        .method("OnClickLeaveRoom", &PlayerLayoutGroup::OnClickLeaveRoom);
}

void PlayerLayoutGroup::onJoinedRoom() {
    // Clears every child of this transform, listed or not, so that rows of an earlier room do not
    // stay beside the new ones.
    for (Transform* child : transform().children()) runtime().destroy(child->object());
    _playerListings.clear();
    if (MainCanvasManager* manager = MainCanvasManager::Instance.get()) bringToFront(manager->currentRoomCanvas());
    for (const net::Participant* p : client()->participants()) PlayerJoinedRoom(p);
}

void PlayerLayoutGroup::onParticipantEntered(const net::Participant& participant) { PlayerJoinedRoom(&participant); }

void PlayerLayoutGroup::onParticipantLeft(const net::Participant& participant) { PlayerLeftRoom(participant); }

void PlayerLayoutGroup::onMasterChanged(const net::Participant&) { client()->leaveRoom(); }

void PlayerLayoutGroup::PlayerJoinedRoom(const net::Participant* participant) {
    if (!participant) return;
    // Removes a row that already shows this number, so a repeated arrival replaces the row instead
    // of doubling it.
    PlayerLeftRoom(*participant);
    Object* object = instantiateRow(runtime(), PlayerListingPrefab, transform());
    PlayerListing* row = object ? object->getComponent<PlayerListing>() : nullptr;
    if (!row) {
        log::warning("participant rows " + this->object().name() + ": the row template has no PlayerListing");
        // An object without the component cannot be listed, so no later departure would find it;
        // it is destroyed here.
        if (object) runtime().destroy(*object);
        return;
    }
    row->ApplyVeltoPlayer(*participant);
    _playerListings.push_back(row);
}

void PlayerLayoutGroup::PlayerLeftRoom(const net::Participant& participant) {
    auto it = std::find_if(_playerListings.begin(), _playerListings.end(), [&](const Ref<PlayerListing>& row) {
        // Empty references are skipped before the number is read; rows are matched by participant
        // number, not by nickname.
        return row && row->VeltoPlayer.number == participant.number;
    });
    if (it == _playerListings.end()) return;
    if (PlayerListing* row = it->get()) runtime().destroy(row->object());
    _playerListings.erase(it);
}

void PlayerLayoutGroup::OnClickRoomState() {
    net::Client* c = client();
    if (!c || !c->isMaster()) return;
    // Visibility follows the new open state, whatever it was before: an open room becomes closed
    // and hidden.
    const bool open = !c->room()->open;
    c->setRoomOpen(open);
    c->setRoomVisible(open);
}

void PlayerLayoutGroup::OnClickLeaveRoom() {
    if (net::Client* c = client()) c->leaveRoom();
}

}  // namespace ef::game
