// The floor the room service is measured against: a bare ENet relay for the
// load tool's echo pattern. It speaks the protocol only to pair two clients
// per room; after that it decodes nothing: a state packet goes on to the
// partner and a reliable one goes back to its sender, each the very packet
// received. Usage: bare_enet_relay PORT PEERS (ENet's cost grows with the
// peers a host has room for, so give it the server's).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "net/protocol/codec.h"
#include "net/protocol/enet_support.h"

namespace {

using namespace ef::net;

struct Peer {
    ENetPeer* partner = nullptr;
    std::int32_t number = 0;
};

void reply(ENetPeer* peer, const ServerMessage& message, Bytes& scratch) {
    if (encode(message, scratch)) enet_peer_send(peer, kChannelReliable, makePacket(kChannelReliable, scratch));
}

// The handshake: hello, then one creates the room and the other joins it.
void pair(ENetPeer* peer, std::span<const std::uint8_t> data, std::map<std::string, ENetPeer*>& rooms, Bytes& scratch) {
    ClientMessage message;
    if (!decode(data, message)) return;
    Peer& self = *static_cast<Peer*>(peer->data);
    if (std::holds_alternative<msg::Hello>(message)) {
        reply(peer, msg::Welcome{}, scratch);
    } else if (const auto* create = std::get_if<msg::CreateRoom>(&message)) {
        rooms[create->name] = peer;
        self.number = 1;
        reply(peer, msg::RoomJoined{true, create->name, true, true, 2, {}, 1, 1, {{1, "", {}}}, {}}, scratch);
    } else if (const auto* join = std::get_if<msg::JoinRoom>(&message)) {
        auto it = rooms.find(join->name);
        if (it == rooms.end()) {
            reply(peer, msg::Failure{msg::JoinRoom::kOp, ErrorCode::RoomNotFound, "no room"}, scratch);
            return;
        }
        ENetPeer* creator = it->second;
        rooms.erase(it);
        self.number = 2;
        self.partner = creator;
        static_cast<Peer*>(creator->data)->partner = peer;
        reply(peer, msg::RoomJoined{false, join->name, true, true, 2, {}, 2, 1, {{1, "", {}}, {2, "", {}}}, {}},
              scratch);
        reply(creator, msg::ParticipantEntered{{2, "", {}}}, scratch);
    }
}

void forward(ENetPeer* to, std::uint8_t channel, ENetPacket* packet) {
    if (enet_peer_send(to, channel, packet) != 0) enet_packet_destroy(packet);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_enet_relay PORT PEERS\n");
        return 1;
    }
    ENetAddress address{};
    if (!ensureEnetInitialized() || !resolveAddress("127.0.0.1", static_cast<std::uint16_t>(std::atoi(argv[1])), address))
        return 1;
    std::size_t peers = std::min<std::size_t>(std::strtoul(argv[2], nullptr, 10), ENET_PROTOCOL_MAXIMUM_PEER_ID);
    ENetHost* host = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host) return 1;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    host->duplicatePeers = ENET_PROTOCOL_MAXIMUM_PEER_ID;
    std::map<std::string, ENetPeer*> rooms;  // created, waiting for the second player
    Bytes scratch;
    for (;;) {
        ENetEvent event;
        int result = enet_host_service(host, &event, 2);
        while (result > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                event.peer->data = new Peer;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                ENetPeer* partner = static_cast<Peer*>(event.peer->data)->partner;
                if (!partner) {
                    pair(event.peer, {event.packet->data, event.packet->dataLength}, rooms, scratch);
                    enet_packet_destroy(event.packet);
                } else {
                    forward(event.channelID == kChannelState ? partner : event.peer, event.channelID, event.packet);
                }
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                auto* self = static_cast<Peer*>(event.peer->data);
                if (self && self->partner) static_cast<Peer*>(self->partner->data)->partner = nullptr;
                std::erase_if(rooms, [&](const auto& kv) { return kv.second == event.peer; });
                delete self;
                event.peer->data = nullptr;
            }
            result = enet_host_check_events(host, &event);
        }
        enet_host_flush(host);
    }
}
