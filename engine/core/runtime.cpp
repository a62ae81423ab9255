/*
 * Owns the objects and drives the frame. Objects live in slots addressed by index and generation;
 * raising the generation on destruction is what makes old ids read as dead. Creation builds and
 * links objects, fills their fields, then activates them, so hooks meet a finished tree.
 * Components are also listed by raw pointer per frame hook; destruction only nulls those entries
 * and the lists are compacted afterwards, so loops running over them keep their indices. frame()
 * runs time, input, starts, physics, frame hooks, sequences, drawing, destruction and the scene
 * switch in a fixed order.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"

namespace ef {
namespace {
// Set for the lifetime of the one runtime. While it is null, isAlive() reports every id as dead.
Runtime* g_current = nullptr;
// Generations continue across runtimes of one process, so a reference left
// over from an earlier runtime never matches an object of a later one.
std::uint32_t g_generationBase = 1;

// Applies a tree's field values: references resolve once every object exists.
class TreeReadContext final : public FieldReadContext {
public:
    explicit TreeReadContext(Runtime::TemplateLoader& loader) : loader_(loader) {}
    // A field may name an object later in the tree, so the assignment is kept until resolve().
    void deferObjectRef(int sceneId, std::function<void(Object*)> assign) override {
        deferred_.push_back({sceneId, std::move(assign)});
    }
    std::shared_ptr<const ObjectTree> loadTemplate(std::string_view path) override {
        if (!loader_) throw FieldError("no template loader for " + std::string(path));
        return loader_(path);
    }
    std::string resolveAssetPath(std::string_view path) override { return std::string(path); }

    void resolve(const std::unordered_map<int, Object*>& byId) {
        for (auto& d : deferred_) {
            Object* target = nullptr;
            // Scene id 0 stands for no object and assigns null; another id that is not in byId
            // throws, and instantiateTree() logs it.
            if (d.sceneId != 0) {
                auto it = byId.find(d.sceneId);
                if (it == byId.end()) throw FieldError("reference to missing object id " + std::to_string(d.sceneId));
                target = it->second;
            }
            d.assign(target);
        }
        deferred_.clear();
    }

private:
    struct Deferred {
        int sceneId;
        std::function<void(Object*)> assign;
    };
    Runtime::TemplateLoader& loader_;
    std::vector<Deferred> deferred_;
};

class SubtreeCopyContext final : public CopyContext {
public:
    std::unordered_map<ObjectId, ObjectId> map;
    ObjectId remap(ObjectId original) const override {
        auto it = map.find(original);
        // An id outside the copied subtree is kept, so the copy refers to the same outside object
        // as the original, while references within the subtree move to the copies.
        return it == map.end() ? original : it->second;
    }
};
}  // namespace

bool isAlive(ObjectId id) { return g_current && g_current->alive(id); }
Object* resolveObject(ObjectId id) { return g_current ? g_current->resolve(id) : nullptr; }

void Platform::openUrl(const std::string& url) { log::info("open url " + url, "runtime"); }

Runtime::Runtime() : scenes_(std::make_unique<SceneManager>(*this)), platform_(std::make_unique<Platform>()) {
    assert(!g_current && "one runtime at a time");
    g_current = this;
}

Runtime::~Runtime() {
    // Sequences go first, while the objects they may refer to still exist. g_current stays set
    // until the end, so references still resolve in the hooks that destruction runs.
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    sequences_.clear();
    for (Object* root : std::vector<Object*>(roots_)) destroyNow(*root);
    // Puts the base above the generations used here: a slot that ends at 4 makes it at least 5.
    for (const Slot& slot : slots_) g_generationBase = std::max(g_generationBase, slot.generation + 1);
    systems_.clear();
    scenes_.reset();
    g_current = nullptr;
}

Runtime& Runtime::current() {
    assert(g_current && "no runtime");
    return *g_current;
}

Runtime* Runtime::currentOrNull() { return g_current; }

void Runtime::setPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }

// ---- objects ---------------------------------------------------------------

ObjectId Runtime::allocate(std::string name) {
    std::uint32_t index;
    // A freed slot comes back with the generation destroyNow() raised: slot 3 used as {3, 1} is
    // handed out next as {3, 2}, and old {3, 1} references stay dead.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({nullptr, g_generationBase});
    }
    ObjectId id{index, slots_[index].generation};
    slots_[index].object = std::make_unique<Object>(*this, id, std::move(name));
    return id;
}

bool Runtime::alive(ObjectId id) const {
    return id.valid() && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].object != nullptr;
}

Object* Runtime::resolve(ObjectId id) const { return alive(id) ? slots_[id.index].object.get() : nullptr; }

void Runtime::registerComponent(Component& c) {
    // Each list position is remembered so that destroyNow() can null the entry without searching.
    // Bit h of frameHooks selects list h: a mask of 5 enters lists 0 and 2.
    c.slot_ = components_.size();
    components_.push_back(&c);
    for (std::size_t h = 0; h < kFrameHookCount; ++h) {
        if (!(c.classInfo().frameHooks & (1u << h))) continue;
        c.hookSlots_[h] = hookLists_[h].size();
        hookLists_[h].push_back(&c);
    }
    pendingStart_.push_back(&c);
    startsMayBeDue_ = true;
}

// Closes the gaps and renumbers the stored positions. Since entries move, it must not run while a
// loop over these lists is in progress.
void Runtime::compactComponentLists() {
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    for (std::size_t h = 0; h < kFrameHookCount; ++h) {
        std::erase(hookLists_[h], nullptr);
        for (std::size_t i = 0; i < hookLists_[h].size(); ++i) hookLists_[h][i]->hookSlots_[h] = i;
    }
}

Object& Runtime::createObject(std::string name, Transform* parent) {
    Object& o = *resolve(allocate(std::move(name)));
    o.transform_.parent_ = parent;
    if (parent) parent->children_.push_back(&o.transform_);
    else roots_.push_back(&o);
    o.created_ = true;
    o.refreshActive(parent ? parent->object().activeInHierarchy() : true);
    return o;
}

void Runtime::activateNew(const std::vector<Object*>& created) {
    // All are marked first, so a hook on one new object can already change another with full
    // effect. Then only the tops are refreshed, since refreshActive() carries the state down: for
    // A with children B and C, only A.
    for (Object* o : created) o->created_ = true;
    for (Object* o : created) {
        const Transform* p = o->transform_.parent();
        bool isTop = !p || !p->object().created_ || std::find(created.begin(), created.end(), &p->object()) == created.end();
        if (isTop) o->refreshActive(p ? p->object().activeInHierarchy() : true);
    }
}

// Works in passes: decide what to skip, create and link objects, attach components and read
// fields, resolve references, activate. Parents must precede their children in tree.objects, since
// a child looks up skip and created by its parent's index.
std::vector<Object*> Runtime::instantiateTree(const ObjectTree& tree, Transform* parent) {
    std::vector<Object*> created(tree.objects.size(), nullptr);
    std::unordered_map<int, Object*> byId;
    // Kept objects that still live are not created again.
    std::vector<bool> skip(tree.objects.size(), false);
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        const ObjectDesc& d = tree.objects[i];
        if (d.parent >= 0) {
            skip[i] = skip[static_cast<std::size_t>(d.parent)];
            continue;
        }
        // A kept root matches by source file and scene id, and the skip passes to its descendants.
        // An empty source never matches, so instantiate(), which clears it, always creates new
        // objects.
        for (Object* root : roots_)
            if (root->kept_ && !root->destroyPending_ && root->originId_ == d.sceneId &&
                root->originSource_ == tree.source && !tree.source.empty())
                skip[i] = true;
    }
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        if (skip[i]) continue;
        const ObjectDesc& d = tree.objects[i];
        Object& o = *resolve(allocate(d.name));
        o.tag_ = d.tag;
        o.layer_ = d.layer;
        o.activeSelf_ = d.active;
        o.designShape_ = d.shape;
        o.originSource_ = tree.source;
        o.originId_ = d.sceneId;
        Transform* p = d.parent >= 0 ? &created[static_cast<std::size_t>(d.parent)]->transform_ : parent;
        o.transform_.parent_ = p;
        if (p) p->children_.push_back(&o.transform_);
        else roots_.push_back(&o);
        o.transform_.localPosition_ = d.position;
        o.transform_.localRotation_ = Quat::fromEulerZ(d.rotationZ);
        o.transform_.localScale_ = d.scale;
        created[i] = &o;
        byId[d.sceneId] = &o;
    }
    TreeReadContext ctx(templateLoader_);
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        if (skip[i]) continue;
        for (const ComponentDesc& cd : tree.objects[i].components) {
            // attach() runs no hooks, unlike addComponent(), so the fields are filled before
            // onCreated().
            Component& c = created[i]->attach(cd.cls->create(), *cd.cls);
            for (const FieldInfo& f : cd.cls->fields) {
                auto it = cd.members.find(f.name);
                if (it == cd.members.end()) continue;
                // One unreadable field is logged and the rest are still loaded.
                try {
                    f.type->read(*it, f.address(c), ctx);
                } catch (const std::exception& e) {
                    log::error(tree.source + ": object " + std::to_string(tree.objects[i].sceneId) + " \"" +
                                   tree.objects[i].name + "\", field " + cd.cls->name + "." + f.name + ": " + e.what(),
                               "scene");
                }
            }
        }
    }
    try {
        ctx.resolve(byId);
    } catch (const std::exception& e) {
        log::error(tree.source + ": " + e.what(), "scene");
    }
    std::vector<Object*> out;
    out.reserve(created.size());
    for (Object* o : created)
        if (o) out.push_back(o);
    activateNew(out);
    return out;
}

Object* Runtime::instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    if (!tmpl.tree || tmpl.tree->objects.empty()) {
        log::warning("instantiate: empty template " + tmpl.path, "runtime");
        return nullptr;
    }
    // Place the roots before their hooks run, so created hooks see the final pose.
    ObjectTree placed = *tmpl.tree;
    placed.source.clear();
    for (ObjectDesc& d : placed.objects) {
        // Only roots are placed; the others are relative to their parents. Under a parent the
        // world pose is turned into a local one: a parent at 90 degrees and a wanted rotation of
        // 120 give 30.
        if (d.parent >= 0) continue;
        d.position = position;
        d.rotationZ = rotation.eulerZ();
        if (parent) {
            d.position = parent->inverseTransformPoint(position);
            d.rotationZ = (parent->rotation().inverse() * rotation).eulerZ();
        }
    }
    auto objects = instantiateTree(placed, parent);
    return objects.empty() ? nullptr : objects.front();
}

std::vector<Object*> Runtime::copySubtree(const Object& original, Transform* parent) {
    std::vector<const Object*> sources;
    std::vector<Object*> copies;
    SubtreeCopyContext ctx;
    // Visits each object before its children, so copies.front() is the copy of the original and
    // sources[i] pairs with copies[i]. Origin file and id are not copied, so instantiateTree()
    // never takes a copy for a kept scene object.
    auto visit = [&](auto& self, const Object& src, Transform* p) -> void {
        Object& o = *resolve(allocate(src.name_));
        o.tag_ = src.tag_;
        o.layer_ = src.layer_;
        o.activeSelf_ = src.activeSelf_;
        o.designShape_ = src.designShape_;
        o.transform_.parent_ = p;
        if (p) p->children_.push_back(&o.transform_);
        else roots_.push_back(&o);
        o.transform_.localPosition_ = src.transform_.localPosition_;
        o.transform_.localRotation_ = src.transform_.localRotation_;
        o.transform_.localScale_ = src.transform_.localScale_;
        ctx.map[src.id_] = o.id_;
        sources.push_back(&src);
        copies.push_back(&o);
        for (Transform* child : src.transform_.children()) self(self, child->object(), &o.transform_);
    };
    visit(visit, original, parent);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        for (auto& srcComp : sources[i]->components_) {
            const ClassInfo& cls = srcComp->classInfo();
            // Attached in source order, so index k below names the same component on both sides.
            copies[i]->attach(cls.create(), cls).enabled_ = srcComp->enabled_;
        }
    }
    // Fields last: a copied reference to a component needs that component on its copy.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto& from = sources[i]->components_;
        const auto& to = copies[i]->components_;
        for (std::size_t k = 0; k < from.size(); ++k)
            for (const FieldInfo& f : from[k]->classInfo().fields) f.type->copy(f.address(*from[k]), f.address(*to[k]), ctx);
    }
    return copies;
}

Object& Runtime::instantiate(const Object& original, Transform* parent) {
    auto copies = copySubtree(original, parent);
    activateNew(copies);
    return *copies.front();
}

Object& Runtime::instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent) {
    auto copies = copySubtree(original, parent);
    copies.front()->transform_.setPosition(position);
    copies.front()->transform_.setRotation(rotation);
    activateNew(copies);
    return *copies.front();
}

void Runtime::destroy(Object& object, float delaySeconds) {
    if (object.destroyPending_) return;
    if (delaySeconds <= 0) {
        // Marks the whole subtree at once, so live() is false from here on, though the objects
        // stay until processDestroys() and their ids still resolve.
        auto mark = [](auto& self, Object& o) -> void {
            o.destroyPending_ = true;
            for (Transform* c : o.transform_.children()) self(self, c->object());
        };
        mark(mark, object);
        pendingDestroy_.push_back(object.id_);
        return;
    }
    double due = time_.time() + delaySeconds;
    // destroyAt_ below 0 means no delayed request yet, so the id is queued once. The earliest
    // request wins: at time 10, delays of 5 and then 2 give 15 and then 12, and a later 8 changes
    // nothing.
    if (object.destroyAt_ < 0) delayedDestroy_.push_back(object.id_);
    if (object.destroyAt_ < 0 || due < object.destroyAt_) object.destroyAt_ = due;
}

void Runtime::destroyNow(Object& object) {
    // Children first, so a parent's destroyed hook sees no half-destroyed children.
    while (object.transform_.childCount() > 0) destroyNow(object.transform_.child(object.transform_.childCount() - 1)->object());
    stopSequencesOf(object);
    for (auto& inv : invokes_)
        if (inv.object == object.id_) inv.dead = true;
    // Every onDisabled() runs before the first onDestroyed(), so a component being disabled can
    // still reach siblings that have not been torn down.
    for (auto& c : object.components_) {
        if (c->enabledHookRan_) {
            c->enabledHookRan_ = false;
            c->onDisabled();
        }
    }
    for (auto& c : object.components_) {
        if (c->createdHookRan_) c->onDestroyed();
        components_[c->slot_] = nullptr;
        for (std::size_t h = 0; h < kFrameHookCount; ++h)
            if (c->classInfo().frameHooks & (1u << h)) hookLists_[h][c->hookSlots_[h]] = nullptr;
    }
    // Must come before the object is freed, since the test reads each component's object.
    std::erase_if(pendingStart_, [&](Component* c) { return &c->object() == &object; });
    object.transform_.detachForDestroy();
    std::erase(roots_, &object);
    ObjectId id = object.id_;
    Slot& slot = slots_[id.index];
    // Raised before the object is freed, so its ids already read as dead while destructors run;
    // the object itself goes when dead leaves scope.
    slot.generation++;
    std::unique_ptr<Object> dead = std::move(slot.object);
    freeSlots_.push_back(id.index);
}

void Runtime::processDestroys() {
    if (pendingDestroy_.empty()) return;
    // A destroyed hook may call destroy() again; the swap lets those requests collect for the next
    // round instead of changing the batch being walked. Compacting waits until all rounds are
    // done.
    while (!pendingDestroy_.empty()) {
        destroyBatch_.swap(pendingDestroy_);
        // A parent destroyed earlier in the batch took its children with it.
        for (ObjectId id : destroyBatch_)
            if (Object* o = resolve(id)) destroyNow(*o);
        destroyBatch_.clear();
    }
    compactComponentLists();
}

void Runtime::unloadSceneObjects() {
    for (Object* root : std::vector<Object*>(roots_))
        if (!root->kept_) destroyNow(*root);
    compactComponentLists();
    std::erase_if(delayedDestroy_, [&](ObjectId id) { return !alive(id); });
}

Object* Runtime::findWithTag(std::string_view tag) const {
    // Searches in slot order, not hierarchy order, and slots are reused, so with several matches
    // the result need not be the oldest.
    for (const Slot& s : slots_)
        if (s.object && s.object->live() && s.object->tag_ == tag) return s.object.get();
    return nullptr;
}

std::vector<Object*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const Slot& s : slots_)
        if (s.object && s.object->live() && s.object->tag_ == tag) out.push_back(s.object.get());
    return out;
}

Object* Runtime::find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string_view head = slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(0, slash);
    // Depth-first in hierarchy order, so "first" is stable.
    Object* found = nullptr;
    auto visit = [&](auto& self, Object& o) -> void {
        // An inactive or dying object hides its whole branch.
        if (found || !o.live()) return;
        if (o.name_ == head) {
            if (slash == std::string_view::npos) {
                found = &o;
                return;
            }
            // For "Tank/Gun", a live object named Tank is tried with "Gun"; if that fails, the
            // search goes on below it and to later objects.
            if (Transform* t = o.transform_.find(nameOrPath.substr(slash + 1)); t && t->object().live()) {
                found = &t->object();
                return;
            }
        }
        for (Transform* c : o.transform_.children()) self(self, c->object());
    };
    for (Object* root : roots_) visit(visit, *root);
    return found;
}

// ---- the frame -------------------------------------------------------------

namespace {
// The count is taken first, so components added by a hook wait for the next pass. Entries are
// looked up by index because the vector may grow, and are null when destroyed during the pass.
template <class Fn>
void forEachLive(std::vector<Component*>& components, Fn&& fn) {
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && c->enabled() && c->started() && c->object().live()) fn(*c);
    }
}
}  // namespace

void Runtime::startComponent(Component& c) {
    c.started_ = true;
    c.onStart();
}

void Runtime::runPendingStarts() {
    // Nothing was created, enabled or activated since the last pass: no start is due.
    if (!startsMayBeDue_) return;
    // Cleared before the loop so that anything a start creates or activates sets it again.
    startsMayBeDue_ = false;
    // Starting may create objects that need starting too.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Components that are not ready stay in the list for a later pass.
        if (!c || c->started_ || !c->enabled_ || !c->createdHookRan_ || !c->object().live()) continue;
        pendingStart_[i] = nullptr;
        startComponent(*c);
    }
    std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
}

void Runtime::deliverPause() {
    for (bool paused : input_.pauseEvents()) {
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->enabled() && c->object().live()) c->onApplicationPause(paused);
        }
    }
}

void Runtime::physicsSteps() {
    time_.stepAccumulator_ += time_.delta_;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. If the step were 0.02
    // and 0.05 had built up, two steps would run and 0.01 would carry over. delta_ is scaled, so a
    // time scale of 0 runs none.
    while (time_.stepAccumulator_ >= Time::kFixedStep - 1e-9) {
        if (steps == Time::kMaxStepsPerFrame) {
            time_.stepAccumulator_ = 0;  // too far behind: drop the backlog
            break;
        }
        time_.stepAccumulator_ -= Time::kFixedStep;
        ++steps;
        // Objects made by the previous step get their start before this one.
        runPendingStarts();
        time_.inPhysicsStep_ = true;
        forEachLive(hookLists_[static_cast<int>(FrameHook::PhysicsStep)], [](Component& c) { c.onPhysicsStep(); });
        for (auto& s : systems_) s->physicsStep(Time::kFixedStep);
        time_.inPhysicsStep_ = false;
    }
}

void Runtime::frame(double realDeltaSeconds) {
    inFrame_ = true;
    // Time.
    if (!check(std::isfinite(realDeltaSeconds), "Runtime::frame: frame time is not finite")) realDeltaSeconds = 0;
    // A long stall is cut to kMaxFrameTime for game time, while realTime_ below adds the full
    // value.
    float unscaled = static_cast<float>(std::min(realDeltaSeconds, static_cast<double>(Time::kMaxFrameTime)));
    if (unscaled < 0) unscaled = 0;
    ++time_.frame_;
    time_.unscaledDelta_ = unscaled;
    time_.delta_ = unscaled * time_.timeScale_;
    // Moves a fifth of the way to the new value, seeded by the first frame: from 0.010 towards
    // 0.020 gives 0.012. Scaling is applied afterwards, so a time scale change shows at once.
    smoothUnscaled_ = time_.frame_ == 1 ? unscaled : smoothUnscaled_ + (unscaled - smoothUnscaled_) * 0.2f;
    time_.smoothDelta_ = smoothUnscaled_ * time_.timeScale_;
    time_.gameTime_ += time_.delta_;
    time_.realTime_ += realDeltaSeconds;

    input_.beginFrame();
    deliverPause();
    for (auto& s : systems_) s->processInput();
    runPendingStarts();
    physicsSteps();
    // Starts what the last physics step created, so it gets onFrame() this frame.
    runPendingStarts();
    forEachLive(hookLists_[static_cast<int>(FrameHook::Frame)], [](Component& c) { c.onFrame(); });
    resumeSequences(false);
    runInvokes();
    forEachLive(hookLists_[static_cast<int>(FrameHook::LateFrame)], [](Component& c) { c.onLateFrame(); });
    for (auto& s : systems_) s->animate(time_.delta_);
    for (auto& s : systems_) s->draw();
    resumeSequences(true);
    // Destruction compacts the component lists, so it waits until the frame's hook loops are done;
    // the scene switch follows, after pending objects are gone.
    processDestroys();
    scenes_->applyPendingSwitch();
    inFrame_ = false;
}

}  // namespace ef
