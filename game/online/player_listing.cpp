/*
 * Shows one participant's nickname once and then polls the ping that participant has published.
 * ApplyVeltoPlayer stores the participant's number and starts showPing, which looks the
 * participant up again by that number on each round, so no pointer is held across a wait.
 */
#include "game/online/player_listing.h"

#include "engine/ui/ui_text.h"
#include "game/online/online_names.h"

namespace ef::game {
namespace {
constexpr float kPingRefreshSeconds = 1;
constexpr const char* kNoPing = "-";
}  // namespace

void PlayerListing::describe(ClassBuilder<PlayerListing>& c) {
    c.field("_playerName", &PlayerListing::_playerName).field("_playerPing", &PlayerListing::_playerPing);
}

void PlayerListing::ApplyVeltoPlayer(const net::Participant& participant) {
    VeltoPlayer = {participant.number};
    if (UiText* name = _playerName.get()) name->setText(participant.nickname);
    startSequence(showPing());
}

Sequence PlayerListing::showPing() {
    while (true) {
        const net::Client* c = client();
        // The sequence ends for good once the connection is gone; another ApplyVeltoPlayer starts
        // a new one.
        if (!c || !c->isConnected()) co_return;
        const net::Participant* p = c->participant(VeltoPlayer.number);
        // The dash stays when the participant is not found, has no ping property, or published it
        // as something other than a 32-bit integer.
        std::string text = kNoPing;
        if (p)
            if (auto it = p->properties.find(online::kPingKey);
                it != p->properties.end() && std::holds_alternative<std::int32_t>(it->second))
                text = std::to_string(std::get<std::int32_t>(it->second));
        if (UiText* ping = _playerPing.get()) ping->setText(text);
        co_await waitSeconds(kPingRefreshSeconds);
    }
}

}  // namespace ef::game
