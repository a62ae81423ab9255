#pragma once
// A room-service process under load: one the load test starts (its stats lines
// read from its output) or one already running (measured by its pid, if given).
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ef::loadtest {

// User plus system CPU seconds of a process; 0 when it is unknown.
double cpuSeconds(pid_t pid);
// Resident memory of a process in KiB; 0 when it is unknown.
long rssKiB(pid_t pid);

class ServerProcess {
public:
    // Starts `args` (args[0] the executable) with its output read for stats lines.
    static ServerProcess start(const std::vector<std::string>& args, std::string host, std::uint16_t port);
    // A server somebody else runs; `pid` 0 when its CPU cannot be read.
    static ServerProcess running(std::string host, std::uint16_t port, pid_t pid);

    ServerProcess(ServerProcess&&) noexcept;
    ~ServerProcess();  // stops a started process

    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }
    bool reports() const { return reader_.joinable(); }
    // The rates of the server's last stats line ("messages in N/s, out M/s").
    double reportedIn() const { return in_->load(); }
    double reportedOut() const { return out_->load(); }

private:
    ServerProcess(std::string host, std::uint16_t port, pid_t pid);

    std::string host_;
    std::uint16_t port_ = 0;
    pid_t pid_ = 0;
    bool owned_ = false;
    std::unique_ptr<std::atomic<double>> in_, out_;
    std::thread reader_;
};

}  // namespace ef::loadtest
