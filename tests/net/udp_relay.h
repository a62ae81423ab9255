#pragma once
// A UDP relay on 127.0.0.1 between one client and a server: what a test uses
// as the network, so that it can cut the link (both ways) and mend it. The
// client's address is the last one heard from, so a reconnecting client with
// a new port is relayed as well.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ef::net::testing_support {

class UdpRelay {
public:
    explicit UdpRelay(std::uint16_t serverPort) {
        server_.sin_family = AF_INET;
        server_.sin_port = htons(serverPort);
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        front_ = open(true);
        back_ = open(false);
        thread_ = std::thread([this] { run(); });
    }
    ~UdpRelay() {
        stop_ = true;
        thread_.join();
        close(front_);
        close(back_);
    }
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    std::uint16_t port() const { return port_; }
    // Down: every datagram, either way, is dropped.
    void setDown(bool down) { down_ = down; }

private:
    int open(bool front) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
        if (front) {
            socklen_t size = sizeof any;
            getsockname(fd, reinterpret_cast<sockaddr*>(&any), &size);
            port_ = ntohs(any.sin_port);
        }
        return fd;
    }
    void run() {
        pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
        unsigned char buffer[65536];
        while (!stop_) {
            if (poll(fds, 2, 5) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                sockaddr_in from{};
                socklen_t size = sizeof from;
                ssize_t n = recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
                if (n > 0 && !down_) {
                    client_ = from;
                    sendto(back_, buffer, n, 0, reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
                }
            }
            if (fds[1].revents & POLLIN) {
                ssize_t n = recv(back_, buffer, sizeof buffer, 0);
                if (n > 0 && !down_ && client_.sin_port != 0)
                    sendto(front_, buffer, n, 0, reinterpret_cast<const sockaddr*>(&client_), sizeof client_);
            }
        }
    }

    sockaddr_in server_{};
    sockaddr_in client_{};  // the relay thread's own
    int front_ = -1, back_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> down_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ef::net::testing_support
