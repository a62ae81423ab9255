#pragma once
// A real redis-server on a free 127.0.0.1 port, for tests of the room directory.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/child_process.h"

namespace ef::net::testing_support {

// A port of `type` (SOCK_STREAM, SOCK_DGRAM) nothing is bound to right now.
inline int freePort(int type = SOCK_STREAM) {
    int fd = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class RedisProcess {
public:
    explicit RedisProcess(std::filesystem::path folder) : folder_(std::move(folder)), port_(freePort()) {}

    // Starts it (again, on the same port); false unless it accepts connections.
    bool start() {
        process_.reset();
        const std::string port = std::to_string(port_);
        process_ = std::make_unique<test::Process>(
            std::vector<std::string>{"/usr/bin/redis-server", "--port", port, "--bind", "127.0.0.1", "--save", "",
                                     "--appendonly", "no", "--dir", folder_.string()},
            folder_ / ("redis-" + std::to_string(++starts_) + ".out"));
        return process_->waitFor("Ready to accept connections", std::chrono::steady_clock::now() + std::chrono::seconds(10));
    }
    void stop() { process_.reset(); }
    int port() const { return port_; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    std::string output() const { return process_ ? process_->output() : std::string(); }

private:
    std::filesystem::path folder_;
    int port_;
    int starts_ = 0;
    std::unique_ptr<test::Process> process_;
};

}  // namespace ef::net::testing_support
