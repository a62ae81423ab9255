/*
 * Starts the framework from a small in-memory entry scene and follows it through the privacy
 * agreement, the move to the loading scene, duplicate removal, panel hiding and settings storage.
 * The fixture supplies two scene trees, one with the framework object and an inactive form, one
 * empty for other scenes. openEntry() configures GameEntry before loading, since the component is
 * created with the scene. The next scene's index lives in static data and settings live in a
 * per-test folder, so both are reset around a test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/prefs/pref_store.h"

#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"
#include "game/publisher/antiaddiction_component.h"
#include "game/publisher/constant.h"
#include "game/publisher/game_scene.h"
#include "tests/game/publisher/framework_fixture.h"

namespace ef::game::test {
namespace {

// Stands in for the front end's privacy agreement form.
struct AgreementFormStub : Component {
    // Registered under this name rather than the C++ type name, with `isOut` described as a field,
    // so code that knows only the names can reach the stub.
    static constexpr const char* kClassName = "AgreementForm";
    static void describe(ClassBuilder<AgreementFormStub>& c) { c.field("isOut", &AgreementFormStub::isOut); }
    bool isOut = false;
};

// Describes an object with a single component and an empty property set, so the component's fields
// keep their defaults. The description stores the address of `cls`, which must therefore outlive
// it.
ObjectDesc objectDesc(int id, std::string name, const ClassInfo& cls, bool active = true) {
    ObjectDesc d;
    d.sceneId = id;
    d.name = std::move(name);
    d.active = active;
    d.components.push_back({&cls, nlohmann::json::object()});
    return d;
}

class GameEntryTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Static data survives from test to test. Starting at 0 lets a later 1 prove that the
        // hand-over wrote it, and a later 0 that none took place.
        Constant::Data::NextSceneIndex = 0;
        auto& registry = ClassRegistry::global();
        auto entry = std::make_shared<ObjectTree>();
        entry->source = "scenes/entry.tmj";
        entry->objects.push_back(objectDesc(1, "Framework", registry.ensure<GameEntry>()));
        // The form starts inactive, so finding it active later shows that the framework opened it.
        entry->objects.push_back(objectDesc(2, "Form", registry.ensure<AgreementFormStub>(), false));
        auto empty = std::make_shared<ObjectTree>();
        runtime->scenes().setSceneList({{0, "GameEntry", "entry"}, {60, "LoadingScene", "loading"}});
        // The shared pointers are captured by value, which keeps both trees alive for later loads,
        // including a second load of the entry scene.
        runtime->scenes().setPreparer([entry, empty](const SceneEntry& e) -> std::shared_ptr<const ObjectTree> {
            return e.name == "GameEntry" ? entry : empty;
        });
        // Process id and test name keep parallel runs apart. Leftovers under the same name are
        // deleted, and the folder is not created here: tests that write settings create it
        // themselves.
        folder = std::filesystem::temp_directory_path() /
                 ("ef-publisher-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // The runtime is destroyed before the folder is deleted, so nothing in it is still running
        // when its files go.
        FrameworkTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    void openEntry(FrameworkSettings settings) {
        GameEntry::Configure(std::move(settings), platform);
        runtime->scenes().loadScene("GameEntry");
    }
    std::string scene() const { return runtime->scenes().activeSceneName(); }
    int frameworkObjects() const {
        int n = 0;
        // The comparison adds 1 for a root that carries a GameEntry and 0 otherwise; objects below
        // the roots are not counted.
        for (const Object* root : runtime->roots()) n += root->getComponent<GameEntry>() != nullptr;
        return n;
    }
    AgreementFormStub* form() const {
        for (const Object* root : runtime->roots())
            if (auto* f = root->getComponent<AgreementFormStub>()) return f;
        return nullptr;
    }
    std::filesystem::path settingsPath() const { return folder / FrameworkSettings::kFileName; }

    std::filesystem::path folder;
};

TEST_F(GameEntryTest, GivenAgreementHandsOverToTheLoadingScene) {
    openEntry(agreed());
    // The scene calls the object "Framework"; the component renames it to the name that host
    // messages are addressed to.
    EXPECT_EQ(GameEntry::Instance()->object().name(), "Game Framework");
    frame();
    EXPECT_EQ(scene(), "LoadingScene");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 1);
    EXPECT_NE(GameEntry::Instance(), nullptr);  // kept across the load

    // The entry scene again (after an online match): no second framework, and it hands over again.
    Constant::Data::NextSceneIndex = 7;
    runtime->scenes().loadScene("GameEntry");
    EXPECT_EQ(frameworkObjects(), 1);
    frame();
    EXPECT_EQ(scene(), "LoadingScene");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 1);
}

TEST_F(GameEntryTest, FirstStartShowsTheAgreementForm) {
    std::filesystem::create_directories(folder);
    // No settings file exists yet, so the agreement loads as not given and the first frame opens
    // the form instead of leaving the scene.
    PrefStore store(settingsPath());
    openEntry(FrameworkSettings::load(store));
    frame();
    ASSERT_TRUE(form()->object().activeSelf());
    EXPECT_TRUE(form()->isOut);
    EXPECT_EQ(scene(), "GameEntry");
    EXPECT_EQ(Constant::Data::NextSceneIndex, 0);

    // Two frames follow so that a scene load triggered by recording the agreement would show up.
    GameEntry::RecordPrivacyAgreement();  // the form's agree button; its own path leads on
    frame();
    frame();
    EXPECT_EQ(scene(), "GameEntry");
    // A second store reads the file itself, which proves that the agreement reached the disk and
    // not just the first store's memory.
    PrefStore saved(settingsPath());
    EXPECT_TRUE(FrameworkSettings::load(saved).privacyAgreed);
}

// The duplicate is reported as soon as the component is added, and its object is gone after the
// next frame. Its removal must leave the shared instance and component pointers of the first
// framework intact, hence the last two checks.
TEST_F(GameEntryTest, SecondFrameworkObjectRemovesItself) {
    GameEntry& first = start();
    Object& copy = runtime->createObject("Copy");
    copy.addComponent<GameEntry>();
    EXPECT_TRUE(logs.contains("framework object already exists, the copy is removed"));
    frame();
    EXPECT_EQ(GameEntry::Instance(), &first);
    EXPECT_EQ(frameworkObjects(), 1);
    EXPECT_NE(GameEntry::Event(), nullptr);
}

TEST_F(GameEntryTest, GameSceneHidesTheFrameworkPanels) {
    start();
    AntiaddictionComponent& panels = *GameEntry::Antiaddiction();
    ASSERT_TRUE(panels.loadingPanel()->activeSelf());
    ASSERT_TRUE(panels.logPanel()->activeSelf());
    EXPECT_EQ(panels.logText(), "framework receiver: native");
    // The first frame runs the start-up checks, which append their line to the log text rather
    // than replace it.
    frame();
    EXPECT_EQ(panels.logText(), "framework receiver: native\nstart-up checks done");
    runtime->createObject("Scene").addComponent<GameScene>();
    frame();
    EXPECT_FALSE(panels.loadingPanel()->activeSelf());
    EXPECT_FALSE(panels.logPanel()->activeSelf());
}

TEST_F(GameEntryTest, SettingsFromTheSettingsStore) {
    struct Case {
        std::string text;  // the settings file; empty: none
        bool agreed, simulated;
        ReceiverKind receiver;
        Language language;
        bool warns;
    };
    // Settings that are absent or unusable fall back to values that depend on the build, so the
    // table asks for them instead of fixing true or false.
    const bool atOnce = buildGrantsRewardsAtOnce();
    const std::vector<Case> cases{
        {"", false, atOnce, buildReceiverKind(), Language::Unspecified, false},
        {R"({"privacyAgreed": 1, "simulatedRewards": 1, "receiver": "native", "language": "English"})", true, true,
         ReceiverKind::Native, Language::English, false},
        {R"({"receiver": "phone", "simulatedRewards": 2, "language": 1})", false, atOnce, buildReceiverKind(),
         Language::Unspecified, true},
        // A chosen receiver takes rewards only from the host, unless simulated rewards are chosen too.
        {R"({"receiver": "pc"})", false, false, ReceiverKind::Desktop, Language::Unspecified, false},
        {R"({"receiver": "native"})", false, false, ReceiverKind::Native, Language::Unspecified, false},
        {R"({"simulatedRewards": 1, "receiver": "pc"})", false, true, ReceiverKind::Desktop,
         Language::Unspecified, false},
        {R"({"simulatedRewards": 0})", false, false, buildReceiverKind(), Language::Unspecified, false},
    };
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts without the previous case's file; the first one relies on that to test
        // a missing file.
        std::filesystem::remove(settingsPath());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store opens it.
        if (!c.text.empty()) std::ofstream(settingsPath()) << c.text;
        logs.clear();
        PrefStore store(settingsPath());
        const FrameworkSettings s = FrameworkSettings::load(store);
        EXPECT_EQ(s.privacyAgreed, c.agreed);
        EXPECT_EQ(s.m_SimulatedRewards, c.simulated);
        EXPECT_EQ(s.receiver, c.receiver);
        EXPECT_EQ(s.language, c.language);
        // The one case that warns has three unusable values: an unknown receiver, 2 for a switch
        // and a number for the language. Each gives one line, and each setting falls back
        // separately.
        EXPECT_EQ(logs.lines().size(), c.warns ? 3u : 0u);
    }

    // Saving the agreement keeps what else the store holds, in a form the store reads back.
    std::ofstream(settingsPath()) << R"({"receiver": "native", "server": "example:5055"})";
    {
        // The block ends the writing store's life before the file is opened again.
        PrefStore store(settingsPath());
        FrameworkSettings s = FrameworkSettings::load(store);
        ASSERT_TRUE(s.savePrivacyAgreement());
    }
    // Clearing first means that any line found afterwards comes from reading the saved file.
    logs.clear();
    PrefStore reread(settingsPath());
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(reread.getInt("privacyAgreed"), 1);
    EXPECT_EQ(reread.getString("server"), "example:5055");
    EXPECT_EQ(reread.getString("receiver"), "native");
}

}  // namespace
}  // namespace ef::game::test
