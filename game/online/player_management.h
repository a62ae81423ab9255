#pragma once
// The match registry of the match scene "room2": the start points of the two
// characters and, on the room's master, one health record per participant
// counted in (for the life of the scene). A health change is sent to the
// participant, whose character goes at 0 or less.
#include <vector>

#include "game/online/networked.h"
#include "game/online/player_stats.h"

namespace ef::game {

class PlayerManagement : public Networked<> {
public:
    static constexpr const char* kClassName = "PlayerManagement";
    static void describe(ClassBuilder<PlayerManagement>& c);

    static inline Ref<PlayerManagement> Instance;

    std::vector<game::PlayerStats> PlayerStats;  // in the order participants were counted in
    std::vector<ObjectRef> playerStart;    // scene: 0 for "PlayerRBoy", 1 for "PlayerBGirl"

    void AddPlayerStats(net::ParticipantRef participant);
    void ModifyHealth(net::ParticipantRef participant, int value);

    void onCreated() override;

private:
    Ref<NetView> view_;
};

}  // namespace ef::game
