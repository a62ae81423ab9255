/*
 * Stores released objects by type name and hands them out again, oldest first. s_Lock guards the
 * map of collections, while each collection guards its own queue with m_Lock.
 */
#include "game/publisher/reference_pool.h"

#include "engine/core/log.h"

namespace ef::game {

std::mutex ReferencePool::s_Lock;
std::map<std::string, std::unique_ptr<ReferenceCollection>, std::less<>> ReferencePool::s_ReferenceCollections;

std::unique_ptr<Reference> ReferenceCollection::Acquire() {
    std::lock_guard lock(m_Lock);
    // Null tells ReferencePool::Acquire to make a new object.
    if (m_References.empty()) return nullptr;
    std::unique_ptr<Reference> reference = std::move(m_References.front());
    m_References.pop_front();
    return reference;
}

void ReferenceCollection::Release(std::unique_ptr<Reference> reference) {
    std::lock_guard lock(m_Lock);
    m_References.push_back(std::move(reference));
}

std::size_t ReferenceCollection::UnusedCount() const {
    std::lock_guard lock(m_Lock);
    return m_References.size();
}

void ReferenceCollection::RemoveAll() {
    std::lock_guard lock(m_Lock);
    m_References.clear();
}

ReferenceCollection& ReferencePool::collectionOf(std::string_view typeName) {
    std::lock_guard lock(s_Lock);
    auto it = s_ReferenceCollections.find(typeName);
    if (it == s_ReferenceCollections.end())
        it = s_ReferenceCollections.emplace(std::string(typeName), std::make_unique<ReferenceCollection>()).first;
    // Stays valid after s_Lock is released, because the map holds collections by pointer and
    // ClearAll empties them without erasing entries.
    return *it->second;
}

void ReferencePool::ClearAll() {
    std::lock_guard lock(s_Lock);
    // Objects are destroyed with both locks held, so their destructors must not call the pool.
    for (auto& [name, collection] : s_ReferenceCollections) collection->RemoveAll();
}

void ReferencePool::reportMissing() { log::error("要归还的引用为空", "publisher"); }

}  // namespace ef::game
