#pragma once
// One participant row: the nickname, and the participant's published "Ping"
// refreshed every second ("-" until the participant has published one).
#include "game/online/networked.h"

namespace ef {
class UiText;
}

namespace ef::game {

class PlayerListing : public Networked<> {
public:
    static constexpr const char* kClassName = "PlayerListing";
    static void describe(ClassBuilder<PlayerListing>& c);

    net::ParticipantRef VeltoPlayer;  // the participant this row shows
    Ref<UiText> _playerName;          // scene
    Ref<UiText> _playerPing;          // scene
    UiText* PlayerName() const { return _playerName.get(); }
    UiText* m_playerPing() const { return _playerPing.get(); }

    void ApplyVeltoPlayer(const net::Participant& participant);

private:
    Sequence showPing();
};

}  // namespace ef::game
