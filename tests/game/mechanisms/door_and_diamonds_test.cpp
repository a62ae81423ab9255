/*
 * Sends the characters through collecting diamonds and entering the door in a whole level scene.
 * Each diamond collected lowers the counter, the last one sets keyOK, and the door then swaps its
 * closed object for the open one. Only an entry made after that is recorded for a character. A
 * level without diamonds and a door without a counter both stay shut.
 */
#include <gtest/gtest.h>

#include "tests/game/scenarios/level_scene.h"

namespace ef::game::test {
namespace {

class DoorTest : public LevelSceneTest {
protected:
    // Checks both objects, so a door showing neither or both does not pass as open.
    bool doorShowsOpen() const { return door->doorOpen->activeSelf() && !door->doorClose->activeSelf(); }
    Object& box(float x) {
        Object& o = runtime.createObject("box");
        o.setTag(tags::kBox);
        // Half of the 0.8 height, so the box rests on the floor at y 0.
        o.transform().setPosition({x, 0.4f, 0});
        o.addComponent<Body2D>();
        o.addComponent<RectCollider2D>()->setSize({0.8f, 0.8f});
        return o;
    }
};

TEST_F(DoorTest, CounterCountsDownAndTheDoorOpensOnceAtItsNextFrame) {
    build();
    addDiamond(3.5f);
    addDiamond(5);
    // The diamond from build() and the two added here make three.
    frames(1);
    EXPECT_EQ(counterText->text(), " 3");
    std::vector<std::string> labels;
    for (float x : {kDiamondX, 3.5f}) {
        walkTo(*fire, x + 0.3f);
        labels.push_back(counterText->text());
        EXPECT_FALSE(counter->keyOK);
        EXPECT_FALSE(doorShowsOpen());
    }
    walkTo(*fire, 5.3f);
    labels.push_back(counterText->text());
    EXPECT_EQ(labels, (std::vector<std::string>{" 2", " 1", " 0"}));
    EXPECT_TRUE(counter->keyOK);
    EXPECT_TRUE(doorShowsOpen());
    // Half a second more with the door open would reveal a sound that repeats.
    frames(30);
    EXPECT_EQ(plays("sounds/door.json"), 1);
}

TEST_F(DoorTest, EitherCharacterCollectsButABoxDoesNot) {
    build();
    Ref<KimCuong> first = diamond;
    Ref<KimCuong> second = &addDiamond(-6);
    box(-6);  // a box standing on the second diamond
    frames(10);
    EXPECT_TRUE(second) << "a box does not collect";
    InputManager::fire = false;
    walkTo(*ice, kDiamondX - 0.3f);
    EXPECT_FALSE(first);
    EXPECT_EQ(counter->key, 1);
}

TEST_F(DoorTest, BothCharactersOnOneDiamondInOneStepCollectItOnce) {
    build();
    // With two diamonds in the level, one collection leaves 1. Counting it twice would give 0,
    // which the checks below would catch.
    addDiamond(kFireX).object().transform().setPosition({kFireX, 5, 0});  // keeps the count above zero
    frames(1);
    fire->object().transform().setPosition({kDiamondX - 0.2f, 0.5f, 0});
    ice->object().transform().setPosition({kDiamondX + 0.2f, 0.5f, 0});
    frames(3);
    EXPECT_EQ(counter->key, 1);
    EXPECT_EQ(counterText->text(), " 1");
}

TEST_F(DoorTest, OnlyEntriesIntoTheOpenDoorAreRecorded) {
    build();
    diamond->object().transform().setPosition({kFireX, 5, 0});  // out of the way, up in the air
    walkTo(*fire, kDoorX);  // through the shut door, to its middle
    EXPECT_FALSE(door->fireOpenDoor);
    // Brings the diamond to the ice character, so the door opens while the fire character stays
    // inside it.
    diamond->object().transform().setPosition(positionOf(*ice));  // the ice character collects it
    frames(2);
    ASSERT_TRUE(counter->keyOK);
    frames(10);
    EXPECT_FALSE(door->fireOpenDoor) << "standing inside when it opened is no entry";
    // Leaving and coming back produces a new entry, this time into an open door.
    walkTo(*fire, kDoorX + 2);
    walkTo(*fire, kDoorX);
    EXPECT_TRUE(door->fireOpenDoor);
    EXPECT_FALSE(door->openFire) << "one character does not win";
    // Created outside and then moved in, so the box really enters the open door and still must not
    // pass for the second character.
    Object& crate = box(kDoorX + 3);
    crate.transform().setPosition({kDoorX, 0.4f, 0});
    frames(5);
    EXPECT_FALSE(door->iceOpenDoor);
    EXPECT_FALSE(door->openFire);
}

TEST_F(LevelSceneTest, LevelWithoutDiamondsNeverOpens) {
    // The false leaves the diamond out. A key count that is 0 from the start must not be taken for
    // the last diamond collected.
    build(2, false);
    frames(30);
    EXPECT_EQ(counter->key, 0);
    EXPECT_FALSE(counter->keyOK);
    EXPECT_FALSE(door->doorOpen->activeSelf());
}

TEST_F(LevelSceneTest, DoorWithoutCounterStaysShutAndWarnsOnce) {
    build();
    runtime.destroy(counter->object());
    frames(1);
    walkTo(*fire, kDoorX);
    EXPECT_FALSE(door->fireOpenDoor);
    EXPECT_FALSE(door->doorOpen->activeSelf());
    // Counts only warnings that mention the counter, so unrelated ones do not disturb the result.
    int warnings = 0;
    for (const auto& line : logs.lines())
        warnings += line.level == log::Level::Warning && line.message.find("no key counter") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace ef::game::test
