#pragma once
// One room of the service: its settings, members, master and the buffered
// networked objects. No sockets: the room service routes what happens here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/messages.h"

namespace ef::net {

using ClientId = std::uint32_t;

struct Member {
    ClientId client = 0;  // 0: away, its seat kept for a resume
    std::int32_t number = 0;
};

class Room {
public:
    Room(std::string name, const RoomOptions& options);

    const std::string& name() const { return name_; }
    bool open() const { return open_; }
    bool visible() const { return visible_; }
    void setOpen(bool open) { open_ = open; }
    void setVisible(bool visible) { visible_ = visible; }
    int maxPlayers() const { return maxPlayers_; }  // effective limit, never 0
    Properties& properties() { return properties_; }
    const Properties& properties() const { return properties_; }

    // Members in order of their numbers; numbers are never reused in a room.
    const std::vector<Member>& members() const { return members_; }
    bool empty() const { return members_.empty(); }
    bool full() const { return static_cast<int>(members_.size()) >= maxPlayers_; }
    bool numbersExhausted() const { return nextNumber_ > kMaxParticipantNumber; }
    std::int32_t master() const { return master_; }
    const Member* member(std::int32_t number) const;

    // Adds a member and returns its number; the first member becomes master.
    std::int32_t add(ClientId client);
    // Binds a member to another connection (0: away).
    void setClient(std::int32_t number, ClientId client);
    // Removes a member; returns the new master's number when the role moved.
    std::optional<std::int32_t> remove(std::int32_t number);

    // Buffered objects, in creation order.
    const std::vector<ObjectCreated>& objects() const { return objects_; }
    const ObjectCreated* object(std::int32_t view) const;
    void addObject(ObjectCreated object) { objects_.push_back(std::move(object)); }
    std::size_t objectCountOf(std::int32_t owner) const;
    // Each member may hold this many of the room's objects, so that nobody can
    // use up the room's budget and keep the others from creating their own.
    std::size_t objectShare() const { return kMaxObjectsPerRoom / static_cast<std::size_t>(maxPlayers_); }
    void removeObject(std::int32_t view);
    std::vector<std::int32_t> removeObjectsOf(std::int32_t owner);  // the removed views

    // The owner of a view: the master for views placed in a scene, else the
    // creator of a live object; 0 when nobody owns it.
    std::int32_t ownerOf(std::int32_t view) const;

    RoomInfo info() const;

private:
    std::string name_;
    bool open_;
    bool visible_;
    int maxPlayers_;
    Properties properties_;
    std::vector<Member> members_;
    std::int32_t nextNumber_ = 1;
    std::int32_t master_ = 0;
    std::vector<ObjectCreated> objects_;
};

// Views 1..999 are placed in a scene and belong to the room.
inline bool isSceneView(std::int32_t view) { return view > 0 && view < kViewIdsPerParticipant; }
// Whether participant `number` may create an object with this view id.
inline bool viewInRangeOf(std::int32_t view, std::int32_t number) {
    return view / kViewIdsPerParticipant == number && view % kViewIdsPerParticipant != 0;
}

}  // namespace ef::net
