#include "net/protocol/seal.h"

#include <gtest/gtest.h>

namespace ef::net {
namespace {

struct Pair {
    KeyPair clientKeys, serverKeys;
    Seal client = *Seal::agree(Seal::Side::Client, clientKeys, serverKeys.publicKey());
    Seal server = *Seal::agree(Seal::Side::Server, serverKeys, clientKeys.publicKey());
};

const Bytes kMessage{0x92, 0x0b, 0x01};

TEST(Seal, EachDirectionOpensWhatTheOtherSealed) {
    Pair p;
    Bytes sealed, opened;
    for (std::uint8_t channel : {kChannelReliable, kChannelState}) {
        p.client.seal(channel, kMessage, sealed);
        EXPECT_EQ(sealed.size(), kMessage.size() + Seal::kOverhead);
        ASSERT_TRUE(p.server.open(channel, sealed, opened));
        EXPECT_EQ(opened, kMessage);
        p.server.seal(channel, kMessage, sealed);
        ASSERT_TRUE(p.client.open(channel, sealed, opened));
        EXPECT_EQ(opened, kMessage);
    }
}

// What an attacker on the path can do with datagrams it sees, and what comes of it.
TEST(Seal, ForgedAlteredMovedAndReplayedMessagesDoNotOpen) {
    Pair p;
    Pair stranger;
    Bytes first, second, forged, opened;
    p.client.seal(kChannelReliable, kMessage, first);
    stranger.client.seal(kChannelReliable, kMessage, forged);  // another key
    Bytes altered = first;
    altered.back() ^= 1;
    Bytes moved = first;
    EXPECT_FALSE(p.server.open(kChannelReliable, forged, opened));
    EXPECT_FALSE(p.server.open(kChannelReliable, altered, opened));
    EXPECT_FALSE(p.server.open(kChannelState, moved, opened));
    EXPECT_FALSE(p.server.open(kChannelReliable, Bytes(Seal::kOverhead - 1, 0), opened));
    EXPECT_TRUE(p.server.open(kChannelReliable, first, opened));  // refusals cost the real sender nothing
    EXPECT_FALSE(p.server.open(kChannelReliable, first, opened));  // replayed
    p.client.seal(kChannelReliable, kMessage, second);
    EXPECT_TRUE(p.server.open(kChannelReliable, second, opened));
    EXPECT_FALSE(p.client.open(kChannelReliable, second, opened));  // reflected back to its sender

    // State may lose datagrams, never take one twice or an older one.
    Bytes s1, s2, s3;
    p.client.seal(kChannelState, kMessage, s1);
    p.client.seal(kChannelState, kMessage, s2);
    p.client.seal(kChannelState, kMessage, s3);
    EXPECT_TRUE(p.server.open(kChannelState, s2, opened));
    EXPECT_FALSE(p.server.open(kChannelState, s1, opened));
    EXPECT_FALSE(p.server.open(kChannelState, s2, opened));
    EXPECT_TRUE(p.server.open(kChannelState, s3, opened));
}

TEST(Seal, AnUnusableKeyAgreesOnNothing) {
    KeyPair mine;
    EXPECT_FALSE(Seal::agree(Seal::Side::Server, mine, PublicKey{}).has_value());  // a low-order point
}

}  // namespace
}  // namespace ef::net
