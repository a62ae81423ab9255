#pragma once
// Fired on the framework's event bus when a rewarded revival is granted.
#include "game/publisher/global_event_args.h"

namespace ef::game {

class ReviveEvent : public GlobalEventArgs {
public:
    static constexpr int EventId = eventIdOf("ef::game::ReviveEvent");

    int Id() const override { return EventId; }
    void Clear() override {}
};

}  // namespace ef::game
