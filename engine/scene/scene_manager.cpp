/*
 * Switches the running game between scenes, either from a request waiting in pending_ or from a
 * load prepared ahead in asyncLoads_. Both routes look the scene up in entries_, get an object
 * tree from the preparer and end in activate, which replaces the objects in the runtime. Requests
 * made inside a frame wait until applyPendingSwitch runs, and that function also finishes the
 * background loads. The preparer has to be set before a scene is requested, because a background
 * load takes its own copy when it starts.
 */
#include "engine/scene/scene_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/object_tree.h"

namespace ef {

// done_ is set for a failed load too, so 1 means finished rather than succeeded; failed() tells
// the two apart.
float AsyncSceneLoad::progress() const {
    if (done_) return 1.0f;
    return prepared_ ? 0.9f : prepareProgress_.load();
}

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}

SceneManager::~SceneManager() {
    // A worker writes through a plain pointer to its load, so it must end before the list lets go
    // of that load.
    for (auto& load : asyncLoads_)
        if (load->worker_.joinable()) load->worker_.join();
}

void SceneManager::setSceneList(std::vector<SceneEntry> entries) { entries_ = std::move(entries); }

void SceneManager::loadSceneList(const std::string& contentDir) {
    const std::string path = contentDir + "/scenes.json";
    FileText text = readFileText(path, kContentFileLimit);
    if (auto* error = std::get_if<FileTextError>(&text)) throw std::runtime_error(path + " " + error->reason);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(std::get<std::string>(text));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    // Collected aside, so that a throw on a duplicate or incomplete entry leaves the previous list
    // in place.
    std::vector<SceneEntry> entries;
    for (const auto& s : doc.at("scenes")) {
        SceneEntry e{s.at("index").get<int>(), s.at("name").get<std::string>(), s.at("file").get<std::string>()};
        for (const auto& other : entries)
            if (other.buildIndex == e.buildIndex || other.name == e.name)
                throw std::runtime_error(path + ": duplicate scene " + e.name + " (" + std::to_string(e.buildIndex) + ")");
        entries.push_back(std::move(e));
    }
    entries_ = std::move(entries);
}

const SceneEntry* SceneManager::findEntry(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneEntry* SceneManager::findEntry(int buildIndex) const {
    for (const auto& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

bool SceneManager::request(const SceneEntry* entry, const std::string& what) {
    if (!entry) {
        log::error("unknown scene " + what, "scene");
        return false;
    }
    // A later request in the same frame overwrites this one, so the last one wins.
    pending_ = *entry;
    if (!runtime_.inFrame()) applyPendingSwitch();
    // True means only that the scene is in the list; a failure while preparing it is logged, not
    // returned.
    return true;
}

bool SceneManager::loadScene(const std::string& name) { return request(findEntry(name), "\"" + name + "\""); }
bool SceneManager::loadScene(int buildIndex) { return request(findEntry(buildIndex), "index " + std::to_string(buildIndex)); }

std::shared_ptr<AsyncSceneLoad> SceneManager::startAsync(const SceneEntry* entry, const std::string& what) {
    if (!entry) {
        log::error("unknown scene " + what, "scene");
        return nullptr;
    }
    auto load = std::make_shared<AsyncSceneLoad>();
    load->entry_ = *entry;
    // asyncLoads_ keeps the load alive until the worker is joined, even when the caller drops the
    // returned pointer.
    AsyncSceneLoad* raw = load.get();
    auto prepare = [raw, preparer = preparer_] {
        try {
            if (!preparer) throw std::runtime_error("no scene loader");
            raw->tree_ = preparer(raw->entry_);
        } catch (const std::exception& e) {
            raw->error_ = e.what();
        }
        // Written last: applyPendingSwitch touches tree_ and error_ only after it has seen this
        // flag.
        raw->prepared_ = true;
    };
    if (backgroundThreads_) raw->worker_ = std::thread(prepare);
    else prepare();
    asyncLoads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(int buildIndex) {
    return startAsync(findEntry(buildIndex), "index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    return startAsync(findEntry(name), "\"" + name + "\"");
}

int SceneManager::addSceneLoadedListener(std::function<void(const SceneEntry&)> listener) {
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void SceneManager::removeSceneLoadedListener(int id) { listeners_.erase(id); }

void SceneManager::runStartupHook() {
    if (startupRan_) return;
    // Set before the call, so a hook that leads back here is not run a second time.
    startupRan_ = true;
    if (startupHook_) startupHook_();
}

void SceneManager::startFirstScene(int firstIndex) {
    const SceneEntry* first = findEntry(firstIndex);
    if (first) active_ = *first;
    runStartupHook();
    // A scene loaded by the hook shows as activated_ when it was applied at once and as pending_
    // when it waits for the end of the frame. If its load failed at once, neither holds and the
    // first scene is loaded after all.
    if (!activated_ && !pending_) loadScene(firstIndex);
}

void SceneManager::activate(const SceneEntry& entry, std::shared_ptr<const ObjectTree> tree) {
    activated_ = true;
    runtime_.unloadSceneObjects();
    active_ = entry;
    runtime_.instantiateTree(*tree);
    for (auto& s : runtime_.systems()) s->sceneLoaded(*tree);
    log::info("scene " + entry.name + " (" + std::to_string(entry.buildIndex) + ") loaded", "scene");
    // Copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(entry);
}

void SceneManager::applyPendingSwitch() {
    // Background loads that are prepared and allowed to activate.
    for (auto& load : asyncLoads_) {
        if (load->done_ || !load->prepared_) continue;
        if (load->worker_.joinable()) load->worker_.join();
        if (!load->error_.empty()) {
            log::error("scene " + load->entry_.name + " not loaded: " + load->error_, "scene");
            load->failed_ = true;
            load->done_ = true;
            continue;
        }
        // A load that is held back stays in the list and is looked at again on the next call.
        if (!load->allowSceneActivation) continue;
        load->done_ = true;
        pending_.reset();  // the background load wins over an earlier immediate request
        activate(load->entry_, load->tree_);
    }
    std::erase_if(asyncLoads_, [](const std::shared_ptr<AsyncSceneLoad>& l) { return l->done_; });

    if (!pending_) return;
    SceneEntry entry = *pending_;
    // Cleared before the switch, so a request made by a listener during activation is not wiped
    // out.
    pending_.reset();
    std::shared_ptr<const ObjectTree> tree;
    try {
        if (!preparer_) throw std::runtime_error("no scene loader");
        tree = preparer_(entry);
    } catch (const std::exception& e) {
        log::error("scene " + entry.name + " not loaded: " + e.what(), "scene");
        // Nothing has been unloaded yet, so the current scene carries on after a bad file.
        return;
    }
    activate(entry, tree);
}

}  // namespace ef
