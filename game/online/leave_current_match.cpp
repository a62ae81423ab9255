/*
 * Takes this device out of a match on one button call, leaving the room before requesting the
 * entry scene; without a client nothing happens.
 */
#include "game/online/leave_current_match.h"

#include "game/online/online_names.h"

namespace ef::game {

void LeaveCurrentMatch::describe(ClassBuilder<LeaveCurrentMatch>& c) {
    c.method("OnClick_LeaveMatch", &LeaveCurrentMatch::OnClick_LeaveMatch);
}

void LeaveCurrentMatch::OnClick_LeaveMatch() {
    net::Client* c = client();
    if (!c) return;
    c->leaveRoom();
    c->loadScene(online::kEntrySceneIndex);
}

}  // namespace ef::game
