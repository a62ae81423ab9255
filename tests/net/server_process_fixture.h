/*
 * Starts an emberfrost-server process, learns its ports from the text it prints, and seats two
 * game clients in a room through it. A test calls start() first; connect(), raw() and member()
 * then use the port start() found. Waits on the game clients go through pump(), which hands the
 * whole peer list to pumpPeers, while raw clients are waited on by themselves. After sending its
 * input a test calls honestRoomPlays() to see that the room still works.
 */
#pragma once
// A real emberfrost-server process on 127.0.0.1 (free ports) and an honest room
// "Duo" of two game clients over ENet, for tests that attack the server or
// reach it another way; the honest room must play on undisturbed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"
#include "tests/net/client_fixture.h"
#include "tests/net/raw_client.h"

namespace ef::net::testing_support {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ServerProcessTest : public testing::Test {
public:
    // The process id keeps test programs that run at the same time in separate folders.
    ServerProcessTest() : dir_(fs::temp_directory_path() / ("ef-server-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
    }
    ~ServerProcessTest() override {
        // The clients go first, while their server still runs, and the folder last, because the
        // server's output file lies in it.
        peers_.clear();
        server_.reset();
        fs::remove_all(dir_);
    }

    // A fresh server, and the honest room "Duo": Ana (the master) and Bo.
    void start(std::vector<std::string> flags = {}) {
        // A second start() replaces everything, so ana, bo and references from connect() that
        // predate it must not be used afterwards.
        peers_.clear();
        server_.reset();
        // Port 0 lets the system pick a free port; the number is read back from the output below.
        std::vector<std::string> args{EF_SERVER_BIN, "--port", "0"};
        if (std::find(flags.begin(), flags.end(), "--stats-interval") == flags.end())
            flags.insert(flags.end(), {"--stats-interval", "0"});
        args.insert(args.end(), flags.begin(), flags.end());
        // The counter gives each start its own file, server-1.out and then server-2.out, so a
        // search never meets the previous server's port.
        server_ = std::make_unique<test::Process>(args, dir_ / ("server-" + std::to_string(++starts_) + ".out"));
        // ASSERT leaves only start(), not the test that called it, so callers check
        // HasFatalFailure() before they touch ana or a port.
        ASSERT_TRUE(server_->waitFor("serving on 127.0.0.1:", Clock::now() + 10s)) << server_->output();
        std::smatch m;
        // The match results point into this string, so it needs a name and must outlive their use.
        const std::string out = server_->output();
        ASSERT_TRUE(std::regex_search(out, m, std::regex("serving on 127\\.0\\.0\\.1:([0-9]+)")));
        settings_.port = static_cast<std::uint16_t>(std::stoi(m[1].str()));
        // webSocketPort() has a meaning only when the flags held --ws-port. The output is fetched
        // anew, since this line may be printed after the first copy was taken.
        if (std::find(flags.begin(), flags.end(), "--ws-port") != flags.end()) {
            ASSERT_TRUE(server_->waitFor("serving WebSocket", Clock::now() + 10s)) << server_->output();
            const std::string now = server_->output();
            ASSERT_TRUE(std::regex_search(now, m, std::regex("serving WebSocket.* on 127\\.0\\.0\\.1:([0-9]+)")));
            webSocketPort_ = static_cast<std::uint16_t>(std::stoi(m[1].str()));
        }
        settings_.timeoutMs = 5000;
        ana = &connect("Ana");
        bo = &connect("Bo");
        // Ana must be in the room before Bo asks for it, because he joins by name.
        ASSERT_TRUE(ana->client.createRoom("Duo", RoomOptions{true, true, 4, {{"red", true}}}));
        ASSERT_TRUE(pump([&] { return ana->client.inRoom(); }));
        ASSERT_TRUE(bo->client.joinRoom("Duo"));
        ASSERT_TRUE(pump([&] { return bo->client.inRoom(); }));
    }
    Peer& connect(const std::string& nickname) {
        // Each peer has its own heap object, so the reference stays valid while peers_ grows. The
        // checks below are EXPECT, as ASSERT cannot be used in a function that returns a value.
        Peer& p = *peers_.emplace_back(std::make_unique<Peer>());
        p.client.setNickname(nickname);
        EXPECT_TRUE(p.client.connect(settings_, "1"));
        EXPECT_TRUE(pump([&] { return p.client.inLobby(); })) << nickname << " did not reach the lobby";
        return p;
    }
    std::uint16_t port() const { return settings_.port; }
    std::uint16_t webSocketPort() const { return webSocketPort_; }
    const fs::path& folder() const { return dir_; }
    std::string serverOutput() const { return server_ ? server_->output() : std::string(); }
    // The count of the server's last load line; -1 before the first.
    long unauthenticDropped() const {
        // Needs a started server. Each match overwrites the one before, so lines with 3 and then 7
        // give 7.
        const std::string out = server_->output();
        long count = -1;
        std::regex line("unauthentic dropped ([0-9]+)");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            count = std::stol((*it)[1].str());
        return count;
    }

    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return pumpPeers(peers_, done, limit);
    }
    // The honest room still plays: a call each way arrives, nobody has left.
    bool honestRoomPlays() {
        // Counts are taken before the calls, so older calls prove nothing: from 2 and 5 they must
        // reach at least 3 and 6. The player check is "at least 2" because a test may have added
        // members.
        std::size_t atAna = ana->rec.calls.size(), atBo = bo->rec.calls.size();
        ana->client.call(1, "ping", RpcTarget::Others);
        bo->client.call(1, "pong", RpcTarget::Others);
        return pump([&] { return ana->rec.calls.size() > atAna && bo->rec.calls.size() > atBo; }) &&
               ana->client.inRoom() && bo->client.inRoom() && ana->client.playerCount() >= 2;
    }
    // A raw client in the lobby.
    std::unique_ptr<RawClient> raw(const std::string& nickname = "raw") {
        auto r = std::make_unique<RawClient>(port());
        EXPECT_TRUE(r->join(nickname)) << nickname;
        return r;
    }
    // A raw client that has joined the honest room.
    std::unique_ptr<RawClient> member(const std::string& nickname = "Eve") {
        auto r = raw(nickname);
        r->send(msg::JoinRoom{"Duo"});
        EXPECT_TRUE(r->waitUntil([&] { return r->has<msg::RoomJoined>(); })) << nickname;
        return r;
    }

    // Both are null until start() sets them, and peers_ owns what they point to.
    Peer* ana = nullptr;
    Peer* bo = nullptr;

private:
    fs::path dir_;
    std::unique_ptr<test::Process> server_;
    int starts_ = 0;
    ClientSettings settings_;
    std::uint16_t webSocketPort_ = 0;
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace ef::net::testing_support
