// emberfrost-loadtest: runs emberfrost-server as a child process and drives it
// with two-player rooms on 127.0.0.1; prints the server's CPU and memory, the
// round trip of calls between partners and the message rates.
#include <CLI/CLI.hpp>

#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/loadtest/load_worker.h"
#include "app/version_flag.h"
#include "net/client/embedded_service.h"

namespace {

using Clock = std::chrono::steady_clock;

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

std::string besideThisProgram(const std::string& name) {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

pid_t spawn(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::perror("execv");
        std::_Exit(127);
    }
    return pid;
}

// User plus system CPU seconds of a process.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // fields 3..13
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Resident memory of a process in KiB.
long rssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

double percentile(std::vector<std::uint32_t>& v, double p) {
    if (v.empty()) return 0;
    std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 500;
    int seconds = 10;
    int threads = 4;
    std::string serverPath = besideThisProgram("emberfrost-server");
    CLI::App app{"Load test of the room service: two-player rooms on 127.0.0.1"};
    ef::app::addVersionFlag(app, "emberfrost-loadtest");
    app.add_option("clients,--clients", clients, "number of clients (even)")->check(CLI::Range(2, 4000));
    app.add_option("--seconds", seconds, "length of the measurement")->check(CLI::Range(1, 600));
    app.add_option("--threads", threads, "client threads")->check(CLI::Range(1, 64));
    app.add_option("--server", serverPath, "the emberfrost-server executable");
    CLI11_PARSE(app, argc, argv);
    clients -= clients % 2;
    threads = std::min(threads, clients / 2);

    std::uint16_t port = freeUdpPort();
    pid_t server = spawn({serverPath, "--port", std::to_string(port), "--bind", "127.0.0.1", "--app-id",
                          ef::net::kDefaultAppId, "--max-clients", std::to_string(clients + 8),
                          // every client comes from 127.0.0.1
                          "--max-per-address", std::to_string(clients + 8), "--stats-interval", "0", "--log-level",
                          "error"});
    auto finish = [&](int code) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        return code;
    };
    bool up = false;
    for (int i = 0; i < 50 && !up; ++i)
        up = ef::net::EmbeddedService::probe("127.0.0.1", port, std::chrono::milliseconds(100));
    if (!up) {
        std::fprintf(stderr, "the server did not start\n");
        return finish(1);
    }
    long rssBefore = rssKiB(server);

    std::vector<std::unique_ptr<ef::loadtest::LoadWorker>> workers;
    int first = 0;
    for (int t = 0; t < threads; ++t) {
        int pairs = (clients / 2) / threads + (t < (clients / 2) % threads ? 1 : 0);
        workers.push_back(std::make_unique<ef::loadtest::LoadWorker>("127.0.0.1", port, first, pairs * 2));
        first += pairs * 2;
    }
    std::atomic<bool> stop{false}, measure{false};
    std::vector<std::thread> running;
    for (auto& w : workers) running.emplace_back([&, w = w.get()] { w->run(stop, measure); });

    auto paired = [&] {
        int n = 0;
        for (auto& w : workers) n += w->counters.paired.load();
        return n;
    };
    auto total = [&](auto field) {
        std::uint64_t n = 0;
        for (auto& w : workers) n += (w->counters.*field).load();
        return n;
    };
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (paired() < clients && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int pairedClients = paired();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // warm-up
    long rssRooms = rssKiB(server);

    double cpu0 = cpuSeconds(server);
    std::uint64_t sent0 = total(&ef::loadtest::WorkerCounters::sent);
    std::uint64_t received0 = total(&ef::loadtest::WorkerCounters::received);
    Clock::time_point t0 = Clock::now();
    measure = true;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    measure = false;
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    double cpu = cpuSeconds(server) - cpu0;
    std::uint64_t sent = total(&ef::loadtest::WorkerCounters::sent) - sent0;
    std::uint64_t received = total(&ef::loadtest::WorkerCounters::received) - received0;
    stop = true;
    for (auto& t : running) t.join();

    std::vector<std::uint32_t> rtts;
    for (auto& w : workers) rtts.insert(rtts.end(), w->roundTripsUs.begin(), w->roundTripsUs.end());
    int failed = 0;
    for (auto& w : workers) failed += w->counters.failed.load();
    double coreShare = cpu / wall;
    int rooms = clients / 2;
    std::printf("clients %d (paired %d, dropped %d), rooms %d, %d s measured, %d client threads\n", clients,
                pairedClients, failed, rooms, seconds, threads);
    std::printf("server CPU: %.1f%% of one core, %.1f%% per 1000 clients\n", 100 * coreShare,
                100 * coreShare * 1000.0 / clients);
    std::printf("round trip ping->pong (two relays): p50 %.2f ms, p99 %.2f ms (%zu samples)\n",
                percentile(rtts, 0.50), percentile(rtts, 0.99), rtts.size());
    std::printf("messages to the server %.0f/s, from the server %.0f/s\n", static_cast<double>(sent) / wall,
                static_cast<double>(received) / wall);
    std::printf("server memory: %ld KiB idle, %ld KiB with the rooms, %.1f KiB per room\n", rssBefore, rssRooms,
                static_cast<double>(rssRooms - rssBefore) / rooms);
    workers.clear();
    return finish(pairedClients == clients ? 0 : 2);
}
