// The wire is pinned: operation numbers by a table, and the bytes of every
// message and of every value kind. A change here is a protocol change and
// raises kProtocolVersion.
#include "net/protocol/messages.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "net/protocol/codec.h"

namespace ef::net {
namespace {

// Encodes a message and spells its bytes as lower-case hex, two digits a byte, to be compared with
// the pinned text. If encoding fails, the failure is reported here with the encoder's error, and
// the comparison of the row goes ahead with whatever the buffer holds.
template <class Variant>
std::string hexOf(const Variant& message) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(encode(message, bytes, &error)) << error;
    std::string hex;
    char two[3];
    for (std::uint8_t b : bytes) {
        // The padding keeps the leading zero, so byte 3 becomes "03" and not "3"; the third char
        // of the buffer is for the terminator.
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

TEST(Messages, OperationNumbersArePermanent) {
    // Client and server messages are numbered separately: 1 is Hello in one direction and Welcome
    // in the other, so a number means something only together with its direction.
    const std::pair<std::uint8_t, std::uint8_t> client[] = {
        {msg::Hello::kOp, 1},        {msg::SetNickname::kOp, 2},  {msg::JoinLobby::kOp, 3},
        {msg::CreateRoom::kOp, 4},   {msg::JoinRoom::kOp, 5},     {msg::JoinRandom::kOp, 6},
        {msg::LeaveRoom::kOp, 7},    {msg::UpdateRoom::kOp, 8},   {msg::SetParticipantProperties::kOp, 9},
        {msg::CallRequest::kOp, 10}, {msg::StateRequest::kOp, 11}, {msg::CreateRequest::kOp, 12},
        {msg::DestroyRequest::kOp, 13}, {msg::Resume::kOp, 14}, {msg::ClaimSeat::kOp, 15},
    };
    const std::pair<std::uint8_t, std::uint8_t> server[] = {
        {msg::Welcome::kOp, 1},           {msg::Failure::kOp, 2},        {msg::LobbyJoined::kOp, 3},
        {msg::RoomList::kOp, 4},          {msg::RoomJoined::kOp, 5},     {msg::RoomLeft::kOp, 6},
        {msg::ParticipantEntered::kOp, 7}, {msg::ParticipantLeft::kOp, 8}, {msg::MasterChanged::kOp, 9},
        {msg::RoomUpdated::kOp, 10},      {msg::ParticipantUpdated::kOp, 11}, {msg::CallEvent::kOp, 12},
        {msg::StateEvent::kOp, 13},       {msg::Created::kOp, 14},       {msg::Destroyed::kOp, 15},
        {msg::Closing::kOp, 16},          {msg::SeatToken::kOp, 17},     {msg::ParticipantAway::kOp, 18},
        {msg::ParticipantBack::kOp, 19},  {msg::Redirect::kOp, 20},
    };
    for (auto [actual, pinned] : client) EXPECT_EQ(actual, pinned);
    for (auto [actual, pinned] : server) EXPECT_EQ(actual, pinned);
    // Ties each table to its variant, 15 client and 20 server messages: a message added to a
    // variant without a row here fails the test.
    EXPECT_EQ(std::size(client), std::variant_size_v<ClientMessage>);
    EXPECT_EQ(std::size(server), std::variant_size_v<ServerMessage>);
}

TEST(Messages, ErrorCodesArePermanent) {
    // Only the codes listed are checked here, and unlike the operations no count guards the table.
    // Two more are pinned by the server messages below: RoomFull is 0x0b, or 11, in Failure, and
    // ServerShutdown is 0x12, or 18, in Closing.
    const std::pair<ErrorCode, int> codes[] = {
        {ErrorCode::ProtocolError, 1}, {ErrorCode::RateLimited, 3},   {ErrorCode::VersionMismatch, 4},
        {ErrorCode::ServerFull, 6},    {ErrorCode::InvalidName, 8},   {ErrorCode::NoMatchFound, 13},
        {ErrorCode::NotAllowed, 14},   {ErrorCode::Closed, 20},       {ErrorCode::InvalidValue, 21},
        {ErrorCode::NameTaken, 22},    {ErrorCode::SeatReleased, 25},
        {ErrorCode::DirectoryUnavailable, 26},
    };
    for (auto [code, pinned] : codes) EXPECT_EQ(static_cast<int>(code), pinned) << errorName(code);
}

// `hex` is what the encoder gives now, computed while the table is built; `expected` is the pinned
// text it must equal.
struct Golden {
    const char* label;
    std::string hex;
    std::string expected;
};

const std::string zeroKey(64, '0');  // a key is a bin 8 of 32 bytes

TEST(Messages, ClientMessagesKeepTheirBytes) {
    // A message is one array: its operation number, then its fields in order. DestroyRequest for
    // view 1001 is 92 (two items), 0d (operation 13), cd 03e9 (1001 as a 16-bit integer).
    // JoinLobby has no fields, so it is 91 03. An absent optional still takes its place as c0, as
    // `visible` does in UpdateRoom; leaving it out would shift the fields after it.
    const Golden cases[] = {
        {"Hello", hexOf(ClientMessage{msg::Hello{2, "emberfrost", "1", "Ana"}}),
         "960102aa656d62657266726f7374a131a3416e61c420" + zeroKey},
        {"SetNickname", hexOf(ClientMessage{msg::SetNickname{"Bo"}}), "9202a2426f"},
        {"JoinLobby", hexOf(ClientMessage{msg::JoinLobby{}}), "9103"},
        {"CreateRoom", hexOf(ClientMessage{msg::CreateRoom{"Duo", {true, false, 2, {{"red", true}}}}}),
         "9304a344756f94c3c20281a3726564c3"},
        {"JoinRoom", hexOf(ClientMessage{msg::JoinRoom{"Duo"}}), "9205a344756f"},
        {"JoinRandom", hexOf(ClientMessage{msg::JoinRandom{}}), "9106"},
        {"LeaveRoom", hexOf(ClientMessage{msg::LeaveRoom{}}), "9107"},
        {"UpdateRoom", hexOf(ClientMessage{msg::UpdateRoom{false, std::nullopt, {{"_scene", std::string("room2")}}}}),
         "9408c2c081a65f7363656e65a5726f6f6d32"},
        {"SetParticipantProperties",
         hexOf(ClientMessage{msg::SetParticipantProperties{{{"Ping", std::int32_t{40}}, {"gone", std::monostate{}}}}}),
         "920982a450696e6728a4676f6e65c0"},
        {"CallRequest", hexOf(ClientMessage{msg::CallRequest{1001, RpcTarget::Participant, 2, "dojump", {}}}),
         "960acd03e90302a6646f6a756d7090"},
        {"StateRequest", hexOf(ClientMessage{msg::StateRequest{2001, {true, 3.0f}}}), "930bcd07d192c3ca40400000"},
        {"CreateRequest", hexOf(ClientMessage{msg::CreateRequest{{1001, "Prefabs/PlayerRBoy", {-4, 1, 0}, {}, 0}}}),
         "920c95cd03e9b2507265666162732f506c6179657252426f79c70c02000080c00000803f00000000d8030000000000000000000000"
         "000000803f00"},
        {"DestroyRequest", hexOf(ClientMessage{msg::DestroyRequest{1001}}), "920dcd03e9"},
        {"Resume", hexOf(ClientMessage{msg::Resume{"ab"}}), "920ea26162"},
        {"ClaimSeat", hexOf(ClientMessage{msg::ClaimSeat{"ab"}}), "920fa26162"},
    };
    // Not fatal, so one run reports each message whose bytes changed, by its label.
    for (const Golden& c : cases) EXPECT_EQ(c.hex, c.expected) << c.label;
}

TEST(Messages, ServerMessagesKeepTheirBytes) {
    // The largest message: 9b announces eleven items, operation 5 and ten fields, with the
    // participants and objects as nested arrays. The empty braces in the object give a zero
    // position and the default rotation, which is encoded with 1 as its last component, the same
    // bytes as Quat{0, 0, 0, 1} in the value table below.
    msg::RoomJoined joined{true, "Duo", true, false, 2, {{"red", false}}, 2, 1, {{1, "Ana", {}}, {2, "Bo", {}}},
                           {{1, {1001, "P", {}, {}, 3}}}};
    // ParticipantUpdated carries "Bo " as a3 42 6f 20, so the trailing space is part of the pinned
    // bytes. In CallEvent the participant reference travels as an extension, not as the plain
    // number 2, which lets the receiver tell it from an integer argument.
    const Golden cases[] = {
        {"Welcome", hexOf(ServerMessage{msg::Welcome{2}}), "930102c420" + zeroKey},
        {"Failure", hexOf(ServerMessage{msg::Failure{5, ErrorCode::RoomFull, "full"}}), "9402050ba466756c6c"},
        {"LobbyJoined", hexOf(ServerMessage{msg::LobbyJoined{}}), "9103"},
        {"RoomList", hexOf(ServerMessage{msg::RoomList{true, false, {{"Duo", true, true, 1, 2}}, {"Old"}}}),
         "9504c3c29195a344756fc3c3010291a34f6c64"},
        {"RoomJoined", hexOf(ServerMessage{joined}),
         "9b05c3a344756fc3c20281a3726564c20201929301a3416e61809302a2426f8091920195cd03e9a150c70c0200000000"
         "0000000000000000d8030000000000000000000000000000803f03"},
        {"RoomLeft", hexOf(ServerMessage{msg::RoomLeft{}}), "9106"},
        {"ParticipantEntered", hexOf(ServerMessage{msg::ParticipantEntered{{3, "Cy", {{"Ping", std::int32_t{9}}}}}}),
         "92079303a2437981a450696e6709"},
        {"ParticipantLeft", hexOf(ServerMessage{msg::ParticipantLeft{3}}), "920803"},
        {"MasterChanged", hexOf(ServerMessage{msg::MasterChanged{2}}), "920902"},
        {"RoomUpdated", hexOf(ServerMessage{msg::RoomUpdated{1, std::nullopt, true, {{"red", true}}}}),
         "950a01c0c381a3726564c3"},
        {"ParticipantUpdated", hexOf(ServerMessage{msg::ParticipantUpdated{2, std::string("Bo "), {}}}),
         "940b02a3426f2080"},
        {"CallEvent", hexOf(ServerMessage{msg::CallEvent{1, 1, "RPC_NewHealth", {ParticipantRef{2}, 50.0f}}}),
         "950c0101ad5250435f4e65774865616c746892d60402000000ca42480000"},
        {"StateEvent", hexOf(ServerMessage{msg::StateEvent{2, 2001, {Vec2{0, 6.5f}}}}),
         "940d02cd07d191d701000000000000d040"},
        {"Created", hexOf(ServerMessage{msg::Created{{2, {2001, "P", {}, {}, 0}}}}),
         "920e920295cd07d1a150c70c02000000000000000000000000d8030000000000000000000000000000803f00"},
        {"Destroyed", hexOf(ServerMessage{msg::Destroyed{2001}}), "920fcd07d1"},
        {"Closing", hexOf(ServerMessage{msg::Closing{ErrorCode::ServerShutdown, "bye"}}), "931012a3627965"},
        {"SeatToken", hexOf(ServerMessage{msg::SeatToken{"ab", 20000}}), "9311a26162cd4e20"},
        {"ParticipantAway", hexOf(ServerMessage{msg::ParticipantAway{2}}), "921202"},
        {"ParticipantBack", hexOf(ServerMessage{msg::ParticipantBack{2}}), "921302"},
        {"Redirect", hexOf(ServerMessage{msg::Redirect{5, "h:1", "ab"}}), "941405a3683a31a26162"},
    };
    for (const Golden& c : cases) EXPECT_EQ(c.hex, c.expected) << c.label;
}

// Each value kind as the only state value of view 1: [11, 1, [value]].
TEST(Messages, EveryValueKindKeepsItsBytes) {
    // Integers take the shortest MessagePack form: 127 and -1 fit in one byte, while -33 is just
    // past the one-byte negatives, which end at -32, and needs d0 in front. Vectors, rotations and
    // participant references are extensions, typed 1 to 4. Their contents are little-endian,
    // unlike plain MessagePack numbers: 1.0f inside Vec2 is 00 00 80 3f, while 3.0f on its own is
    // ca 40 40 00 00. Vec3 has the longer header c7 0c because MessagePack has no fixed extension
    // of 12 bytes.
    const std::pair<Value, const char*> cases[] = {
        {std::monostate{}, "c0"},
        {false, "c2"},
        {true, "c3"},
        {std::int32_t{0}, "00"},
        {std::int32_t{127}, "7f"},
        {std::int32_t{-1}, "ff"},
        {std::int32_t{-33}, "d0df"},
        {std::int32_t{2147483647}, "ce7fffffff"},
        {std::int32_t{-2147483647 - 1}, "d280000000"},
        {0.0f, "ca00000000"},      // a whole float stays a float
        {3.0f, "ca40400000"},
        {-1.5f, "cabfc00000"},
        {1e10f, "ca501502f9"},     // beyond every 32-bit integer
        {std::string(""), "a0"},
        {std::string("\xC3\xA9"), "a2c3a9"},
        {Vec2{1, 2}, "d7010000803f00000040"},
        {Vec3{1, 2, 3}, "c70c020000803f0000004000004040"},
        {Quat{0, 0, 0, 1}, "d8030000000000000000000000000000803f"},
        {ParticipantRef{2}, "d60402000000"},
    };
    for (const auto& [value, body] : cases) {
        // The prefix is the same for each row: 93 for three items, 0b for StateRequest, 01 for the
        // view and 91 for a list of one value. A mismatch therefore points at the value's own
        // bytes.
        EXPECT_EQ(hexOf(ClientMessage{msg::StateRequest{1, {value}}}), std::string("930b0191") + body) << describe(value);
        EXPECT_TRUE(roundTrips(value)) << describe(value);
    }
}

}  // namespace
}  // namespace ef::net
