/*
 * Tells whether a direction is held by looking up Instance at the moment of the call, so callers
 * keep no pointer to a scene's controls.
 */
#include "game/online/match_controls.h"

namespace ef::game {
namespace {

// Takes a pointer to member so that Instance is tested before its button is read.
bool down(Ref<touchButton> MatchControls::*button) {
    const MatchControls* c = MatchControls::Instance.get();
    return c && (c->*button) && (c->*button)->down();
}

}  // namespace

void MatchControls::describe(ClassBuilder<MatchControls>& c) {
    c.field<Ref<touchButton>>("btnA", &MatchControls::btnA)
        .field<Ref<touchButton>>("btnD", &MatchControls::btnD)
        .field<Ref<touchButton>>("btnW", &MatchControls::btnW);
}

bool MatchControls::left() { return down(&MatchControls::btnA); }
bool MatchControls::right() { return down(&MatchControls::btnD); }
bool MatchControls::jump() { return down(&MatchControls::btnW); }

}  // namespace ef::game
