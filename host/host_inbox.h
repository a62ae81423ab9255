#pragma once
// Messages the host sends to the game (a watched advert, for instance): the
// name of the receiving object, the entry point and one string. The host may
// post from any thread; the game takes them on its main thread between frames.
#include <mutex>
#include <string>
#include <vector>

namespace ef::host {

struct HostMessage {
    std::string object;
    std::string method;
    std::string argument;
};

class HostInbox {
public:
    // The inbox of this process.
    static HostInbox& global();

    void post(HostMessage message);
    // Moves every waiting message into `out` (cleared first), in posting order.
    void take(std::vector<HostMessage>& out);
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<HostMessage> messages_;
};

}  // namespace ef::host
