#pragma once
// Handler chains per event identifier and a locked queue of fired events.
// Fire may be called from any thread; subscription changes and deliveries
// happen on the main thread. A delivered event goes back to the reference pool
// as a GlobalEventArgs.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "game/publisher/event_handler.h"
#include "game/publisher/global_event_args.h"

namespace ef::game {

class EventPool {
public:
    void Subscribe(int id, const EventHandler& handler);
    void Unsubscribe(int id, const EventHandler& handler);
    bool Check(int id, const EventHandler& handler) const;

    // Queues a delivery for the next update.
    void Fire(EventSender sender, std::unique_ptr<GlobalEventArgs> e);
    // Delivers at once, in the caller's thread.
    void FireNow(EventSender sender, std::unique_ptr<GlobalEventArgs> e);

    // Delivers every queued event, also those fired by handlers meanwhile.
    void Update(float elapseSeconds, float realElapseSeconds);
    // Drops every queued delivery, then every chain.
    void Shutdown();

    std::size_t EventCount() const;  // queued deliveries

private:
    struct Event {
        EventSender sender;
        std::unique_ptr<GlobalEventArgs> args;
    };

    void HandleEvent(EventSender sender, std::unique_ptr<GlobalEventArgs> e);

    std::map<int, std::vector<EventHandler>> m_EventHandlers;
    mutable std::mutex m_EventsLock;
    std::deque<Event> m_Events;
};

}  // namespace ef::game
