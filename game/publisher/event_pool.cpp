/*
 * Keeps handler chains by event identifier and delivers events to them, either at once through
 * FireNow or from the queue in Update; both end in HandleEvent, which then hands the event to
 * ReferencePool. The lock covers the queue alone, so the chains must be touched from one thread.
 */
#include "game/publisher/event_pool.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/publisher/reference_pool.h"

namespace ef::game {
namespace {

constexpr const char* kTag = "publisher";

bool reportMissingEvent(const std::unique_ptr<GlobalEventArgs>& e) {
    if (e) return false;
    log::error("事件为空，无法派发", kTag);
    return true;
}

}  // namespace

void EventPool::Subscribe(int id, const EventHandler& handler) {
    if (!handler) {
        log::error("事件处理方法为空，无法订阅", kTag);
        return;
    }
    auto it = m_EventHandlers.find(id);
    if (it != m_EventHandlers.end() && !it->second.empty()) {
        if (Check(id, handler)) {
            log::error("要订阅事件的处理方法已存在", kTag);
            return;
        }
        it->second.push_back(handler);
        return;
    }
    // Reached for an unknown identifier or a chain that Unsubscribe emptied; neither can hold a
    // duplicate, so no Check is needed.
    m_EventHandlers[id] = {handler};
}

void EventPool::Unsubscribe(int id, const EventHandler& handler) {
    if (!handler) {
        log::error("事件处理方法为空，无法取消订阅", kTag);
        return;
    }
    auto it = m_EventHandlers.find(id);
    if (it == m_EventHandlers.end()) return;
    auto& chain = it->second;
    auto found = std::find(chain.begin(), chain.end(), handler);
    // An emptied chain stays in the map, so HandleEvent logs an error for it, while an identifier
    // never subscribed passes in silence.
    if (found != chain.end()) chain.erase(found);
}

bool EventPool::Check(int id, const EventHandler& handler) const {
    if (!handler) {
        log::error("事件处理方法为空", kTag);
        return false;
    }
    auto it = m_EventHandlers.find(id);
    return it != m_EventHandlers.end() && std::find(it->second.begin(), it->second.end(), handler) != it->second.end();
}

void EventPool::Fire(EventSender sender, std::unique_ptr<GlobalEventArgs> e) {
    if (reportMissingEvent(e)) return;
    std::lock_guard lock(m_EventsLock);
    m_Events.push_back({sender, std::move(e)});
}

void EventPool::FireNow(EventSender sender, std::unique_ptr<GlobalEventArgs> e) {
    if (reportMissingEvent(e)) return;
    HandleEvent(sender, std::move(e));
}

void EventPool::Update(float, float) {
    for (;;) {
        Event next;
        {
            // The lock is held only to take one event out. Handlers run after it is released,
            // because one that calls Fire would otherwise lock the same non-recursive mutex again.
            std::lock_guard lock(m_EventsLock);
            if (m_Events.empty()) return;
            next = std::move(m_Events.front());
            m_Events.pop_front();
        }
        HandleEvent(next.sender, std::move(next.args));
    }
}

void EventPool::Shutdown() {
    {
        std::lock_guard lock(m_EventsLock);
        m_Events.clear();
    }
    m_EventHandlers.clear();
}

std::size_t EventPool::EventCount() const {
    std::lock_guard lock(m_EventsLock);
    return m_Events.size();
}

void EventPool::HandleEvent(EventSender sender, std::unique_ptr<GlobalEventArgs> e) {
    const int id = e->Id();
    auto it = m_EventHandlers.find(id);
    if (it != m_EventHandlers.end()) {
        if (it->second.empty()) {
            log::error("事件没有对应处理方法：" + std::to_string(id), kTag);
        } else {
            // The chain as it stands now: handlers that subscribe or unsubscribe
            // while it is called change later deliveries only.
            const std::vector<EventHandler> chain = it->second;
            for (const EventHandler& handler : chain) handler(sender, e.get());
        }
    }
    // From here the event belongs to the reference pool, so a handler must not keep the pointer it
    // was given.
    ReferencePool::Release<GlobalEventArgs>(std::move(e));
}

}  // namespace ef::game
