/*
 * Keeps the rows in step with the room list by mark and sweep. RoomReceived finds or creates a row
 * and sets its Updated mark; RemoveOldRooms then clears the marks and destroys each row that had
 * none. The order matters: a sweep without fresh marks before it would destroy every row.
 */
#include "game/online/room_layout_group.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/object_tree.h"
#include "game/online/room_listing.h"

namespace ef::game {

void RoomLayoutGroup::describe(ClassBuilder<RoomLayoutGroup>& c) {
    c.field("RoomListingPrefab", &RoomLayoutGroup::RoomListingPrefab);
}

Object* instantiateRow(Runtime& runtime, const TemplateRef& row, Transform& parent) {
    if (!row) return nullptr;
    std::vector<Object*> created = runtime.instantiateTree(*row.tree, &parent);
    return created.empty() ? nullptr : created.front();
}

void RoomLayoutGroup::onRoomListUpdate(const std::vector<net::RoomInfo>& rooms) {
    if (!client()->inLobby()) return;
    for (const net::RoomInfo& room : rooms) RoomReceived(room);
    RemoveOldRooms();
}

void RoomLayoutGroup::RoomReceived(const net::RoomInfo& room) {
    auto found = std::find_if(_roomListingButtons.begin(), _roomListingButtons.end(),
                              [&](const Ref<RoomListing>& row) { return row && row->RoomName == room.name; });
    RoomListing* row = found != _roomListingButtons.end() ? found->get() : nullptr;
    if (!row) {
        // These limits apply to new rows only: at 4 of 4 players a room gets no row, but one it
        // already has is marked and kept.
        if (!room.visible || room.playerCount >= room.maxPlayers) return;
        row = newRow();
        if (!row) return;
    }
    row->SetRoomNameText(room.name);
    row->Updated = true;
}

RoomListing* RoomLayoutGroup::newRow() {
    Object* object = instantiateRow(runtime(), RoomListingPrefab, transform());
    RoomListing* row = object ? object->getComponent<RoomListing>() : nullptr;
    if (!row) {
        log::warning("room list " + this->object().name() + ": the row template has no RoomListing");
        // The copy already hangs under the list, so a failed one must go or it would stay there
        // untracked.
        if (object) runtime().destroy(*object);
        return nullptr;
    }
    _roomListingButtons.push_back(row);
    return row;
}

void RoomLayoutGroup::RemoveOldRooms() {
    // Collected first, because erasing from the vector inside the range loop would invalidate its
    // iterators.
    std::vector<Ref<RoomListing>> removed;
    for (Ref<RoomListing>& row : _roomListingButtons) {
        if (row && row->Updated) row->Updated = false;
        else removed.push_back(row);
    }
    for (const Ref<RoomListing>& row : removed) {
        std::erase(_roomListingButtons, row);
        if (row) runtime().destroy(row->object());
    }
}

}  // namespace ef::game
