#pragma once
// The room directory that several server processes share: every process with
// its address and load, the rooms each one holds, and the one-time seats that
// send a client from one process to the one that holds its room. Every call
// blocks, so only the cluster's own thread makes them; each returns false when
// the directory cannot be reached.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/codec.h"
#include "net/protocol/messages.h"

namespace ef::net {

struct DirectoryProcess {
    std::string id;
    std::string address;  // "host:port" clients connect to
    std::int64_t load = 0;  // connections
    bool operator==(const DirectoryProcess&) const = default;
};

struct DirectoryRoom {
    std::string partition;  // application id and game version
    RoomInfo info;
    std::string process;  // the id of the process that holds it
    bool operator==(const DirectoryRoom&) const = default;
};

// A seat waiting for the client that presents its token on `process`.
struct DirectorySeat {
    std::string process;
    std::string partition;
    std::string room;
    Bytes create;  // the encoded CreateRoom for a room still to be created there; empty: a join
    bool operator==(const DirectorySeat&) const = default;
};

enum class NameClaim { Claimed, Taken, Unreachable };

class RoomDirectory {
public:
    using Milliseconds = std::chrono::milliseconds;

    virtual ~RoomDirectory() = default;

    // Registers `self` and replaces its rooms; both vanish after `ttl` unless published again.
    virtual bool publish(const DirectoryProcess& self, const std::vector<DirectoryRoom>& rooms, Milliseconds ttl) = 0;
    // Removes `processId` and its rooms at once (a process that stops).
    virtual bool withdraw(const std::string& processId) = 0;
    // Every live process and the rooms of all of them.
    virtual bool snapshot(std::vector<DirectoryProcess>& processes, std::vector<DirectoryRoom>& rooms) = 0;
    virtual bool processes(std::vector<DirectoryProcess>& out) = 0;
    // The room called `name` (compared by its name key) on any live process.
    virtual bool findRoom(const std::string& partition, const std::string& name, std::optional<DirectoryRoom>& found) = 0;
    // Reserves a room name for `processId` for `ttl`, unless a live room or another claim holds it.
    virtual NameClaim claimName(const std::string& partition, const std::string& name, const std::string& processId,
                                Milliseconds ttl) = 0;
    // Stores a seat under its token for `ttl`.
    virtual bool putSeat(const std::string& token, const DirectorySeat& seat, Milliseconds ttl) = 0;
    // Takes a seat and deletes it in the same step: a token is good once.
    virtual bool takeSeat(const std::string& token, std::optional<DirectorySeat>& seat) = 0;

    // The process a create should go to: the least loaded, but `self` unless
    // that one is lighter by more than the slack (kPlacementSlack connections,
    // or an eighth of `self`'s load if more): a move costs the client a new
    // connection, and loads read from the directory are a moment old, so a
    // burst of creates must not all pile onto one process. `self`'s load counts
    // without the client that asks. Null when `processes` is empty.
    static constexpr std::int64_t kPlacementSlack = 2;
    static const DirectoryProcess* leastLoaded(const std::vector<DirectoryProcess>& processes, const std::string& self);
};

}  // namespace ef::net
