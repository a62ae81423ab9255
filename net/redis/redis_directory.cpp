/*
 * Keeps processes, their rooms, name claims and seats in Redis, so that several processes can
 * share them. Public calls build commands for pipeline(), which connects when needed and returns
 * one reply per command or none at all. A connection failure drops the shared context and keeps
 * the reason, and the next call connects again. Room lookups start from liveProcesses(), so rooms
 * of a process whose record has expired are left out.
 */
#include "net/redis/redis_directory.h"

#include <hiredis/hiredis.h>

#include <nlohmann/json.hpp>

#include "net/protocol/seal.h"
#include "net/protocol/text_rules.h"

namespace ef::net {

namespace {

using Json = nlohmann::json;

const std::string kProcesses = "ef:processes";
std::string processKey(const std::string& id) { return "ef:process:" + id; }
std::string roomsKey(const std::string& id) { return "ef:rooms:" + id; }
// The newline keeps the parts apart: joined directly, "ab" with "c" and "a" with "bc" would be one
// field. nameKey() makes "Duo" and "Duo " share a field.
std::string roomField(const std::string& partition, const std::string& name) { return partition + '\n' + nameKey(name); }
std::string nameClaimKey(const std::string& partition, const std::string& name) {
    return "ef:name:" + roomField(partition, name);
}
std::string seatKey(const std::string& token) { return "ef:seat:" + token; }

// Reverses hexText(), so it takes lower-case digits only: "1f" gives 1 * 16 + 15 = 31. On a bad
// digit, out keeps the bytes decoded so far.
bool unhex(const std::string& text, Bytes& out) {
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    if (text.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

std::string roomJson(const DirectoryRoom& room) {
    const RoomInfo& i = room.info;
    return Json{{"partition", room.partition}, {"name", i.name},           {"open", i.open},
                {"visible", i.visible},       {"players", i.playerCount}, {"max", i.maxPlayers}}
        .dump();
}

// A record this process cannot read (another version's) counts as absent.
std::optional<DirectoryRoom> parseRoom(const std::string& text, const std::string& process) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next check.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    try {
        return DirectoryRoom{j.at("partition").get<std::string>(),
                             RoomInfo{j.at("name").get<std::string>(), j.at("open").get<bool>(), j.at("visible").get<bool>(),
                                      j.at("players").get<std::int32_t>(), j.at("max").get<std::int32_t>()},
                             process};
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Redis rejects an expiry of zero, so the lowest value sent is one millisecond.
std::string milliseconds(RoomDirectory::Milliseconds ttl) { return std::to_string(std::max<long long>(1, ttl.count())); }

}  // namespace

bool RedisAddress::parse(const std::string& url, RedisAddress& out) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) return false;
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    auto colon = rest.rfind(':');
    std::string host = colon == std::string::npos ? rest : rest.substr(0, colon);
    if (host.empty()) return false;
    int port = 6379;
    if (colon != std::string::npos) {
        const std::string digits = rest.substr(colon + 1);
        // At most five digits keeps std::stoi from overflowing; 99999 gets past this line and
        // fails the range check.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        port = std::stoi(digits);
        if (port < 1 || port > 65535) return false;
    }
    out = {std::move(host), port};
    return true;
}

// A reply that frees itself; empty when the command did not get one.
class RedisDirectory::Reply {
public:
    explicit Reply(redisReply* r = nullptr) : reply_(r, freeReplyObject) {}
    bool ok() const { return reply_ && reply_->type != REDIS_REPLY_ERROR; }
    bool nil() const { return reply_ && reply_->type == REDIS_REPLY_NIL; }
    bool isString() const { return reply_ && reply_->type == REDIS_REPLY_STRING; }
    std::string text() const { return isString() || isStatus() ? std::string(reply_->str, reply_->len) : std::string(); }
    bool isStatus() const { return reply_ && reply_->type == REDIS_REPLY_STATUS; }
    std::size_t size() const { return reply_ && reply_->type == REDIS_REPLY_ARRAY ? reply_->elements : 0; }
    std::string element(std::size_t i) const {
        const redisReply* e = reply_->element[i];
        return e->type == REDIS_REPLY_STRING ? std::string(e->str, e->len) : std::string();
    }

private:
    std::unique_ptr<redisReply, void (*)(void*)> reply_;
};

RedisDirectory::RedisDirectory(RedisAddress address, Milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

RedisDirectory::~RedisDirectory() {
    if (context_) redisFree(context_);
}

bool RedisDirectory::connect() {
    if (context_) return true;
    // Splits the timeout into seconds and microseconds: 1500 ms becomes 1 and 500000.
    timeval tv{static_cast<time_t>(timeout_.count() / 1000), static_cast<suseconds_t>(timeout_.count() % 1000 * 1000)};
    context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, tv);
    if (!context_ || context_->err) {
        drop("connect");
        return false;
    }
    redisSetTimeout(context_, tv);
    return true;
}

void RedisDirectory::drop(const char* why) {
    // The error text lives inside the context, so it is copied before the context is freed.
    error_ = std::string(why) + ": " + (context_ && context_->errstr[0] ? context_->errstr : "no connection");
    if (context_) redisFree(context_);
    context_ = nullptr;
}

std::vector<RedisDirectory::Reply> RedisDirectory::pipeline(const std::vector<std::vector<std::string>>& commands) {
    std::vector<Reply> replies;
    if (!connect()) return replies;
    for (const auto& args : commands) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        // The command is formatted into the output buffer here, so argv need not outlive the loop.
        // Explicit lengths let an argument hold any byte.
        redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* reply = nullptr;
        // The first call also sends what was queued. After a failure the remaining answers cannot
        // be matched to their commands, so the connection is dropped and the caller gets an empty
        // list. An error answered by Redis itself still arrives as REDIS_OK and stays in the list
        // as a Reply whose ok() is false.
        if (redisGetReply(context_, &reply) != REDIS_OK) {
            drop("command");
            replies.clear();
            return replies;
        }
        replies.emplace_back(static_cast<redisReply*>(reply));
    }
    return replies;
}

RedisDirectory::Reply RedisDirectory::command(const std::vector<std::string>& args) {
    std::vector<Reply> replies = pipeline({args});
    return replies.empty() ? Reply() : std::move(replies.front());
}

// Replaces what is stored for this process in one transaction, so readers do not see the gap
// between DEL and HSET. DEL removes closed rooms and the old expiry with them, which is why
// PEXPIRE must follow HSET. Unless repeated within ttl, the process and its rooms expire.
bool RedisDirectory::publish(const DirectoryProcess& self, const std::vector<DirectoryRoom>& rooms, Milliseconds ttl) {
    const std::string ms = milliseconds(ttl);
    const std::string key = roomsKey(self.id);
    std::vector<std::vector<std::string>> commands{
        {"MULTI"},
        {"SET", processKey(self.id), Json{{"address", self.address}, {"load", self.load}}.dump(), "PX", ms},
        {"SADD", kProcesses, self.id},
        {"DEL", key}};
    // HSET without fields is an error that would make EXEC discard the transaction; for no rooms,
    // DEL is enough.
    if (!rooms.empty()) {
        std::vector<std::string> hset{"HSET", key};
        for (const DirectoryRoom& room : rooms) {
            hset.push_back(roomField(room.partition, room.info.name));
            hset.push_back(roomJson(room));
        }
        commands.push_back(std::move(hset));
        commands.push_back({"PEXPIRE", key, ms});
    }
    commands.push_back({"EXEC"});
    std::vector<Reply> replies = pipeline(commands);
    // Only the reply to EXEC tells the outcome; those to the commands inside the transaction just
    // say they were queued.
    return !replies.empty() && replies.back().ok() && !replies.back().nil();
}

bool RedisDirectory::withdraw(const std::string& processId) {
    std::vector<Reply> replies =
        pipeline({{"DEL", processKey(processId), roomsKey(processId)}, {"SREM", kProcesses, processId}});
    return replies.size() == 2;
}

// The processes whose records have not expired; the others leave the set.
bool RedisDirectory::liveProcesses(std::vector<DirectoryProcess>& out) {
    out.clear();
    Reply members = command({"SMEMBERS", kProcesses});
    if (!members.ok()) return false;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < members.size(); ++i) ids.push_back(members.element(i));
    if (ids.empty()) return true;
    std::vector<std::vector<std::string>> gets;
    for (const std::string& id : ids) gets.push_back({"GET", processKey(id)});
    std::vector<Reply> records = pipeline(gets);
    if (records.size() != ids.size()) return false;
    std::vector<std::string> gone{"SREM", kProcesses};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // An expired record answers nil, which becomes a JSON null and fails the object check
        // below.
        Json j = records[i].isString() ? Json::parse(records[i].text(), nullptr, false) : Json();
        if (!j.is_object() || !j.contains("address") || !j.contains("load")) {
            gone.push_back(ids[i]);
            continue;
        }
        try {
            out.push_back({ids[i], j.at("address").get<std::string>(), j.at("load").get<std::int64_t>()});
        } catch (const Json::exception&) {
            gone.push_back(ids[i]);
        }
    }
    // The list starts with two fixed words, so a size above two means there are ids to remove. Set
    // members have no expiry of their own, so readers clear them out here.
    if (gone.size() > 2) command(gone);
    // False when the clean-up itself lost the connection, although out is filled by then.
    return context_ != nullptr;
}

bool RedisDirectory::processes(std::vector<DirectoryProcess>& out) { return liveProcesses(out); }

bool RedisDirectory::snapshot(std::vector<DirectoryProcess>& processes, std::vector<DirectoryRoom>& rooms) {
    rooms.clear();
    if (!liveProcesses(processes)) return false;
    if (processes.empty()) return true;
    std::vector<std::vector<std::string>> reads;
    for (const DirectoryProcess& p : processes) reads.push_back({"HGETALL", roomsKey(p.id)});
    std::vector<Reply> replies = pipeline(reads);
    if (replies.size() != processes.size()) return false;
    // HGETALL alternates fields and values, so the records sit at 1, 3, 5 and so on.
    for (std::size_t i = 0; i < processes.size(); ++i)
        for (std::size_t e = 1; e < replies[i].size(); e += 2)
            if (auto room = parseRoom(replies[i].element(e), processes[i].id)) rooms.push_back(std::move(*room));
    return true;
}

// True with found empty means that no live process lists the room; false means the directory could
// not be read.
bool RedisDirectory::findRoom(const std::string& partition, const std::string& name, std::optional<DirectoryRoom>& found) {
    found.reset();
    std::vector<DirectoryProcess> live;
    if (!liveProcesses(live)) return false;
    if (live.empty()) return true;
    std::vector<std::vector<std::string>> reads;
    for (const DirectoryProcess& p : live) reads.push_back({"HGET", roomsKey(p.id), roomField(partition, name)});
    std::vector<Reply> replies = pipeline(reads);
    if (replies.size() != live.size()) return false;
    for (std::size_t i = 0; i < live.size() && !found; ++i)
        if (replies[i].isString()) found = parseRoom(replies[i].text(), live[i].id);
    return true;
}

NameClaim RedisDirectory::claimName(const std::string& partition, const std::string& name, const std::string& processId,
                                    Milliseconds ttl) {
    std::optional<DirectoryRoom> existing;
    if (!findRoom(partition, name, existing)) return NameClaim::Unreachable;
    if (existing) return NameClaim::Taken;
    // NX sets the key only when it is absent. Of two callers that both found no room, the first
    // gets a status reply and the second gets nil while the claim lasts; ok() accepts both, so
    // isStatus() decides.
    Reply set = command({"SET", nameClaimKey(partition, name), processId, "NX", "PX", milliseconds(ttl)});
    if (!set.ok()) return NameClaim::Unreachable;
    return set.isStatus() ? NameClaim::Claimed : NameClaim::Taken;
}

bool RedisDirectory::putSeat(const std::string& token, const DirectorySeat& seat, Milliseconds ttl) {
    // The bytes go in as hexadecimal because a JSON string must be valid UTF-8.
    Json j{{"process", seat.process}, {"partition", seat.partition}, {"room", seat.room}, {"create", hexText(seat.create)}};
    return command({"SET", seatKey(token), j.dump(), "PX", milliseconds(ttl)}).isStatus();
}

bool RedisDirectory::takeSeat(const std::string& token, std::optional<DirectorySeat>& seat) {
    seat.reset();
    // Reading and deleting in one command means two processes cannot both take the same token.
    Reply reply = command({"GETDEL", seatKey(token)});
    if (!reply.ok()) return false;
    // An unknown, used or expired token is still a true result, with seat left empty.
    if (!reply.isString()) return true;
    Json j = Json::parse(reply.text(), nullptr, false);
    if (!j.is_object()) return true;
    try {
        DirectorySeat s{j.at("process").get<std::string>(), j.at("partition").get<std::string>(),
                        j.at("room").get<std::string>(), {}};
        // seat is filled only after the whole record has been read, so a damaged one leaves it
        // empty.
        if (unhex(j.at("create").get<std::string>(), s.create)) seat = std::move(s);
    } catch (const Json::exception&) {
    }
    return true;
}

}  // namespace ef::net
