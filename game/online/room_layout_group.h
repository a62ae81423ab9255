#pragma once
// The room list of the lobby panel: one row per listed room, kept in creation
// order. Each room-list update runs one pass: every listed room refreshes its
// row (or gets a new one when it is visible and has space), then the rows of
// rooms no longer listed are destroyed.
#include <vector>

#include "engine/core/field_type.h"
#include "game/online/networked.h"

namespace ef::game {

class RoomListing;

class RoomLayoutGroup : public Networked<> {
public:
    static constexpr const char* kClassName = "RoomLayoutGroup";
    static void describe(ClassBuilder<RoomLayoutGroup>& c);

    TemplateRef RoomListingPrefab;  // scene: the template of one row

    const std::vector<Ref<RoomListing>>& RoomListingButtons() const { return _roomListingButtons; }

    void RoomReceived(const net::RoomInfo& room);
    void RemoveOldRooms();

    void onRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override;

private:
    RoomListing* newRow();

    std::vector<Ref<RoomListing>> _roomListingButtons;  // owns the rows
};

// A copy of a user-interface template under `parent`, keeping the template's
// local layout; returns its root.
Object* instantiateRow(Runtime& runtime, const TemplateRef& row, Transform& parent);

}  // namespace ef::game
