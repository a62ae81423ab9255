// emberfrost-loadtest: drives room-service processes with two-player rooms and
// prints, second by second, the messages it sent and received beside the rates
// the servers report; then the servers' CPU and memory, the round trip of pings
// and its own CPU, so a run shows that it produced the load it claims.
#include <CLI/CLI.hpp>

#include <sys/resource.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/loadtest/load_worker.h"
#include "app/loadtest/server_process.h"
#include "app/version_flag.h"
#include "net/client/embedded_service.h"
#include "net/protocol/enet_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using ef::loadtest::ServerProcess;

// One server process holds at most this many clients (its --max-clients cap).
constexpr int kMaxClientsPerServer = 4000;
// Clients one load thread drives without becoming the bottleneck.
constexpr int kClientsPerThread = 250;

// Binding to port 0 lets the system pick a free port, which getsockname reads back. The socket is
// closed again so that the server started next can bind that port itself.
std::uint16_t freeUdpPort() {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// readlink adds no terminator, so the string is built from the returned length. If the call fails
// the path is empty, rfind returns npos, and npos + 1 wraps to 0, which leaves the bare name.
std::string besideThisProgram(const std::string& name) {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

// User and system time of the whole process, all threads together, since it started; main() uses
// the difference of two readings.
double ownCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// nth_element puts just the k-th smallest value in its place, which is cheaper than a full sort
// but reorders the caller's vector. With 1000 samples and p = 0.50, k is 500; the min keeps p = 1
// inside the vector. Samples are microseconds, the result is milliseconds.
double percentile(std::vector<std::uint32_t>& v, double p) {
    if (v.empty()) return 0;
    std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k] / 1000.0;
}

// "HOST:PORT" into its parts; false when it is not one.
bool splitAddress(const std::string& text, std::string& host, std::uint16_t& port) {
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Text that does not start with a number gives 0, which the range test rejects. The outputs
    // are written only after both tests pass.
    int value = std::atoi(text.c_str() + colon + 1);
    if (value <= 0 || value > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

// Works in fixed stages: start or reach the servers, connect the workers, wait for the pairs, warm
// up, measure, report. It returns 1 when the servers cannot be set up and 2 when the finished run
// does not count as a result.
int main(int argc, char** argv) {
    int clients = 500;
    int seconds = 10;
    int threads = 0;
    int processes = 1;
    std::string patternName = "relay";
    std::vector<std::string> connect;
    std::vector<int> pids;
    std::string serverPath = besideThisProgram("emberfrost-server");
    CLI::App app{"Load test of the room service: two-player rooms"};
    ef::app::addVersionFlag(app, "emberfrost-loadtest");
    app.add_option("clients,--clients", clients, "number of clients over all servers (even)")
        ->check(CLI::Range(2, 64 * kMaxClientsPerServer));
    app.add_option("--seconds", seconds, "length of the measurement")->check(CLI::Range(1, 600));
    app.add_option("--threads", threads, "client threads (0: one per " + std::to_string(kClientsPerThread) +
                                             " clients, at most one per core)")
        ->check(CLI::Range(0, 64));
    app.add_option("--pattern", patternName, "relay: pings answered by the partner; echo: pings returned by the server")
        ->check(CLI::IsMember({"relay", "echo"}));
    app.add_option("--server", serverPath, "the emberfrost-server executable to start");
    app.add_option("--processes", processes, "server processes to start on 127.0.0.1")->check(CLI::Range(1, 64));
    app.add_option("--connect", connect, "drive running servers instead (HOST:PORT, repeatable or comma-separated)")
        ->delimiter(',');
    app.add_option("--pid", pids, "process ids of the --connect servers, in order, to read their CPU")->delimiter(',');
    CLI11_PARSE(app, argc, argv);
    // The option check has already limited the name to two values, so whatever is not echo is
    // relay.
    ef::loadtest::Pattern pattern = patternName == "echo" ? ef::loadtest::Pattern::Echo : ef::loadtest::Pattern::Relay;
    // Players come in pairs, so 501 clients become 500.
    clients -= clients % 2;

    std::vector<ServerProcess> servers;
    if (connect.empty()) {
        // Rounds up in rooms, not in clients, so that no pair is split: 500 clients on 3 processes
        // are 250 rooms, (250 + 2) / 3 = 84 rooms on the fullest server, or 168 clients.
        int perServer = (clients / 2 + processes - 1) / processes * 2;
        if (perServer > kMaxClientsPerServer) {
            std::fprintf(stderr, "%d clients need more than %d server processes of %d clients\n", clients, processes,
                         kMaxClientsPerServer);
            return 1;
        }
        // The load comes from one address, so the per-address cap is the client cap.
        std::string cap = std::to_string(std::min(perServer + 8, kMaxClientsPerServer));
        for (int i = 0; i < processes; ++i) {
            std::uint16_t port = freeUdpPort();
            // The statistics interval of one second matches the steps of the measuring loop, which
            // prints these rates beside the tool's own.
            servers.push_back(ServerProcess::start({serverPath, "--port", std::to_string(port), "--bind", "127.0.0.1",
                                                    "--app-id", ef::net::kDefaultAppId, "--max-clients", cap,
                                                    "--max-per-address", cap, "--stats-interval", "1",
                                                    "--log-level", "info"},
                                                   "127.0.0.1", port));
        }
    } else {
        for (std::size_t i = 0; i < connect.size(); ++i) {
            std::string host;
            std::uint16_t port = 0;
            if (!splitAddress(connect[i], host, port)) {
                std::fprintf(stderr, "not HOST:PORT: %s\n", connect[i].c_str());
                return 1;
            }
            // A server without a matching --pid is given 0, which turns off the CPU and memory
            // lines of the report.
            servers.push_back(ServerProcess::running(host, port, i < pids.size() ? pids[i] : 0));
        }
    }
    std::vector<ENetAddress> addresses;
    for (const ServerProcess& s : servers) {
        bool up = false;
        // Gives a process that was just started time to answer: at most 50 probes, each limited to
        // 100 ms. The first success ends the loop.
        for (int i = 0; i < 50 && !up; ++i)
            up = ef::net::EmbeddedService::probe(s.host(), s.port(), std::chrono::milliseconds(100));
        ENetAddress address{};
        if (!up || !ef::net::resolveAddress(s.host(), s.port(), address)) {
            std::fprintf(stderr, "no server answers on %s:%u\n", s.host().c_str(), s.port());
            return 1;
        }
        addresses.push_back(address);
    }
    auto totalCpu = [&] {
        double sum = 0;
        for (const ServerProcess& s : servers) sum += ef::loadtest::cpuSeconds(s.pid());
        return sum;
    };
    auto totalRss = [&] {
        long sum = 0;
        for (const ServerProcess& s : servers) sum += ef::loadtest::rssKiB(s.pid());
        return sum;
    };
    // One server without a process id is enough to make this false, because the totals would then
    // cover only part of the servers.
    bool cpuKnown = std::all_of(servers.begin(), servers.end(), [](const ServerProcess& s) { return s.pid() > 0; });
    bool reported = std::all_of(servers.begin(), servers.end(), [](const ServerProcess& s) { return s.reports(); });
    // Read before any worker exists, so this is the memory of servers without rooms from this run.
    long rssBefore = totalRss();

    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // With enough cores, 500 clients get 2 threads; 100 clients would round down to 0 and are
    // raised to 1.
    if (threads == 0) threads = std::clamp(clients / kClientsPerThread, 1, cores);
    // Every thread needs at least one room: 4 clients with --threads 8 run on 2 threads.
    threads = std::min(threads, clients / 2);
    std::vector<std::unique_ptr<ef::loadtest::LoadWorker>> workers;
    int first = 0;
    for (int t = 0; t < threads; ++t) {
        // The first threads take the remainder: 250 rooms on 4 threads become 63, 63, 62 and 62.
        // Because first advances by whole pairs it stays even, and both players of a room belong
        // to the same worker.
        int pairs = (clients / 2) / threads + (t < (clients / 2) % threads ? 1 : 0);
        workers.push_back(std::make_unique<ef::loadtest::LoadWorker>(addresses, first, pairs * 2, pattern));
        first += pairs * 2;
    }
    std::atomic<bool> stop{false}, measure{false};
    std::vector<std::thread> running;
    // The worker pointer is captured by value, since the loop variable is gone when the thread
    // runs. The two flags are captured by reference and live until after the join.
    for (auto& w : workers) running.emplace_back([&, w = w.get()] { w->run(stop, measure); });

    // Each player adds one when it learns of its partner, so the target is the number of clients,
    // not of rooms.
    auto paired = [&] {
        int n = 0;
        for (auto& w : workers) n += w->counters.paired.load();
        return n;
    };
    // Takes a pointer to a counter member, so one lambda serves both sent and received. The
    // workers keep running while it adds up, so the sum is not a snapshot of a single instant.
    auto total = [&](auto field) {
        std::uint64_t n = 0;
        for (auto& w : workers) n += (w->counters.*field).load();
        return n;
    };
    // After 60 seconds the run goes on with the pairs it has; the report shows the shortfall and
    // the exit code reflects it.
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (paired() < clients && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int pairedClients = paired();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // warm-up
    long rssRooms = totalRss();

    // Starting values, read just before the measurement is switched on. The final figures are
    // differences from them, which keeps connecting, pairing and warm-up out of the rates.
    double cpu0 = totalCpu(), own0 = ownCpuSeconds();
    std::uint64_t sent0 = total(&ef::loadtest::WorkerCounters::sent);
    std::uint64_t received0 = total(&ef::loadtest::WorkerCounters::received);
    Clock::time_point t0 = Clock::now();
    measure = true;
    std::uint64_t sentTick = sent0, receivedTick = received0;
    for (int s = 1; s <= seconds; ++s) {
        // Each step ends at a fixed distance from t0, so the time spent printing does not add up
        // over a long run.
        std::this_thread::sleep_until(t0 + std::chrono::seconds(s));
        std::uint64_t sentNow = total(&ef::loadtest::WorkerCounters::sent);
        std::uint64_t receivedNow = total(&ef::loadtest::WorkerCounters::received);
        std::printf("%3d s: sent %6llu/s, received %6llu/s", s, static_cast<unsigned long long>(sentNow - sentTick),
                    static_cast<unsigned long long>(receivedNow - receivedTick));
        if (reported) {
            double in = 0, out = 0;
            for (const ServerProcess& p : servers) in += p.reportedIn(), out += p.reportedOut();
            std::printf("; servers report in %6.0f/s, out %6.0f/s", in, out);
        }
        std::printf("\n");
        std::fflush(stdout);
        sentTick = sentNow;
        receivedTick = receivedNow;
    }
    measure = false;
    // The rates are divided by the time that really passed, as the last sleep can end a little
    // late.
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    double cpu = totalCpu() - cpu0, own = ownCpuSeconds() - own0;
    std::uint64_t sent = total(&ef::loadtest::WorkerCounters::sent) - sent0;
    std::uint64_t received = total(&ef::loadtest::WorkerCounters::received) - received0;
    // Set only after the final readings, so messages sent during shutdown are not counted. Once
    // the threads are joined, the round trips can be read without a lock.
    stop = true;
    for (auto& t : running) t.join();

    std::vector<std::uint32_t> rtts;
    for (auto& w : workers) rtts.insert(rtts.end(), w->roundTripsUs.begin(), w->roundTripsUs.end());
    int failed = 0;
    for (auto& w : workers) failed += w->counters.failed.load();
    double messages = static_cast<double>(sent + received);
    int rooms = clients / 2;
    std::printf("pattern %s, clients %d (paired %d, dropped %d), rooms %d on %zu server(s), %d s measured\n",
                patternName.c_str(), clients, pairedClients, failed, rooms, servers.size(), seconds);
    std::printf("messages to the servers %.0f/s, from the servers %.0f/s\n", static_cast<double>(sent) / wall,
                static_cast<double>(received) / wall);
    if (cpuKnown) {
        // CPU seconds per second of wall time: 5 s of CPU in 10 s is 0.5, printed as 50.0% of one
        // core, and with 500 clients as 100.0% per 1000. The cost per message is spread over both
        // directions together.
        double cores = cpu / wall;
        std::printf("server CPU: %.1f%% of one core, %.1f%% per 1000 clients, %.2f us per message handled\n",
                    100 * cores, 100 * cores * 1000.0 / clients, messages > 0 ? 1e6 * cpu / messages : 0.0);
        std::printf("server memory: %ld KiB idle, %ld KiB with the rooms, %.1f KiB per room\n", rssBefore, rssRooms,
                    static_cast<double>(rssRooms - rssBefore) / rooms);
    }
    std::printf("round trip of a ping (%s): p50 %.2f ms, p99 %.2f ms (%zu samples)\n",
                pattern == ef::loadtest::Pattern::Echo ? "one relay" : "two relays", percentile(rtts, 0.50),
                percentile(rtts, 0.99), rtts.size());
    // Each thread can use at most one core, so with 2 threads the warning appears above 1.6 cores.
    std::printf("load tool CPU: %.1f%% of one core over %d thread(s)%s\n", 100 * own / wall, threads,
                own / wall > 0.8 * threads ? " (saturated: add --threads)" : "");
    // Disconnects the players while the server objects still exist; those are destroyed when
    // main() returns.
    workers.clear();
    // A run that did not pair everyone or saw no ping come back proved nothing.
    return pairedClients == clients && !rtts.empty() ? 0 : 2;
}
