#pragma once
// The runtime: owns the objects, runs the frame, schedules sequences, delayed
// calls and destruction, and holds the modules (systems).
//
// One frame: input → pending before-first-frame hooks → physics steps (each:
// physics hooks, then systems' physicsStep: push transforms, Box2D step, pull,
// reports) → frame hooks → resumed sequences → delayed calls → late hooks →
// animation → drawing → end-of-frame waits → destroys → a requested scene switch.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace ef {

struct ObjectTree;
class SceneManager;

// What the runtime asks of the world outside (desktop or headless).
class Platform {
public:
    virtual ~Platform() = default;
    virtual void openUrl(const std::string& url);  // default: a log line
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (one at a time).
    static Runtime& current();
    static Runtime* currentOrNull();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }

    // Objects.
    Object& createObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a live object and its children; references inside the copied
    // subtree point into the copy.
    Object& instantiate(const Object& original, Transform* parent = nullptr);
    Object& instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Creates the roots of a template at a position and rotation (first root returned).
    Object* instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Creates every object of a tree; returns them in tree order. `origin` names
    // the file for kept-object deduplication (empty: none).
    std::vector<Object*> instantiateTree(const ObjectTree& tree, Transform* parent = nullptr);

    void destroy(Object& object, float delaySeconds = 0);
    bool alive(ObjectId id) const;
    Object* resolve(ObjectId id) const;

    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    Object* find(std::string_view nameOrPath) const;  // first active object with that name, or a path
    template <class T>
    T* findComponent() const {  // first component of type T on a live object
        for (Component* c : components_)
            if (c && c->object().live())
                if (auto* t = componentCast<T>(c)) return t;
        return nullptr;
    }
    const std::vector<Object*>& roots() const { return roots_; }

    // The frame.
    void frame(double realDeltaSeconds);
    void setPlatform(std::unique_ptr<Platform> platform);
    Platform& platform() { return *platform_; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool inFrame() const { return inFrame_; }
    void openUrl(const std::string& url) { platform_->openUrl(url); }

    // Modules.
    template <class S>
    S* system() const {
        auto it = systemsByType_.find(std::type_index(typeid(S)));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }
    template <class S>
    S& addSystem(std::unique_ptr<S> s) {
        S& ref = *s;
        systemsByType_[std::type_index(typeid(S))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // Destroys every object that is not kept across loads (scene switch).
    void unloadSceneObjects();

    // Loads template files named by TemplateRef fields (set up by the scene module).
    using TemplateLoader = std::function<std::shared_ptr<const ObjectTree>(std::string_view path)>;
    void setTemplateLoader(TemplateLoader loader) { templateLoader_ = std::move(loader); }
    const TemplateLoader& templateLoader() const { return templateLoader_; }

private:
    friend class Object;
    friend class Component;
    struct SequenceEntry {
        Sequence::Handle handle;
        Component* owner = nullptr;
        ObjectId object;
        std::string name;
        unsigned long long id = 0;
        WaitRequest wait;
        double wakeTime = 0;
        unsigned long long waitFrame = 0;
        bool waitedInEndOfFrame = false;
        bool running = false;
        bool dead = false;
    };
    struct InvokeEntry {
        Component* owner = nullptr;
        ObjectId object;
        std::string method;
        double due = 0;
        unsigned long long frame = 0;
        bool dead = false;
    };
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };

    ObjectId allocate(std::string name);
    void registerComponent(Component& c);
    void compactComponentLists();  // drops destroyed entries, renumbers slots
    void activateNew(const std::vector<Object*>& created);
    void runPendingStarts();
    void startComponent(Component& c);
    void physicsSteps();
    void resumeSequences(bool endOfFrame);
    void recordWait(SequenceEntry& e);
    void runInvokes();
    void processDestroys();
    void destroyNow(Object& object);
    void stopSequencesOf(const Object& object);
    void stopSequencesWhere(const std::function<bool(const SequenceEntry&)>& match);
    void deliverPause();
    std::vector<Object*> copySubtree(const Object& original, Transform* parent);

    SequenceHandle startSequence(Component& owner, Sequence seq, std::string name);
    bool resume(SequenceEntry& e);
    void stopSequence(const Component& owner, SequenceHandle h);
    void stopSequence(const Component& owner, std::string_view name);
    void stopAllSequences(const Component& owner);
    void invoke(Component& owner, std::string_view method, float delay);
    void cancelInvoke(const Component& owner, std::string_view method);
    bool isInvoking(const Component& owner, std::string_view method) const;

    Time time_;
    Input input_;
    Random random_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Platform> platform_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Object*> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // Per FrameHook, the components whose class overrides it, in creation order; null where destroyed.
    std::vector<Component*> hookLists_[kFrameHookCount];
    std::vector<Component*> pendingStart_;
    bool startsMayBeDue_ = false;  // a component was created, enabled or activated since the last start pass
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ObjectId> destroyBatch_;  // the batch being destroyed, kept for its capacity
    std::vector<ObjectId> delayedDestroy_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    std::vector<InvokeEntry> invokes_;
    unsigned long long nextSequenceId_ = 1;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;
    TemplateLoader templateLoader_;
    float smoothUnscaled_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool inEndOfFrame_ = false;
};

// Shortcuts for game code.
inline Time& gameTime() { return Runtime::current().time(); }
inline Input& input() { return Runtime::current().input(); }

}  // namespace ef
