/*
 * Chooses the process for a new room in one pass over the list.
 */
#include "net/server/room_directory.h"

#include <algorithm>

namespace ef::net {

const DirectoryProcess* RoomDirectory::leastLoaded(const std::vector<DirectoryProcess>& processes,
                                                   const std::string& self) {
    const DirectoryProcess* here = nullptr;
    const DirectoryProcess* lightest = nullptr;
    for (const DirectoryProcess& p : processes) {
        if (p.id == self) here = &p;
        else if (!lightest || p.load < lightest->load) lightest = &p;
    }
    if (!here || !lightest) return here ? here : lightest;
    // With self at 41, load is 40 and the slack max(2, 5) = 5, so another process needs a load
    // below 35.
    const std::int64_t load = here->load - 1;
    return lightest->load < load - std::max(kPlacementSlack, load / 8) ? lightest : here;
}

}  // namespace ef::net
