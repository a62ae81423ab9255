/*
 * Round-trips messages through encode and decode, then checks that each side refuses malformed
 * input. Messages built as C++ values go through roundTrip, which feeds encode's bytes straight
 * into decode. Shapes that come from no message value are written as raw MessagePack, by hand or
 * through pack, and given to decode alone. The operation numbers in those raw messages are the
 * ones pinned in messages_test.cpp, so 5 is JoinRoom and 11 is StateRequest.
 */
#include "net/protocol/codec.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cmath>
#include <limits>

namespace ef::net {
namespace {

// The callback writes into a local buffer, and the result is a copy of it, so the returned bytes
// stay valid after the buffer is gone.
Bytes pack(const auto& build) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    build(pk);
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

// Uses EXPECT because the ASSERT macros need a function returning void. After a failure the caller
// therefore still gets a message, possibly of another kind, and its std::get then throws.
template <class Variant>
Variant roundTrip(const Variant& message) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(encode(message, bytes, &error)) << error;
    Variant back;
    EXPECT_TRUE(decode(bytes, back, &error)) << error;
    EXPECT_EQ(back.index(), message.index());
    return back;
}

TEST(Codec, EveryValueKindSurvivesACall) {
    std::vector<Value> args = {std::monostate{}, true, std::int32_t{-7}, std::int32_t{2147483647}, 1.5f,
                               std::string("\xE7\x8E\xA9"), Vec2{1, -2}, Vec3{1, 2, 3}, Quat{0, 0, 0.7f, 0.7f},
                               ParticipantRef{2}};
    auto back = roundTrip(ClientMessage{msg::CallRequest{1001, RpcTarget::Master, 0, "RPC_LoadedGameScene", args}});
    const auto& call = std::get<msg::CallRequest>(back);
    EXPECT_EQ(call.view, 1001);
    EXPECT_EQ(call.target, RpcTarget::Master);
    EXPECT_EQ(call.method, "RPC_LoadedGameScene");
    // Comparing the whole vectors checks the count and order of the arguments as well as each
    // value.
    EXPECT_EQ(call.args, args);
}

TEST(Codec, NestedAndOptionalFieldsSurvive) {
    msg::RoomJoined joined;
    joined.created = true;
    joined.name = "room";
    joined.maxPlayers = 2;
    joined.properties = {{"_scene", std::string("room2")}};
    joined.local = 2;
    joined.master = 1;
    // The trailing space in "Ana " is deliberate: the codec has to carry a nickname as it is,
    // without trimming it.
    joined.participants = {{1, "Player#1000", {{"Ping", std::int32_t{40}}}}, {2, "Ana ", {}}};
    joined.objects = {{1, {1001, "Prefabs/PlayerRBoy", {1, 2, 0}, {}, 0}}};
    auto back = std::get<msg::RoomJoined>(roundTrip(ServerMessage{joined}));
    EXPECT_EQ(back.participants[0].properties.at("Ping"), Value(std::int32_t{40}));
    EXPECT_EQ(back.participants[1].nickname, "Ana ");
    EXPECT_EQ(back.objects[0].spawn.path, "Prefabs/PlayerRBoy");
    EXPECT_EQ(back.objects[0].spawn.position, (Vec3{1, 2, 0}));

    // An optional field has three states on the wire. Here `open` is present and false while
    // `visible` is absent, and the two must not be confused.
    auto update = std::get<msg::UpdateRoom>(roundTrip(ClientMessage{msg::UpdateRoom{false, std::nullopt, {}}}));
    EXPECT_EQ(update.open, std::optional<bool>(false));
    EXPECT_FALSE(update.visible.has_value());
}

TEST(Codec, EncoderRefusesWhatTheDecoderWould) {
    Bytes bytes;
    std::string error;
    float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN sits in one component of a vector, so the check has to look inside compound values,
    // not only at plain floats.
    EXPECT_FALSE(encode(ClientMessage{msg::StateRequest{1001, {Vec3{nan, 0, 0}}}}, bytes, &error));
    EXPECT_FALSE(encode(ClientMessage{msg::DestroyRequest{0}}, bytes, &error));  // view ids start at 1
    // One byte over the limit is the smallest name that must be refused; the state list below does
    // the same with one value too many.
    EXPECT_FALSE(encode(ClientMessage{msg::JoinRoom{std::string(kMaxNameBytes + 1, 'x')}}, bytes, &error));
    EXPECT_FALSE(encode(ClientMessage{msg::StateRequest{1001, std::vector<Value>(kMaxStateValues + 1, true)}}, bytes,
                        &error));
    // The buffer is still empty after the four refusals, so the last one left no half-written
    // message in it.
    EXPECT_TRUE(bytes.empty());
}

// Whole and huge floats travel as floats: the receiver gets the float back,
// and a decoded message encodes to the very bytes it came from.
TEST(Codec, FloatsComeBackAsFloats) {
    // 3.0f could pass for an integer, 1e10f lies beyond 32-bit integers, and 1e-45f is so small
    // that it is subnormal.
    for (float f : {3.0f, -0.0f, 1e10f, -1e10f, 2.3058e18f, std::numeric_limits<float>::max(), 1e-45f}) {
        auto call = std::get<msg::CallRequest>(roundTrip(ClientMessage{msg::CallRequest{1, RpcTarget::All, 0, "m", {f}}}));
        EXPECT_EQ(call.args, std::vector<Value>{f}) << f;
    }
    // 0x93 opens an array of three, 0x0B is operation 11, 0x01 the view, 0x91 a list of one value,
    // and 0xCA marks a 32-bit float whose four bytes follow.
    const Bytes wire{0x93, 0x0B, 0x01, 0x91, 0xCA, 0x5D, 0xFF, 0xFF, 0xFF};  // [StateRequest, 1, [2.3e18f]]
    ClientMessage message;
    ASSERT_TRUE(decode(wire, message));
    Bytes again;
    ASSERT_TRUE(encode(message, again));
    EXPECT_EQ(again, wire);
}

struct MalformedCase {
    const char* label;
    Bytes bytes;
};

TEST(Codec, MalformedClientMessagesAreRefused) {
    using Pk = msgpack::packer<msgpack::sbuffer>;
    Bytes good;
    // Fatal on failure, because the truncated case below takes end() - 1, which needs a buffer
    // that is not empty.
    ASSERT_TRUE(encode(ClientMessage{msg::JoinRoom{"abc"}}, good));
    // The truncated and trailing byte cases differ from a valid message by one byte only. The huge
    // declared cases announce a length far beyond the few bytes that follow.
    const MalformedCase cases[] = {
        {"empty", {}},
        {"truncated", Bytes(good.begin(), good.end() - 1)},
        {"trailing byte", [&] { Bytes b = good; b.push_back(0xC0); return b; }()},
        {"not an array", pack([](Pk& p) { p.pack(5); })},
        {"operation 0", pack([](Pk& p) { p.pack_array(1); p.pack(0); })},
        {"unknown operation", pack([](Pk& p) { p.pack_array(1); p.pack(200); })},
        {"missing field", pack([](Pk& p) { p.pack_array(1); p.pack(5); })},
        {"extra field", pack([](Pk& p) { p.pack_array(3); p.pack(5); p.pack("a"); p.pack("b"); })},
        {"wrong type", pack([](Pk& p) { p.pack_array(2); p.pack(5); p.pack(17); })},
        {"view out of range", pack([](Pk& p) { p.pack_array(2); p.pack(13); p.pack(-1); })},
        {"huge declared array",
         Bytes{0x92, 0x0B, 0xDD, 0x7F, 0xFF, 0xFF, 0xFF}},  // [StateRequest, <array of 2^31 items>]
        {"huge declared string", Bytes{0x92, 0x05, 0xDB, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}},
        {"non-finite float value",
         pack([](Pk& p) {
             p.pack_array(3); p.pack(11); p.pack(1001); p.pack_array(1); p.pack(std::numeric_limits<double>::infinity());
         })},
        {"float 64",
         pack([](Pk& p) { p.pack_array(3); p.pack(11); p.pack(1001); p.pack_array(1); p.pack_double(1.5); })},
        {"unknown extension",
         pack([](Pk& p) {
             p.pack_array(3); p.pack(11); p.pack(1001); p.pack_array(1); p.pack_ext(1, 99); p.pack_ext_body("x", 1);
         })},
        {"short vector",
         pack([](Pk& p) {
             // Extension type 2 is Vec3, three floats in 12 bytes; four bytes hold just one of
             // them.
             p.pack_array(3); p.pack(11); p.pack(1001); p.pack_array(1); p.pack_ext(4, 2); p.pack_ext_body("abcd", 4);
         })},
        {"duplicate property key",
         pack([](Pk& p) {
             // A map on the wire can repeat a key, which a decoded property map could not show, so
             // the repeat has to be caught while decoding.
             p.pack_array(2); p.pack(9); p.pack_map(2); p.pack("Ping"); p.pack(1); p.pack("Ping"); p.pack(2);
         })},
        {"too large", Bytes(kMaxReliableBytes + 1, 0xC0)},
        {"deep nesting", Bytes(64, 0x91)},
    };
    for (const MalformedCase& c : cases) {
        // Both outputs are fresh for each case, so an error text left by the case before cannot
        // satisfy the check below.
        ClientMessage out;
        std::string error;
        EXPECT_FALSE(decode(c.bytes, out, &error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

}  // namespace
}  // namespace ef::net
