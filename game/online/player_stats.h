#pragma once
// The health record of one participant in the match registry.
#include "net/protocol/value.h"

namespace ef::game {

struct PlayerStats {
    static constexpr int kStartHealth = 30;

    PlayerStats(net::ParticipantRef participant, int health) : VeltoPlayer(participant), Health(health) {}

    net::ParticipantRef VeltoPlayer;  // whose record this is (the participant's lasting number)
    int Health;
};

}  // namespace ef::game
