/*
 * Moves the directory work onto a thread of its own, so that callers never wait for the network.
 * ask() queues a question, run() takes it off and calls answer(), and the result waits in a list
 * until take() collects it. Between questions the same thread sends this process's load and rooms
 * through heartbeat() and reads those of the others through refresh(). State shared by both sides
 * is guarded by mutex_, which is let go before a directory call; the process list, timers and
 * reachable flag belong to the thread.
 */
#include "net/server/cluster.h"

#include <algorithm>
#include <random>

#include "net/protocol/seal.h"

namespace ef::net {

namespace {

using Clock = std::chrono::steady_clock;

// The heartbeat renews the records three times in each time-to-live.
constexpr int kHeartbeatsPerTtl = 3;

bool hasSpace(const RoomInfo& room) { return room.playerCount < room.maxPlayers; }

}  // namespace

Cluster::Cluster(ClusterConfig config, std::unique_ptr<RoomDirectory> directory, const Logger& log)
    : config_(std::move(config)), directory_(std::move(directory)), log_(log) {
    // Has to come before self_ is filled: heartbeats publish the id in self_, while the filters
    // below compare against config_.processId.
    if (config_.processId.empty()) config_.processId = secureToken().substr(0, 12);
    self_ = {config_.processId, config_.publicAddress, 0};
}

Cluster::~Cluster() { stop(); }

void Cluster::start() {
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] { run(); });
}

void Cluster::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Withdrawn only after the join: a heartbeat still under way could put the records back, and
    // two threads would call the directory at once. Questions still queued stay unanswered.
    if (directory_->withdraw(config_.processId)) log_.info("left the room directory");
}

void Cluster::ask(ClusterQuestion question) {
    {
        std::lock_guard lock(mutex_);
        questions_.push_back(std::move(question));
    }
    wake_.notify_one();
}

void Cluster::take(std::vector<ClusterAnswer>& out) {
    std::lock_guard lock(mutex_);
    for (ClusterAnswer& a : answers_) out.push_back(std::move(a));
    answers_.clear();
}

void Cluster::publish(std::int64_t load, std::vector<DirectoryRoom> rooms) {
    std::lock_guard lock(mutex_);
    if (self_.load == load && rooms_ == rooms) return;
    self_.load = load;
    rooms_ = std::move(rooms);
    changed_ = true;
}

bool Cluster::otherRooms(std::vector<DirectoryRoom>& out, std::uint64_t& version) const {
    std::lock_guard lock(mutex_);
    // A caller that starts at version 0 gets false until refresh() first sees a list that is not
    // empty.
    if (version == othersVersion_) return false;
    out = others_;
    version = othersVersion_;
    return true;
}

void Cluster::run() {
    log_.info("process ", config_.processId, " joins the room directory as ", config_.publicAddress);
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // Between any two answers, so that a flood of questions never holds back
        // the heartbeat (the records would expire) or the load others place by.
        lock.unlock();
        const Clock::time_point now = Clock::now();
        heartbeat(now);
        refresh(now);
        lock.lock();
        if (!questions_.empty()) {
            ClusterQuestion question = std::move(questions_.front());
            questions_.pop_front();
            lock.unlock();
            ClusterAnswer a = answer(std::move(question));
            lock.lock();
            answers_.push_back(std::move(a));
            continue;
        }
        // stop_ is tested again because it may have been set while the lock was off. With the
        // defaults the wait is min(100 ms, 500 ms) = 100 ms; an early wake only costs one more
        // pass.
        if (!stop_) wake_.wait_for(lock, std::min<Clock::duration>(kPublishGap, config_.refresh));
    }
}

void Cluster::heartbeat(Clock::time_point now) {
    DirectoryProcess self;
    std::vector<DirectoryRoom> rooms;
    {
        std::lock_guard lock(mutex_);
        // With the default ttl of 10000 ms a heartbeat is due after 10000 / 3 = 3333 ms. A change
        // goes out sooner, once kPublishGap has passed since the last attempt.
        const bool due = now - lastHeartbeat_ >= config_.ttl / kHeartbeatsPerTtl;
        if (!due && !(changed_ && now - lastHeartbeat_ >= kPublishGap)) return;
        self = self_;
        rooms = rooms_;
        // Cleared under the same lock as the copy, so a publish() that arrives during the write
        // sets it again and is not lost.
        changed_ = false;
    }
    // Marks the attempt, successful or not, so a failing directory is tried again after
    // kPublishGap and not on the very next pass.
    lastHeartbeat_ = now;
    const bool ok = directory_->publish(self, rooms, config_.ttl);
    if (!ok) {
        std::lock_guard lock(mutex_);
        changed_ = true;  // again on the next pass that may publish
    }
    reached(ok);
}

void Cluster::refresh(Clock::time_point now) {
    if (now - lastRefresh_ < config_.refresh) return;
    lastRefresh_ = now;
    std::vector<DirectoryRoom> rooms;
    const bool ok = directory_->snapshot(processes_, rooms);
    reached(ok);
    if (!ok) return;  // the lobby keeps the last list it had
    std::erase_if(rooms, [&](const DirectoryRoom& r) { return r.process == config_.processId; });
    // A fixed order by partition and name keeps the comparison below from seeing a change when the
    // directory merely returns the rooms in another order.
    std::sort(rooms.begin(), rooms.end(), [](const DirectoryRoom& a, const DirectoryRoom& b) {
        return std::tie(a.partition, a.info.name) < std::tie(b.partition, b.info.name);
    });
    std::lock_guard lock(mutex_);
    if (rooms == others_) return;
    others_ = std::move(rooms);
    ++othersVersion_;
}

void Cluster::reached(bool ok) {
    if (ok == reachable_) return;
    reachable_ = ok;
    if (ok) log_.info("room directory reached again");
    else log_.error("room directory unreachable: rooms here play on, creates and joins elsewhere fail");
}

ClusterAnswer Cluster::redirect(ClusterQuestion question, const DirectorySeat& seat, const std::string& address) {
    ClusterAnswer a{std::move(question), ClusterAnswer::Outcome::Redirect, address, secureToken(), std::nullopt};
    // Stored before the answer is handed out, so the client cannot arrive at the other process
    // ahead of its seat.
    if (!directory_->putSeat(a.token, seat, config_.seatTtl)) a.outcome = ClusterAnswer::Outcome::Unreachable;
    return a;
}

ClusterAnswer Cluster::answer(ClusterQuestion q) {
    using Outcome = ClusterAnswer::Outcome;
    // Moves q away, so it can run only once per question, and whatever is still needed from q must
    // be copied first.
    auto reply = [&](Outcome outcome) { return ClusterAnswer{std::move(q), outcome, {}, {}, std::nullopt}; };
    auto unreachable = [&] {
        reached(false);
        return reply(Outcome::Unreachable);
    };
    auto addressOf = [&](const std::string& id) -> const DirectoryProcess* {
        auto it = std::find_if(processes_.begin(), processes_.end(), [&](const auto& p) { return p.id == id; });
        return it == processes_.end() ? nullptr : &*it;
    };
    switch (q.kind) {
        case ClusterQuestion::Kind::PlaceCreate: {
            if (!directory_->processes(processes_)) return unreachable();
            const DirectoryProcess* target = RoomDirectory::leastLoaded(processes_, config_.processId);
            // No target means the room is made here. The name is claimed even then, so two
            // processes placing the same name at once do not both go ahead.
            const std::string where = target ? target->id : config_.processId;
            switch (directory_->claimName(q.partition, q.room, where, config_.seatTtl)) {
                case NameClaim::Unreachable: return unreachable();
                case NameClaim::Taken: return reply(Outcome::NameTaken);
                case NameClaim::Claimed: break;
            }
            if (where == config_.processId) return reply(Outcome::Here);
            DirectorySeat seat{where, q.partition, q.room, q.create};
            const std::string address = target->address;
            return redirect(std::move(q), seat, address);
        }
        case ClusterQuestion::Kind::FindRoom: {
            std::optional<DirectoryRoom> found;
            if (!directory_->findRoom(q.partition, q.room, found) || !directory_->processes(processes_))
                return unreachable();
            // An owner missing from the process list counts as no room, since there is no address
            // to send the client to.
            const DirectoryProcess* owner = found ? addressOf(found->process) : nullptr;
            if (!owner || owner->id == config_.processId) return reply(Outcome::None);
            if (!found->info.open) return reply(Outcome::RoomClosed);
            if (!hasSpace(found->info)) return reply(Outcome::RoomFull);
            DirectorySeat seat{owner->id, q.partition, found->info.name, {}};
            const std::string address = owner->address;
            return redirect(std::move(q), seat, address);
        }
        case ClusterQuestion::Kind::FindRandom: {
            std::vector<DirectoryRoom> rooms;
            if (!directory_->snapshot(processes_, rooms)) return unreachable();
            std::erase_if(rooms, [&](const DirectoryRoom& r) {
                return r.process == config_.processId || r.partition != q.partition || !r.info.open ||
                       !r.info.visible || !hasSpace(r.info) || !addressOf(r.process);
            });
            // Must precede the draw: for an empty list size() - 1 would wrap round to a huge
            // bound. Three rooms give an index from 0 to 2.
            if (rooms.empty()) return reply(Outcome::None);
            std::uniform_int_distribution<std::size_t> pick(0, rooms.size() - 1);
            std::random_device entropy;
            const DirectoryRoom& room = rooms[pick(entropy)];
            DirectorySeat seat{room.process, q.partition, room.info.name, {}};
            const std::string address = addressOf(room.process)->address;
            return redirect(std::move(q), seat, address);
        }
        case ClusterQuestion::Kind::TakeSeat: {
            std::optional<DirectorySeat> seat;
            if (!directory_->takeSeat(q.token, seat)) return unreachable();
            ClusterAnswer a = reply(seat ? Outcome::Here : Outcome::None);
            a.seat = std::move(seat);
            return a;
        }
    }
    return reply(Outcome::None);
}

}  // namespace ef::net
