// The loading screen's bar, its hold on the new scene and its fallbacks.
#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/ui/ui_image.h"
#include "game/frontend/loading_form.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace ef::game::test {
namespace {

class LoadingTest : public FrontendTest {
protected:
    // The level scene's file takes until `release` is set to read.
    void holdTheLevelLoad() {
        runtime->scenes().setPreparer([this](const SceneEntry& e) -> std::shared_ptr<const ObjectTree> {
            if (e.buildIndex == kEasy1)
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (e.file.empty()) return std::make_shared<ObjectTree>();
            return loader.loadScene(e.file);
        });
    }
    ~LoadingTest() override { release = true; }

    // Opens the loading screen for `index` and records the bar every frame
    // while the loading screen is up, at most `limit` frames. `pause`: real
    // time between frames, for the background load to read its file.
    std::vector<float> loadAndRecord(int index, int limit, std::chrono::milliseconds pause = {}) {
        Constant::Data::NextSceneIndex = index;
        runtime->scenes().loadScene("LoadingScene");
        std::vector<float> bar;
        for (int i = 0; i < limit && scene() == "LoadingScene"; ++i) {
            std::this_thread::sleep_for(pause);
            frame();
            if (const auto* form = runtime->findComponent<LoadingForm>()) {
                EXPECT_FLOAT_EQ(form->loadImg->fillAmount(), form->nowProgress / 100);
                bar.push_back(form->nowProgress);
            }
        }
        return bar;
    }

    std::atomic<bool> release{false};
};

// The bar steps one percent a frame from its first step on, never back.
int firstStep(const std::vector<float>& bar) {
    int first = -1;
    for (std::size_t i = 0; i < bar.size(); ++i) {
        if (bar[i] == 0) continue;
        if (first < 0) first = static_cast<int>(i);
        const auto steps = static_cast<float>(i - static_cast<std::size_t>(first) + 1);
        EXPECT_EQ(bar[i], std::min(steps, 100.0f)) << "frame " << i;
    }
    return first;
}

TEST_F(LoadingTest, AtProgressZeroTheBarRunsToOneHundredAndHoldsTheSceneBack) {
    holdTheLevelLoad();
    const std::vector<float> bar = loadAndRecord(kEasy1, 150);
    ASSERT_EQ(bar.size(), 150u) << "the held load never replaces the loading screen";
    const int first = firstStep(bar);
    EXPECT_EQ(first, 12) << "the load starts after 0.2 s of game time";
    EXPECT_EQ(bar.back(), 100);

    release = true;
    EXPECT_TRUE(runUntil("level2", 1));
}

TEST_F(LoadingTest, AtProgressNinetyTheSceneComesWithTheLastStep) {
    // The level file is read well before the bar first looks at the load.
    const std::vector<float> bar = loadAndRecord(kEasy1, 300, std::chrono::milliseconds(2));
    EXPECT_EQ(scene(), "level2");
    const int first = firstStep(bar);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(bar.size(), static_cast<std::size_t>(first + 100)) << "shown with the step to 100";
    EXPECT_EQ(bar.back(), 100);
}

TEST_F(LoadingTest, ASlotWithoutASceneOrABrokenSceneLeadsToTheMenu) {
    runtime->scenes().setPreparer([this](const SceneEntry& e) -> std::shared_ptr<const ObjectTree> {
        if (e.buildIndex == kEasy1) throw std::runtime_error("broken level");
        if (e.file.empty()) return std::make_shared<ObjectTree>();
        return loader.loadScene(e.file);
    });
    struct Case {
        int slot;
        const char* logged;
    };
    for (Case c : {Case{41, "no scene has build index 41; loading the main menu instead"},
                   Case{kEasy1, "scene level2 could not be loaded; loading the main menu instead"}}) {
        logs.clear();
        runtime->scenes().loadScene("LoadingScene");
        Constant::Data::NextSceneIndex = c.slot;
        EXPECT_TRUE(runUntil("MainMenu", 300)) << c.slot;
        EXPECT_TRUE(logs.contains(c.logged)) << c.slot;
    }
}

}  // namespace
}  // namespace ef::game::test
