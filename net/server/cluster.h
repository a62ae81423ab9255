#pragma once
// This process's part in a cluster of server processes that share a room
// directory. The directory is slow and may be away, so it is only ever called
// on the cluster's own thread: the room service asks and publishes without
// waiting, and collects the answers on each pass.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/log.h"
#include "net/server/room.h"
#include "net/server/room_directory.h"

namespace ef::net {

struct ClusterConfig {
    std::string processId;      // empty: a random one
    std::string publicAddress;  // "host:port" other processes send clients to
    // Process and room records vanish this long after the last heartbeat.
    std::chrono::milliseconds ttl{10000};
    // A seat set aside for a client sent elsewhere waits this long.
    std::chrono::milliseconds seatTtl{5000};
    // How often the rooms of the other processes are read for the lobby.
    std::chrono::milliseconds refresh{500};
};

// A question of the room service about a client's request.
struct ClusterQuestion {
    enum class Kind {
        PlaceCreate,  // where the room in `create` goes; claims its name `room`
        FindRoom,     // a seat in room `room` on another process
        FindRandom,   // a seat in any open room of another process
        TakeSeat,     // the seat under `token`, taken once
    } kind;
    ClientId client = 0;
    std::string partition;
    std::string room;
    Bytes create;
    std::string token;
};

struct ClusterAnswer {
    enum class Outcome {
        Here,         // PlaceCreate: create it on this process; TakeSeat: `seat` is filled
        Redirect,     // the client goes to `address` with `token`
        None,         // no such room or seat
        NameTaken,    // PlaceCreate: the name is held elsewhere
        RoomClosed,
        RoomFull,
        Unreachable,  // the directory cannot be reached
    };
    ClusterQuestion question;
    Outcome outcome = Outcome::None;
    std::string address;
    std::string token;
    std::optional<DirectorySeat> seat;
};

class Cluster {
public:
    // Room changes reach the directory at most this often.
    static constexpr std::chrono::milliseconds kPublishGap{100};

    Cluster(ClusterConfig config, std::unique_ptr<RoomDirectory> directory, const Logger& log);
    ~Cluster();
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    void start();
    // Withdraws this process from the directory and joins the thread.
    void stop();
    const std::string& processId() const { return config_.processId; }
    const ClusterConfig& config() const { return config_; }

    // ---- the room service's thread ----
    void ask(ClusterQuestion question);
    // Moves the answers since the last call into `out`.
    void take(std::vector<ClusterAnswer>& out);
    // This process's load and rooms for the next heartbeat.
    void publish(std::int64_t load, std::vector<DirectoryRoom> rooms);
    // The rooms of the other processes when they changed since `version`; false otherwise.
    bool otherRooms(std::vector<DirectoryRoom>& out, std::uint64_t& version) const;

private:
    void run();
    ClusterAnswer answer(ClusterQuestion question);
    ClusterAnswer redirect(ClusterQuestion question, const DirectorySeat& seat, const std::string& address);
    void heartbeat(std::chrono::steady_clock::time_point now);
    void refresh(std::chrono::steady_clock::time_point now);
    void reached(bool ok);

    ClusterConfig config_;
    std::unique_ptr<RoomDirectory> directory_;
    const Logger& log_;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::deque<ClusterQuestion> questions_;
    std::vector<ClusterAnswer> answers_;
    DirectoryProcess self_;
    std::vector<DirectoryRoom> rooms_;
    bool changed_ = true;
    std::vector<DirectoryRoom> others_;
    std::uint64_t othersVersion_ = 0;

    // The cluster's thread only.
    std::vector<DirectoryProcess> processes_;  // from the last read
    std::chrono::steady_clock::time_point lastHeartbeat_{}, lastRefresh_{};
    bool reachable_ = true;
};

}  // namespace ef::net
