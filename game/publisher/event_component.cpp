/*
 * Shuts the pool down with the component, dropping queued events and handler chains.
 */
#include "game/publisher/event_component.h"

namespace ef::game {

void EventComponent::onDestroyed() { m_EventPool->Shutdown(); }

}  // namespace ef::game
