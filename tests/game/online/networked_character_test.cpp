#include "engine/physics/body2d.h"
#include "game/online/controller_player.h"
#include "game/online/jump_and_run_movement1.h"
#include "game/online/net_transform_sync.h"
#include "game/online/net_values.h"
#include "game/online/player_movement.h"
#include "tests/game/online/online_fixture.h"

namespace ef::game::test {
namespace {

// This device is the master of a room with one peer, in the arena of "room2".
class CharacterTest : public OnlineTest {
protected:
    CharacterTest() : other(peer("Other")) {
        EXPECT_TRUE(service->connect("0.0.0"));
        EXPECT_TRUE(pumpUntil([&] { return client().inLobby(); }));
        EXPECT_TRUE(client().createRoom("Arena", {true, true, 2, {}}));
        EXPECT_TRUE(pumpUntil([&] { return client().inRoom(); }));
        EXPECT_TRUE(other.client.joinRoom("Arena"));
        EXPECT_TRUE(pumpUntil([&] { return other.client.inRoom() && client().playerCount() == 2; }));
        load("room2");
    }
    ~CharacterTest() override { controllerPlayer::LocalPlayerInstance.reset(); }

    template <class C>
    C& mine(const char* path, Vec3 at) {
        Object* o = viewObject(client().instantiate(path, toNet(at), {}, 0));
        EXPECT_TRUE(o);
        return *o->getComponent<C>();
    }
    template <class C>
    C& theirs(const char* path, Vec3 at) {
        const net::ViewId id = other.client.instantiate(path, toNet(at), {}, 0);
        EXPECT_TRUE(pumpUntil([&] { return viewObject(id) != nullptr; }));
        return *viewObject(id)->getComponent<C>();
    }
    static Body2D& body(const Component& c) { return *c.object().getComponent<Body2D>(); }
    bool landed(const Component& c) {
        return pumpUntil([&] { return body(c).velocity().y == 0 && c.transform().position().y < 1.5f; });
    }

    Peer& other;
};

TEST_F(CharacterTest, TheOwnedCharacterRunsFromTheAxisAndJumpsOncePerLanding) {
    auto& player = mine<PlayerMovement>("Prefabs/PlayerRBoy", {-4, 1, 0});
    ASSERT_TRUE(landed(player));

    struct Case {
        float axis, vx;
    };
    for (Case c : {Case{0.5f, 0}, Case{-0.5f, 0}, Case{0.51f, 3}, Case{-1, -3}, Case{0, 0}}) {
        runtime->input().setAxis("Horizontal", c.axis);
        frame();
        EXPECT_EQ(body(player).velocity().x, c.vx) << "axis " << c.axis;
    }
    // Facing follows the speed of the frame before: the run left turned it.
    EXPECT_EQ(player.transform().localScale().x, -0.4f);

    // Holding Up jumps at once, then only again after landing; every copy gets each jump.
    runtime->input().pressKey(Key::UpArrow);
    frame();
    EXPECT_EQ(body(player).velocity(), (Vec2{0, 6.5f}));
    EXPECT_FALSE(player.grounded());
    ASSERT_TRUE(pumpUntil([&] { return body(player).velocity().y < 0; }));
    ASSERT_TRUE(pumpUntil([&] { return body(player).velocity().y == 6.5f; }));  // landed and jumped again
    runtime->input().releaseKey(Key::UpArrow);
    ASSERT_TRUE(pumpUntil([&] { return callsNamed(other, "dojump") == 2; }));
    ASSERT_TRUE(landed(player));
    settle();
    EXPECT_EQ(callsNamed(other, "dojump"), 2);
}

TEST_F(CharacterTest, OtherCopiesFollowTheirOwnerAndNotTheKeyboard) {
    auto& copy = theirs<PlayerMovement>("Prefabs/PlayerBGirl", {4, 1, 0});
    runtime->input().setAxis("Horizontal", 1);
    runtime->input().pressKey(Key::UpArrow);
    frames(10);
    EXPECT_EQ(body(copy).velocity(), (Vec2{0, 0}));
    EXPECT_EQ(callsNamed(other, "dojump"), 0);

    // A still owner's jump reaches the copy, which stays where the owner's stream puts it
    // (within a pixel: 1/60 of a unit) instead of drifting up with the jump's speed.
    const Vec3 owner{4, 0.605f, 0};
    net::StateStream still = net::StateStream::forReading({toNet(owner), net::Quat{}});
    copy.object().getComponent<NetTransformSync>()->serializeState(still);
    other.client.call(copy.networkView()->id(), "dojump", net::RpcTarget::All);
    settle(ms(300));
    EXPECT_NEAR(copy.transform().position().y, owner.y, 1.0f / 60);
    EXPECT_EQ(body(copy).velocity(), (Vec2{0, 0}));

    // With the transform view off, the copy eases a quarter of the way to the received position per frame.
    copy.UseTransformView = false;
    const Vec3 from = copy.transform().position();
    net::StateStream state = net::StateStream::forReading({net::Vec3{from.x + 2, from.y, 0}, net::Quat{}, net::Vec2{}});
    copy.serializeState(state);
    body(copy).setVelocity({0, 0});
    frame();
    EXPECT_NEAR(copy.transform().position().x, from.x + 0.5f, 1e-4);
}

// The match scene's on-screen controls steer both kinds of owned character, as the keys do.
TEST_F(CharacterTest, TheOnScreenControlsSteerTheOwnedCharacters) {
    auto& quick = mine<controllerPlayer>("QuickPlayer", {-4, 1, 0});
    auto& lobby = mine<PlayerMovement>("Prefabs/PlayerRBoy", {4, 1, 0});
    ASSERT_TRUE(landed(quick) && landed(lobby));
    UiSystem& ui = *runtime->system<UiSystem>();
    struct Case {
        const char* button;
        float quickMove, lobbySpeed;
    };
    for (Case c : {Case{"btnA", -1, -3}, Case{"btnD", 1, 3}}) {
        ui.pressObject(object(c.button), kPointer);
        frames(2);
        EXPECT_EQ(quick.moveInput().x, c.quickMove) << c.button;
        EXPECT_EQ(body(lobby).velocity().x, c.lobbySpeed) << c.button;
        ui.releaseObject(object(c.button), kPointer);
        frames(2);
        EXPECT_EQ(quick.moveInput().x, 0) << c.button;
    }
    ui.pressObject(object("btnW"), kPointer);
    frames(2);
    EXPECT_GT(body(quick).velocity().y, 0);
    EXPECT_GT(body(lobby).velocity().y, 0);
    ui.releaseObject(object("btnW"), kPointer);
}

TEST_F(CharacterTest, PlayerMovementStateIsPositionRotationVelocityOrNothing) {
    auto& player = mine<PlayerMovement>("Prefabs/PlayerRBoy", {-4, 1, 0});
    net::StateStream none = net::StateStream::forWriting();
    player.serializeState(none);
    EXPECT_TRUE(none.values().empty());

    player.UseTransformView = false;
    player.transform().setPosition({-3, 2, 0});
    body(player).setVelocity({1, -2});
    net::StateStream three = net::StateStream::forWriting();
    player.serializeState(three);
    EXPECT_EQ(three.values(), (std::vector<net::Value>{net::Vec3{-3, 2, 0}, net::Quat{}, net::Vec2{1, -2}}));
}

TEST_F(CharacterTest, ControllerPlayerSendsThreeBooleansAndObeysOnlyItsOwnDevice) {
    auto& own = mine<controllerPlayer>("QuickPlayer", {-4, 1, 0});
    EXPECT_EQ(controllerPlayer::LocalPlayerInstance.get(), &own.object());
    auto& copy = theirs<controllerPlayer>("QuickPlayer", {4, 1, 0});
    EXPECT_EQ(controllerPlayer::LocalPlayerInstance.get(), &own.object());

    runtime->input().pressButton(Button::Fire1);
    runtime->input().pressKey(Key::RightArrow);
    frame();
    EXPECT_EQ(own.moveInput(), (Vec2{1, 0}));
    EXPECT_EQ(copy.moveInput(), (Vec2{0, 0}));
    EXPECT_TRUE(own.IsFiring);
    EXPECT_FALSE(copy.IsFiring);

    net::StateStream out = net::StateStream::forWriting();
    own.serializeState(out);
    EXPECT_EQ(out.values(), (std::vector<net::Value>{true, true, false}));
    // The reader takes all three, so `die` lands in its place.
    net::StateStream in = net::StateStream::forReading({false, false, true});
    copy.serializeState(in);
    EXPECT_FALSE(copy.IsFiring);
    EXPECT_TRUE(copy.die);
    EXPECT_EQ(in.remaining(), 0u);
}

TEST_F(CharacterTest, TheJumpAndRunCharacterSendsItsJumpToTheOthers) {
    auto& runner = mine<JumpAndRunMovement1>("Prefabs/JumpRunner", {0, 0.2f, 0});
    ASSERT_TRUE(pumpUntil([&] { return runner.grounded() && body(runner).velocity().y == 0; }));

    runtime->input().setAxis("Horizontal", 0.5f);
    frames(3);
    EXPECT_EQ(body(runner).velocity().x, 0);
    runtime->input().setAxis("Horizontal", 1);
    frames(3);
    EXPECT_EQ(body(runner).velocity().x, 4);
    runtime->input().setAxis("Horizontal", 0);

    runtime->input().pressButton(Button::Jump);
    frames(2);  // the rise is read before waiting in real time for the call, when the runner may fall again
    EXPECT_GT(body(runner).velocity().y, 0);
    ASSERT_TRUE(awaitCall(other, "DoJump"));
    runtime->input().releaseButton(Button::Jump);

    other.client.call(runner.networkView()->id(), "DoJump", net::RpcTarget::Others);
    ASSERT_TRUE(pumpUntil([&] { return logs.contains("DoJump from participant 2, who does not own it: ignored"); }));
}

// The match scene offers a jump-and-run character: one per device at a time.
TEST_F(CharacterTest, TheRunnerButtonCreatesOneRunnerOfThisDevice) {
    click("btnRunner");
    ASSERT_TRUE(pumpUntil([&] { return !other.rec.created.empty(); }));
    EXPECT_EQ(other.rec.created.front().path, "Prefabs/JumpRunner");
    EXPECT_EQ(other.rec.created.front().owner, client().localParticipant()->number);
    EXPECT_TRUE(runtime->find("JumpRunner")->getComponent<NetView>()->isMine());
    click("btnRunner");
    settle();
    EXPECT_EQ(other.rec.created.size(), 1u);
}

// Creation paths come from other devices: only online templates are created.
TEST_F(CharacterTest, CreationsOfOtherTemplatesAreRefused) {
    for (const char* path : {"../level/door", "Prefabs/../level/door", "Prefabs/NoSuchThing"})
        other.client.instantiate(path, {0, 1, 0}, {}, 0);
    auto refused = [&] {
        int n = 0;
        for (const auto& l : logs.lines()) n += l.message.rfind("creation of view 200", 0) == 0;
        return n;
    };
    ASSERT_TRUE(pumpUntil([&] { return refused() == 3; }));
    EXPECT_FALSE(runtime->find("door"));
}

}  // namespace
}  // namespace ef::game::test
