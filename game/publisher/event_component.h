#pragma once
// The framework's event bus, reached as GameEntry::Event(). It owns one event
// pool, made with the component, and forwards every operation to it.
#include <memory>

#include "engine/core/component.h"
#include "game/publisher/event_pool.h"

namespace ef::game {

class EventComponent : public Component {
public:
    static constexpr const char* kClassName = "EventComponent";

    void Subscribe(int id, const EventHandler& handler) { m_EventPool->Subscribe(id, handler); }
    void Unsubscribe(int id, const EventHandler& handler) { m_EventPool->Unsubscribe(id, handler); }
    bool Check(int id, const EventHandler& handler) const { return m_EventPool->Check(id, handler); }
    // Thread-safe; delivered in the framework's next update.
    void Fire(EventSender sender, std::unique_ptr<GlobalEventArgs> e) { m_EventPool->Fire(sender, std::move(e)); }
    void FireNow(EventSender sender, std::unique_ptr<GlobalEventArgs> e) { m_EventPool->FireNow(sender, std::move(e)); }
    // Called by the framework every frame.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) { m_EventPool->Update(elapseSeconds, realElapseSeconds); }
    std::size_t EventCount() const { return m_EventPool->EventCount(); }

    void onDestroyed() override;

private:
    std::unique_ptr<EventPool> m_EventPool = std::make_unique<EventPool>();
};

}  // namespace ef::game
