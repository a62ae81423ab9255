/*
 * Drives the lobby scene from this device while peers act as the other participants, and checks
 * what the client, the panels, the stored preferences and the log show afterwards. Most tests
 * first wait for the lobby, then click or type, then pump until the service's answer has arrived
 * before checking its effects. Results that come over the network are waited for with pumpUntil,
 * while effects of a click on this device are read straight away. PlayerNetwork::Instance outlives
 * a scene load, so its name and connection carry over when the lobby is loaded again.
 */
#include <regex>

#include "game/online/current_room_canvas.h"
#include "game/online/lobby_canvas.h"
#include "game/online/player_layout_group.h"
#include "game/online/player_listing.h"
#include "game/online/player_network.h"
#include "game/online/room_layout_group.h"
#include "game/online/room_listing.h"
#include "tests/game/online/online_fixture.h"

namespace ef::game::test {
namespace {

class LobbyTest : public OnlineTest {
protected:
    // Stays void because ASSERT_TRUE returns from the function it stands in, so a timeout here
    // leaves this helper and not the calling test.
    void enterLobby() {
        load("Lobby");
        ASSERT_TRUE(pumpUntil([&] { return logs.contains("Joined lobby."); }));
    }
    // The panel in front is the last one among its siblings: with three children under the parent,
    // only index 2 passes. The object needs a parent.
    bool inFront(const std::string& panel) {
        const Transform& t = object(panel).transform();
        return t.siblingIndex() == static_cast<int>(t.parent()->childCount()) - 1;
    }
    // Collects one text per row in sibling order, so comparisons check the order of rows too. Rows
    // already marked for destruction are still children for a while and are skipped. Each
    // remaining row must have the named child with a UiText.
    std::vector<std::string> texts(const std::string& group, const char* child) {
        std::vector<std::string> out;
        for (Transform* row : object(group).transform().children())
            if (!row->object().destroyPending()) out.push_back(row->find(child)->object().getComponent<UiText>()->text());
        return out;
    }
};

TEST_F(LobbyTest, ConnectsOnceWithTheGeneratedNameAndShowsTheLobby) {
    enterLobby();
    std::vector<std::string> lines;
    // Other tags are left out because the comparison below is exact: an extra, repeated or
    // reordered line fails it.
    for (const auto& l : logs.lines())
        if (l.tag == "game") lines.push_back(l.message);
    EXPECT_EQ(lines, (std::vector<std::string>{"Connecting to server..", "Connected to master.", "Joined lobby."}));
    EXPECT_EQ(client().gameVersion(), "0.0.0");
    EXPECT_FALSE(client().automaticSceneSync());
    const std::string name = PlayerNetwork::Instance->PlayerName;
    // The pattern must match the whole name and allows 1000 to 9999; the next check takes out
    // 9999, leaving 1000 to 9998.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player#[1-9][0-9]{3}"))) << name;
    EXPECT_NE(name, "Player#9999");
    EXPECT_EQ(client().nickname(), name);
    EXPECT_TRUE(inFront("LobbyPanel"));

    // Coming back to the lobby scene starts no second connection and keeps the coordinator;
    // the nickname stays what the name field set when it started.
    PlayerNetwork* coordinator = PlayerNetwork::Instance.get();
    prefs.setString("PlayerName", "Kim");
    // Without this the lines of the first connection would still be found by the checks below.
    logs.clear();
    load("Lobby");
    settle();
    EXPECT_FALSE(logs.contains("Connecting to server.."));
    EXPECT_FALSE(logs.contains("Connected to master."));
    EXPECT_EQ(client().nickname(), "Kim");
    EXPECT_EQ(PlayerNetwork::Instance.get(), coordinator);
}

TEST_F(LobbyTest, TheNameFieldShowsTheStoredNameAndStoresTheTypedOne) {
    prefs.setString("PlayerName", "Kim");
    load("Lobby");
    // One frame is enough for the field to take the stored name, and it is checked before the
    // connection replaces the nickname.
    frame();
    EXPECT_EQ(object("NameField").getComponent<UiInputField>()->text(), "Kim");
    EXPECT_EQ(client().nickname(), "Kim");  // until the connection is made
    ASSERT_TRUE(pumpUntil([&] { return logs.contains("Joined lobby."); }));
    EXPECT_EQ(client().nickname(), PlayerNetwork::Instance->PlayerName);

    type("NameField", "Lan");
    // The nickname carries a trailing space that the stored name does not have.
    EXPECT_EQ(client().nickname(), "Lan ");
    EXPECT_EQ(prefs.getString("PlayerName"), "Lan");
    EXPECT_TRUE(prefs.changed());  // written without an explicit save
}

TEST_F(LobbyTest, RoomsAreListedAndARowJoinsItsRoom) {
    enterLobby();
    Peer& host = peer("Host");
    Peer& other = peer("Other");
    ASSERT_TRUE(host.client.createRoom("Den", {true, true, 2, {}}));
    // The false first flag is what keeps this room out of the list awaited below, where Den stands
    // alone.
    ASSERT_TRUE(other.client.createRoom("Secret", {false, true, 2, {}}));
    ASSERT_TRUE(pumpUntil([&] { return texts("RoomList", "RoomName") == std::vector<std::string>{"Den"}; }));

    object("RoomList").transform().child(0)->object().getComponent<UiButton>()->click();
    ASSERT_TRUE(pumpUntil([&] { return client().inRoom(); }));
    EXPECT_EQ(client().room()->name, "Den");
    EXPECT_TRUE(inFront("RoomPanel"));
    const std::string me = client().nickname();
    // The host created the room, so its row comes first and this device's second; the ping checks
    // below use indexes 0 and 1 accordingly.
    ASSERT_TRUE(pumpUntil([&] { return texts("PlayerList", "PlayerName") == std::vector<std::string>{"Host", me}; }));

    // A published "Ping" shows within a second; until then the row shows "-".
    EXPECT_EQ(texts("PlayerList", "PlayerPing")[0], "-");
    host.client.setLocalProperties({{"Ping", 42}});
    ASSERT_TRUE(pumpUntil([&] { return texts("PlayerList", "PlayerPing")[0] == "42"; }));
    ASSERT_TRUE(pumpUntil([&] { return texts("PlayerList", "PlayerPing")[1] != "-"; }));  // this device's own

    // A participant reported again keeps one row, moved to the end.
    object("PlayerList").getComponent<PlayerLayoutGroup>()->PlayerJoinedRoom(client().participant(1));
    // The report was made directly on the component, so one frame passes before the rows are read.
    frame();
    EXPECT_EQ(texts("PlayerList", "PlayerName"), (std::vector<std::string>{me, "Host"}));

    // The master leaves: the role moves here, and this device leaves as well, back to the lobby panel.
    host.client.leaveRoom();
    ASSERT_TRUE(pumpUntil([&] { return client().inLobby(); }));
    EXPECT_TRUE(inFront("LobbyPanel"));

    // A join that cannot be sent is logged; a second room shows only its own participants.
    object("LobbyPanel").getComponent<LobbyCanvas>()->OnClickJoinRoom("");
    EXPECT_TRUE(logs.contains("Join room failed."));
    type("RoomNameField", "Next");
    click("btnCreateRoom");
    ASSERT_TRUE(pumpUntil([&] { return client().inRoom(); }));
    frame();
    // The rows of Den, for Host and for this device, must be gone, or this list would hold more
    // than one name.
    EXPECT_EQ(texts("PlayerList", "PlayerName"), (std::vector<std::string>{client().nickname()}));
}

// Generated names can collide: a join refused for the name draws another one, and the next click gets in.
TEST_F(LobbyTest, AGeneratedNameTakenInTheRoomIsDrawnAgain) {
    enterLobby();
    const std::string generated = PlayerNetwork::Instance->PlayerName;
    // The peer takes this device's own generated name, so the first click on the row is bound to
    // collide.
    Peer& host = peer(generated);
    ASSERT_TRUE(host.client.createRoom("Den", {true, true, 2, {}}));
    ASSERT_TRUE(pumpUntil([&] { return texts("RoomList", "RoomName") == std::vector<std::string>{"Den"}; }));
    // Looks the button up at each click, so the second click does not depend on a row that the
    // list may have replaced since the first.
    auto row = [&] { return object("RoomList").transform().child(0)->object().getComponent<UiButton>(); };
    row()->click();
    ASSERT_TRUE(pumpUntil([&] { return PlayerNetwork::Instance->PlayerName != generated; }));
    EXPECT_FALSE(client().inRoom());
    EXPECT_EQ(client().nickname(), PlayerNetwork::Instance->PlayerName);
    EXPECT_TRUE(std::regex_match(client().nickname(), std::regex("Player#[1-9][0-9]{3}")));
    row()->click();
    ASSERT_TRUE(pumpUntil([&] { return client().inRoom(); }));
    ASSERT_TRUE(pumpUntil([&] { return host.client.playerCount() == 2; }));
    // The host is participant 1 and this device joined second, so number 2 shows that the redrawn
    // name reached the host too.
    EXPECT_EQ(host.client.participant(2)->nickname, PlayerNetwork::Instance->PlayerName);
}

TEST_F(LobbyTest, CreateRoomLogsWhatBecameOfTheRequest) {
    enterLobby();
    Peer& host = peer("Host");
    ASSERT_TRUE(host.client.createRoom("Den", {true, true, 2, {}}));
    // The name must already be taken when this device asks for it, otherwise the request below
    // could succeed.
    ASSERT_TRUE(pumpUntil([&] { return host.client.inRoom(); }));

    type("RoomNameField", "Den");
    click("btnCreateRoom");
    // Checked without pumping: sending is logged during the click, while the refusal comes later
    // from the service.
    EXPECT_TRUE(logs.contains("create room successfully sent."));
    ASSERT_TRUE(pumpUntil([&] {
        // Searching backwards from position 0 can match only at the start of the message, so
        // whatever reason follows the prefix does not matter.
        for (const auto& l : logs.lines())
            if (l.message.rfind("create room failed: ", 0) == 0) return true;
        return false;
    }));
    EXPECT_FALSE(client().inRoom());

    type("RoomNameField", "tab\there");  // against the name rules: not sent
    click("btnCreateRoom");
    // Differs from the refusal logged earlier, which goes on with a colon after "failed", so that
    // line cannot satisfy this check.
    EXPECT_TRUE(logs.contains("create room failed to send"));

    type("RoomNameField", "Mine");
    click("btnCreateRoom");
    ASSERT_TRUE(pumpUntil([&] { return client().inRoom(); }));
    EXPECT_EQ(client().room()->maxPlayers, 2);
    EXPECT_TRUE(client().room()->open && client().room()->visible);
}

}  // namespace
}  // namespace ef::game::test
