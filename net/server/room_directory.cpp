#include "net/server/room_directory.h"

namespace ef::net {

const DirectoryProcess* RoomDirectory::leastLoaded(const std::vector<DirectoryProcess>& processes,
                                                   const std::string& self) {
    const DirectoryProcess* best = nullptr;
    std::int64_t bestLoad = 0;
    for (const DirectoryProcess& p : processes) {
        const std::int64_t load = p.id == self ? p.load - 1 : p.load;
        const bool better = !best || load < bestLoad || (load == bestLoad && p.id == self);
        if (better) {
            best = &p;
            bestLoad = load;
        }
    }
    return best;
}

}  // namespace ef::net
