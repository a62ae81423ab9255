#pragma once
// The participant rows of the room panel: one row per participant of the
// current room, refreshed as participants come and go. When the room's master
// changes (the master left), this device leaves the room too.
#include <vector>

#include "engine/core/field_type.h"
#include "game/online/networked.h"

namespace ef::game {

class PlayerListing;

class PlayerLayoutGroup : public Networked<> {
public:
    static constexpr const char* kClassName = "PlayerLayoutGroup";
    static void describe(ClassBuilder<PlayerLayoutGroup>& c);

    TemplateRef PlayerListingPrefab;  // scene: the template of one row

    const std::vector<Ref<PlayerListing>>& PlayerListings() const { return _playerListings; }

    void PlayerJoinedRoom(const net::Participant* participant);
    void PlayerLeftRoom(const net::Participant& participant);
    void OnClickRoomState();  // master: open and show the room, or close and hide it
    void OnClickLeaveRoom();

    void onJoinedRoom() override;
    void onParticipantEntered(const net::Participant& participant) override;
    void onParticipantLeft(const net::Participant& participant) override;
    void onMasterChanged(const net::Participant& newMaster) override;

private:
    std::vector<Ref<PlayerListing>> _playerListings;  // owns the rows
};

}  // namespace ef::game
