#pragma once
// The room directory in Redis, through hiredis. Keys, under "ef:":
//   process:ID       the process's address and load (expires)
//   processes        the set of process ids ever seen; gone ones are pruned on reads
//   rooms:ID         hash of the process's rooms, field "partition\nname key" (expires)
//   name:PARTITION\nKEY   a room name claimed for a create on its way (expires)
//   seat:TOKEN       a one-time seat (expires; deleted when taken)
// A lost connection is opened again by the next call.
#include <memory>
#include <string>

#include "net/server/room_directory.h"

struct redisContext;

namespace ef::net {

struct RedisAddress {
    std::string host;
    int port = 6379;
    // "redis://HOST:PORT" or "redis://HOST"; false when it is neither.
    static bool parse(const std::string& url, RedisAddress& out);
};

class RedisDirectory final : public RoomDirectory {
public:
    // `timeout` bounds connecting and every command.
    RedisDirectory(RedisAddress address, Milliseconds timeout = Milliseconds(500));
    ~RedisDirectory() override;
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    bool publish(const DirectoryProcess& self, const std::vector<DirectoryRoom>& rooms, Milliseconds ttl) override;
    bool withdraw(const std::string& processId) override;
    bool snapshot(std::vector<DirectoryProcess>& processes, std::vector<DirectoryRoom>& rooms) override;
    bool processes(std::vector<DirectoryProcess>& out) override;
    bool findRoom(const std::string& partition, const std::string& name, std::optional<DirectoryRoom>& found) override;
    NameClaim claimName(const std::string& partition, const std::string& name, const std::string& processId,
                        Milliseconds ttl) override;
    bool putSeat(const std::string& token, const DirectorySeat& seat, Milliseconds ttl) override;
    bool takeSeat(const std::string& token, std::optional<DirectorySeat>& seat) override;

    // The last failure ("connection refused", "timeout"), for the log.
    const std::string& lastError() const { return error_; }

private:
    class Reply;
    bool connect();
    Reply command(const std::vector<std::string>& args);
    std::vector<Reply> pipeline(const std::vector<std::vector<std::string>>& commands);
    bool liveProcesses(std::vector<DirectoryProcess>& out);
    void drop(const char* why);

    RedisAddress address_;
    Milliseconds timeout_;
    redisContext* context_ = nullptr;
    std::string error_;
};

}  // namespace ef::net
