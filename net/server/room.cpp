/*
 * Holds one room's members and buffered objects in vectors kept in order of arrival and searched
 * from the front. Numbers count up from 1, and the master is the number of a current member, or 0
 * once the room is empty. Removing a member leaves its objects in place, so the caller calls
 * removeObjectsOf as well.
 */
#include "net/server/room.h"

#include <algorithm>

namespace ef::net {

// A limit of 0 becomes the protocol's maximum, so full() works and objectShare() does not divide
// by zero.
Room::Room(std::string name, const RoomOptions& options)
    : name_(std::move(name)),
      open_(options.open),
      visible_(options.visible),
      maxPlayers_(options.maxPlayers == 0 ? kMaxPlayersPerRoom : options.maxPlayers),
      properties_(options.properties) {}

const Member* Room::member(std::int32_t number) const {
    for (const Member& m : members_)
        if (m.number == number) return &m;
    return nullptr;
}

std::int32_t Room::add(ClientId client) {
    std::int32_t number = nextNumber_++;
    members_.push_back({client, number});
    if (master_ == 0) master_ = number;
    return number;
}

void Room::setClient(std::int32_t number, ClientId client) {
    for (Member& m : members_)
        if (m.number == number) m.client = client;
}

std::optional<std::int32_t> Room::remove(std::int32_t number) {
    std::erase_if(members_, [&](const Member& m) { return m.number == number; });
    if (number != master_) return std::nullopt;
    // The longest-present member takes over.
    master_ = members_.empty() ? 0 : members_.front().number;
    // No successor is reported for an emptied room.
    if (master_ == 0) return std::nullopt;
    return master_;
}

const ObjectCreated* Room::object(std::int32_t view) const {
    for (const ObjectCreated& o : objects_)
        if (o.spawn.view == view) return &o;
    return nullptr;
}

std::size_t Room::objectCountOf(std::int32_t owner) const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [&](const ObjectCreated& o) { return o.owner == owner; }));
}

void Room::removeObject(std::int32_t view) {
    std::erase_if(objects_, [&](const ObjectCreated& o) { return o.spawn.view == view; });
}

std::vector<std::int32_t> Room::removeObjectsOf(std::int32_t owner) {
    std::vector<std::int32_t> views;
    // The views are noted before the erase, as the caller has to announce them.
    for (const ObjectCreated& o : objects_)
        if (o.owner == owner) views.push_back(o.spawn.view);
    std::erase_if(objects_, [&](const ObjectCreated& o) { return o.owner == owner; });
    return views;
}

std::int32_t Room::ownerOf(std::int32_t view) const {
    // Scene views follow the master, so a change of master moves them without an update.
    if (isSceneView(view)) return master_;
    const ObjectCreated* o = object(view);
    return o ? o->owner : 0;
}

RoomInfo Room::info() const {
    return {name_, open_, visible_, static_cast<std::int32_t>(members_.size()), maxPlayers_};
}

}  // namespace ef::net
