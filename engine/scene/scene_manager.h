#pragma once
// The scene list, loading by name or build index (now or in the background),
// the active scene, the scene-loaded notification and the start-up hook.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ef {

class Runtime;
struct ObjectTree;

struct SceneEntry {
    int buildIndex = -1;
    std::string name;
    std::string file;  // content-relative path of the map
};

// Reads a scene file into a prepared tree; may run off the main thread. Throws
// std::exception with a message naming file, object and field on a bad file.
using ScenePreparer = std::function<std::shared_ptr<const ObjectTree>(const SceneEntry&)>;

class AsyncSceneLoad {
public:
    float progress() const;                    // up to 0.9 until activation, then 1
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const SceneEntry& scene() const { return entry_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    SceneEntry entry_;
    std::atomic<float> prepareProgress_{0};
    std::atomic<bool> prepared_{false};
    bool failed_ = false;
    bool done_ = false;
    std::shared_ptr<const ObjectTree> tree_;
    std::string error_;
    std::thread worker_;
};

class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void setSceneList(std::vector<SceneEntry> entries);
    // Reads content/scenes.json: {"scenes": [{"index": 0, "name": "GameEntry", "file": "scenes/entry.tmj"}, ...]}
    void loadSceneList(const std::string& contentDir);
    void setPreparer(ScenePreparer preparer) { preparer_ = std::move(preparer); }
    // Off: background loads prepare at once on the calling thread, so frames
    // that run faster than real time (headless) see the same progress each run.
    void setBackgroundThreads(bool on) { backgroundThreads_ = on; }
    const std::vector<SceneEntry>& entries() const { return entries_; }
    const SceneEntry* findEntry(const std::string& name) const;
    const SceneEntry* findEntry(int buildIndex) const;

    // Replaces the current scene at the end of this frame (immediately when
    // called outside a frame). Unknown scenes log an error and change nothing.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);

    const std::string& activeSceneName() const { return active_.name; }
    int activeSceneIndex() const { return active_.buildIndex; }

    // Called after the new scene's created and enabled hooks, before its
    // before-first-frame hooks.
    int addSceneLoadedListener(std::function<void(const SceneEntry&)> listener);
    void removeSceneLoadedListener(int id);
    // Runs once, before the first scene (and may choose it by calling loadScene).
    void setStartupHook(std::function<void()> hook) { startupHook_ = std::move(hook); }
    void runStartupHook();
    // A player's start: the first scene of the list (build index `firstIndex`)
    // reads as the active scene while the start-up hook runs; unless the hook
    // loads a scene itself, the first scene is loaded then.
    void startFirstScene(int firstIndex = 0);

    // Runtime side: applies a pending switch at the end of the frame.
    void applyPendingSwitch();
    bool switchPending() const { return pending_.has_value(); }

private:
    bool request(const SceneEntry* entry, const std::string& what);
    void activate(const SceneEntry& entry, std::shared_ptr<const ObjectTree> tree);
    std::shared_ptr<AsyncSceneLoad> startAsync(const SceneEntry* entry, const std::string& what);

    Runtime& runtime_;
    std::vector<SceneEntry> entries_;
    ScenePreparer preparer_;
    SceneEntry active_;
    std::optional<SceneEntry> pending_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
    std::map<int, std::function<void(const SceneEntry&)>> listeners_;
    int nextListener_ = 1;
    std::function<void()> startupHook_;
    bool startupRan_ = false;
    bool backgroundThreads_ = true;
    bool activated_ = false;  // some scene has been activated
};

}  // namespace ef
