#pragma once
// The leave button of the match scene: leaves the room and loads build index 0
// through the service.
#include "game/online/networked.h"

namespace ef::game {

class LeaveCurrentMatch : public Networked<> {
public:
    static constexpr const char* kClassName = "LeaveCurrentMatch";
    static void describe(ClassBuilder<LeaveCurrentMatch>& c);

    void OnClick_LeaveMatch();
};

}  // namespace ef::game
