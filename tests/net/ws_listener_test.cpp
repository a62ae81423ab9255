// The server's WebSocket listener, where browsers connect: a real
// emberfrost-server process serving ENet and WebSocket at once, its honest room
// of two game clients over ENet, and WebSocket clients that join it or attack it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "net/ws/ws_listener.h"
#include "tests/net/server_process_fixture.h"
#include "tests/net/ws_client.h"

namespace ef::net {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::WsClient;
using Clock = std::chrono::steady_clock;
// Adds a count of logged closes to the fixture, for cases where the client's own view of a close
// is not enough.
class WebSocketTest : public testing_support::ServerProcessTest {
protected:
    // Connections the server's log says it closed for `code`, by the listener or the service.
    std::size_t closesLogged(ErrorCode code) const {
        const std::string out = serverOutput();
        std::size_t n = 0;
        // The listener and the service word their lines differently, so both forms are searched
        // for and added up. The count covers the whole log since start(), so callers compare it
        // before and after.
        for (const std::string& said : {std::string("WebSocket closed, ") + errorName(code), std::string(") closed: ") + errorName(code)})
            for (std::size_t at = out.find(said); at != std::string::npos; at = out.find(said, at + 1)) ++n;
        return n;
    }
};

// The close code a client should read for an error: the error's number added to the listener's
// base.
constexpr int closeCode(ErrorCode code) { return WebSocketListener::kCloseCodeBase + static_cast<int>(code); }

// Services the game clients while waiting for what a WebSocket client receives.
bool pumpUntil(WebSocketTest& t, WsClient& c, const std::function<bool()>& done) {
    // The inner wait is only 1 ms, so control keeps going back to pump(). One long wait here would
    // leave the game clients unserved, and a call Ana has just made might never go out.
    return t.pump([&] { return c.waitUntil(done, 1ms); });
}

TEST_F(WebSocketTest, ABrowserAndDesktopPlayersMeetInOneRoom) {
    start({"--ws-port", "0"});
    // A failed ASSERT in start() does not end this test by itself.
    ASSERT_FALSE(HasFatalFailure());
    WsClient page(webSocketPort());
    ASSERT_TRUE(page.join("Cy"));
    EXPECT_EQ(page.allNow<msg::Welcome>().front().key, PublicKey{}) << "wss or loopback protects it: no seal";
    page.send(msg::JoinRoom{"Duo"});
    ASSERT_TRUE(page.waitUntil([&] { return page.has<msg::RoomJoined>(); }));
    // Ana, Bo and Cy make three. Waiting for Ana's client to count Cy ensures she knows of the
    // page before she calls.
    ASSERT_TRUE(pump([&] { return ana->client.playerCount() == 3; }));

    // One call goes each way: Ana's must reach the page, and the page's "wave" must reach Bo.
    ana->client.call(1, "hello", RpcTarget::Others);
    EXPECT_TRUE(pumpUntil(*this, page, [&] { return page.has<msg::CallEvent>(); }));
    page.send(msg::CallRequest{1, RpcTarget::Others, 0, "wave", {}});
    EXPECT_TRUE(pump([&] {
        return std::any_of(bo->rec.calls.begin(), bo->rec.calls.end(), [](const RemoteCall& c) { return c.method == "wave"; });
    }));
    EXPECT_TRUE(honestRoomPlays());
}

// One row of the table below: a function that sends the input and the error that must close the
// connection.
struct BadInput {
    const char* name;
    void (*send)(WsClient&);
    ErrorCode code;
    // Still sending as the server closes, the client may be reset before it reads the
    // close frame: then the server's log is the proof.
    bool stillSending = false;
};

void textFrame(WsClient& c) { c.sendFrame({'h', 'i'}, false); }
void emptyFrame(WsClient& c) { c.sendFrame({}); }
void unknownChannel(WsClient& c) { c.sendFrame({7, 1, 2, 3}); }
// The channel is a real one, so it is the decoding that has to fail.
void undecodable(WsClient& c) { c.sendFrame({kChannelReliable, 0xff, 0xff, 0xff}); }
// The size is 16 bytes over the limit, and the expected error is the one for size, although the
// zeros are not meant as a message either.
void oversized(WsClient& c) { c.sendFrame(Bytes(kTransportMessageLimit + 16, 0)); }
void flood(WsClient& c) {
    // The loop only queues. The service thread writes one frame at a time, so many calls can still
    // be waiting when the server closes.
    for (int i = 0; i < 3000; ++i) c.send(msg::CallRequest{1, RpcTarget::Others, 0, "spam", {}});
}

TEST_F(WebSocketTest, BadInputClosesThatConnectionAndTheRoomsPlayOn) {
    const BadInput cases[] = {
        {"a text frame", textFrame, ErrorCode::ProtocolError},
        {"an empty binary frame", emptyFrame, ErrorCode::ProtocolError},
        {"a channel that does not exist", unknownChannel, ErrorCode::ProtocolError},
        {"bytes that decode to no message", undecodable, ErrorCode::ProtocolError},
        {"a message over the transport's limit", oversized, ErrorCode::MessageTooLarge},
        {"a member floods its room with calls", flood, ErrorCode::RateLimited, true},
    };
    start({"--ws-port", "0"});
    ASSERT_FALSE(HasFatalFailure());
    // Cy stays in the room through every row, as the WebSocket member who must not be disturbed.
    WsClient member(webSocketPort());
    ASSERT_TRUE(member.join("Cy"));
    member.send(msg::JoinRoom{"Duo"});
    ASSERT_TRUE(member.waitUntil([&] { return member.has<msg::RoomJoined>(); }));
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh connection, since the input before it has closed the last one.
        WsClient eve(webSocketPort());
        ASSERT_TRUE(eve.join("Eve"));
        eve.send(msg::JoinRoom{"Duo"});
        ASSERT_TRUE(eve.waitUntil([&] { return eve.has<msg::RoomJoined>(); }));
        // Four rows expect ProtocolError, so lines from earlier rows are already in the log and
        // only growth counts.
        const std::size_t before = closesLogged(c.code);
        c.send(eve);
        const int code = eve.waitClosed();
        // Only the flood may end without a code. If it did read one, that code must still be
        // right.
        if (!(c.stillSending && code == 0)) {
            EXPECT_EQ(code, closeCode(c.code)) << serverOutput();
        }
        // The log must show the close in every row, and its line may appear later than the client
        // sees the close, hence the wait.
        EXPECT_TRUE(pump([&] { return closesLogged(c.code) > before; })) << serverOutput();
        // Ana, Bo and Cy remain once Eve is gone.
        EXPECT_TRUE(pump([&] { return ana->client.playerCount() == 3; })) << "the server saw Eve leave";
        EXPECT_TRUE(honestRoomPlays());
        const std::size_t calls = member.allNow<msg::CallEvent>().size();
        ana->client.call(1, "still", RpcTarget::Others);
        // The condition uses all() because waitUntil() already holds the lock; allNow() would take
        // it a second time.
        EXPECT_TRUE(pumpUntil(*this, member, [&] { return member.all<msg::CallEvent>().size() > calls; }))
            << "the other WebSocket member still plays";
    }
}

TEST_F(WebSocketTest, WssServesWithACertificateAndPlainWsStaysOnLoopback) {
    const fs::path cert = folder() / "cert.pem", key = folder() / "key.pem";
    // The key and certificate go into the fixture's folder and are removed with it. If the openssl
    // command fails, the test stops here.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                             key.string() + " -out " + cert.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    start({"--ws-port", "0", "--ws-cert", cert.string(), "--ws-key", key.string()});
    ASSERT_FALSE(HasFatalFailure());
    // The second argument turns on TLS and accepts the self-signed certificate.
    WsClient page(webSocketPort(), true);
    EXPECT_TRUE(page.join("Cy"));

    // A process of its own, because start() would replace the server the page is connected to. It
    // gets no certificate and a bind address beyond loopback, and must print the refusal within 10
    // seconds.
    test::Process open({EF_SERVER_BIN, "--port", "0", "--ws-port", "0", "--ws-bind", "0.0.0.0"}, folder() / "plain.out");
    EXPECT_TRUE(open.waitFor("plain ws serves loopback only", Clock::now() + 10s)) << open.output();
}

}  // namespace
}  // namespace ef::net
