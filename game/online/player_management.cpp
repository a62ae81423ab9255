/*
 * Keeps one health record per participant and passes changes on. PlayerNetwork adds a record for
 * each reported participant; ModifyHealth adjusts it and hands the new total back to PlayerNetwork
 * to be sent.
 */
#include "game/online/player_management.h"

#include <algorithm>

#include "game/online/player_network.h"

namespace ef::game {

void PlayerManagement::describe(ClassBuilder<PlayerManagement>& c) { c.field("playerStart", &PlayerManagement::playerStart); }

void PlayerManagement::onCreated() {
    Instance = this;
    view_ = networkView();
}

void PlayerManagement::AddPlayerStats(net::ParticipantRef participant) {
    const bool known = std::any_of(PlayerStats.begin(), PlayerStats.end(),
                                   [&](const struct PlayerStats& s) { return s.VeltoPlayer == participant; });
    // A participant counted in twice keeps the existing record and its current health.
    if (!known) PlayerStats.emplace_back(participant, ef::game::PlayerStats::kStartHealth);
}

// The record stays at 0 and below; later changes keep lowering it and keep being sent.
void PlayerManagement::ModifyHealth(net::ParticipantRef participant, int value) {
    auto it = std::find_if(PlayerStats.begin(), PlayerStats.end(),
                           [&](const struct PlayerStats& s) { return s.VeltoPlayer == participant; });
    if (it == PlayerStats.end()) return;
    // The value is added, so damage is negative: a record at 10 changed by -30 is sent as -20.
    it->Health += value;
    if (PlayerNetwork* coordinator = PlayerNetwork::Instance.get()) coordinator->NewHealth(participant, it->Health);
}

}  // namespace ef::game
