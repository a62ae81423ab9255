/*
 * Queues host messages under one mutex until the game takes the whole batch.
 */
#include "host/host_inbox.h"

namespace ef::host {

HostInbox& HostInbox::global() {
    static HostInbox inbox;
    return inbox;
}

void HostInbox::post(HostMessage message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
}

void HostInbox::take(std::vector<HostMessage>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short and leaves the cleared buffer behind for new messages.
    out.swap(messages_);
}

bool HostInbox::empty() const {
    std::lock_guard lock(mutex_);
    return messages_.empty();
}

}  // namespace ef::host
