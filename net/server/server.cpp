/*
 * Runs the room service on one background thread. start() opens the loop and the listener before
 * any thread exists, and a joinable thread is what counts as running.
 */
#include "net/server/server.h"

#include "net/server/enet_host_loop.h"

namespace ef::net {

namespace {
constexpr int kListenerGraceMs = 300;  // for the closing messages to reach the listener's clients
}  // namespace

Server::Server(ServerConfig config, std::unique_ptr<Listener> listener)
    : config_(std::move(config)), log_(config_.log, config_.logLevel), listener_(std::move(listener)) {}

Server::~Server() { stop(); }

bool Server::start() {
    if (running()) return true;
    loop_ = std::make_unique<EnetHostLoop>(config_, log_, listener_.get());
    // If either open fails the loop is dropped, so port() and stats() report zeros and start() can
    // be tried again.
    if (!loop_->open() || (listener_ && !listener_->open())) {
        loop_.reset();
        return false;
    }
    if (listener_) listener_->start();
    if (config_.cluster) config_.cluster->start();
    stop_ = false;
    thread_ = std::thread([this] { loop_->run(stop_); });
    return true;
}

void Server::stop() {
    if (!running()) return;
    stop_ = true;
    // Joined before the listener stops, so closing messages queued by the loop still get the grace
    // time.
    thread_.join();
    if (listener_) listener_->stop(kListenerGraceMs);
    if (config_.cluster) config_.cluster->stop();
    loop_.reset();
}

std::uint16_t Server::port() const { return loop_ ? loop_->port() : 0; }

ServerStats Server::stats() const { return loop_ ? loop_->stats() : ServerStats{}; }

}  // namespace ef::net
