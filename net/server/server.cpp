#include "net/server/server.h"

#include "net/server/enet_host_loop.h"

namespace ef::net {

Server::Server(ServerConfig config) : config_(std::move(config)), log_(config_.log, config_.logLevel) {}

Server::~Server() { stop(); }

bool Server::start() {
    if (running()) return true;
    loop_ = std::make_unique<EnetHostLoop>(config_, log_);
    if (!loop_->open()) {
        loop_.reset();
        return false;
    }
    stop_ = false;
    thread_ = std::thread([this] { loop_->run(stop_); });
    return true;
}

void Server::stop() {
    if (!running()) return;
    stop_ = true;
    thread_.join();
    loop_.reset();
}

std::uint16_t Server::port() const { return loop_ ? loop_->port() : 0; }

ServerStats Server::stats() const { return loop_ ? loop_->stats() : ServerStats{}; }

}  // namespace ef::net
