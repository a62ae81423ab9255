// The room service's cost per relayed state message, without and with the
// seal: encoding a character's state once, then sealing it for one recipient
// (the server's part) and opening it (the recipient's).
#include <benchmark/benchmark.h>

#include "net/protocol/codec.h"
#include "net/protocol/seal.h"

namespace {

using namespace ef::net;

// A networked character's state: position, rotation, velocity.
const ServerMessage kState{msg::StateEvent{2, 2001, {Vec3{1.5f, 2.25f, 0}, Quat{0, 0, 0.1f, 0.99f}, Vec2{3, -6.5f}}}};

void BM_RelayStatePlain(benchmark::State& state) {
    Bytes bytes;
    for (auto _ : state) {
        encode(kState, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_RelayStatePlain);

void BM_RelayStateSealed(benchmark::State& state) {
    KeyPair server, client;
    Seal toClient = *Seal::agree(Seal::Side::Server, server, client.publicKey());
    Bytes bytes, sealed;
    for (auto _ : state) {
        encode(kState, bytes);
        toClient.seal(kChannelState, bytes, sealed);
        benchmark::DoNotOptimize(sealed.data());
    }
    state.SetLabel(std::to_string(sealed.size()) + " bytes");
}
BENCHMARK(BM_RelayStateSealed);

void BM_OpenState(benchmark::State& state) {
    KeyPair server, client;
    Seal toClient = *Seal::agree(Seal::Side::Server, server, client.publicKey());
    Seal atClient = *Seal::agree(Seal::Side::Client, client, server.publicKey());
    Bytes bytes, sealed, opened;
    encode(kState, bytes);
    for (auto _ : state) {
        state.PauseTiming();
        toClient.seal(kChannelState, bytes, sealed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(atClient.open(kChannelState, sealed, opened));
    }
}
BENCHMARK(BM_OpenState);

}  // namespace

BENCHMARK_MAIN();
