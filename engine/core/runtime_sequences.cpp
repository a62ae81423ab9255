// Timed sequences, delayed calls and delayed destruction.
#include <algorithm>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace ef {

// Copies the request that the last co_await left in the promise and stamps it with the current
// frame and game time. With game time 2.0, a wait of 0.5 seconds gets a wake time of 2.5.
void Runtime::recordWait(SequenceEntry& e) {
    e.wait = e.handle.promise().wait;
    e.waitFrame = time_.frame_;
    e.waitedInEndOfFrame = inEndOfFrame_;
    e.wakeTime = time_.gameTime_ + e.wait.seconds;
}

// Runs the sequence to its next wait or its end. False means the coroutine frame is gone and the
// entry is dead.
bool Runtime::resume(SequenceEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    // A stop requested from inside the sequence only marks the entry dead, because a coroutine
    // must not be destroyed while it runs. A finished one is still suspended at its final point,
    // so its frame also has to be destroyed here.
    if (e.dead || e.handle.promise().finished) {
        e.handle.destroy();
        e.handle = {};
        e.dead = true;
        return false;
    }
    recordWait(e);
    return true;
}

// Takes ownership of the coroutine and runs its first part before returning. On either early
// return the frame is still held by `seq`, whose destructor frees it.
SequenceHandle Runtime::startSequence(Component& owner, Sequence seq, std::string name) {
    if (!seq) return {};
    if (!owner.object().activeInHierarchy() || owner.object().destroyPending()) {
        log::warning("sequence " + name + " not started: object \"" + owner.object().name() + "\" is inactive",
                     "runtime");
        return {};
    }
    auto entry = std::make_unique<SequenceEntry>();
    entry->handle = seq.release();
    entry->owner = &owner;
    entry->object = owner.object().id();
    entry->name = std::move(name);
    entry->id = nextSequenceId_++;
    SequenceEntry& e = *entry;
    // The entry is listed before its first resume so that the sequence can be found and stopped
    // during that part. Entries are held by pointer, so `e` stays valid if the body starts more
    // sequences and the vector grows.
    sequences_.push_back(std::move(entry));
    resume(e);
    return SequenceHandle{e.id};
}

void Runtime::resumeSequences(bool endOfFrame) {
    inEndOfFrame_ = endOfFrame;
    // The count is fixed up front: sequences started during this pass have already run to their
    // first wait and are not visited until a later pass.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceEntry& e = *sequences_[i];
        if (e.dead) continue;
        bool due = false;
        switch (e.wait.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame: due = !endOfFrame && time_.frame_ > e.waitFrame; break;
            case WaitKind::Seconds:
                // A later frame is needed as well as the time, so even a wait of 0 seconds does
                // not continue in the frame that began it.
                due = !endOfFrame && time_.frame_ > e.waitFrame && time_.gameTime_ >= e.wakeTime;
                break;
            case WaitKind::EndOfFrame:
                // A wait begun earlier in frame 10 is due at the end of frame 10; one begun inside
                // that end-of-frame pass is not due before frame 11.
                due = endOfFrame && !(e.waitFrame == time_.frame_ && e.waitedInEndOfFrame);
                break;
        }
        if (due) resume(e);
    }
    inEndOfFrame_ = false;
    std::erase_if(sequences_, [](const std::unique_ptr<SequenceEntry>& e) { return e->dead && !e->running; });
}

// Only marks and frees; the entries stay in the list until resumeSequences erases them, so a stop
// made during that loop does not shift its indices.
void Runtime::stopSequencesWhere(const std::function<bool(const SequenceEntry&)>& match) {
    for (auto& e : sequences_) {
        if (e->dead || !match(*e)) continue;
        e->dead = true;
        // A sequence that stops itself is destroyed when its resume returns.
        if (!e->running && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

void Runtime::stopSequencesOf(const Object& object) {
    stopSequencesWhere([&](const SequenceEntry& e) { return e.object == object.id(); });
}

void Runtime::stopSequence(const Component& owner, SequenceHandle h) {
    stopSequencesWhere([&](const SequenceEntry& e) { return e.owner == &owner && e.id == h.id; });
}

void Runtime::stopSequence(const Component& owner, std::string_view name) {
    stopSequencesWhere([&](const SequenceEntry& e) { return e.owner == &owner && e.name == name; });
}

void Runtime::stopAllSequences(const Component& owner) {
    stopSequencesWhere([&](const SequenceEntry& e) { return e.owner == &owner; });
}

// ---- delayed calls -----------------------------------------------------------

void Runtime::invoke(Component& owner, std::string_view method, float delay) {
    // A negative delay counts as 0. The stored frame keeps the call from running in the frame that
    // requested it.
    invokes_.push_back({&owner, owner.object().id(), std::string(method), time_.gameTime_ + std::max(0.0f, delay),
                        time_.frame_, false});
}

// An empty method name cancels every delayed call of this owner.
void Runtime::cancelInvoke(const Component& owner, std::string_view method) {
    for (auto& inv : invokes_)
        if (inv.owner == &owner && (method.empty() || inv.method == method)) inv.dead = true;
}

bool Runtime::isInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& inv) {
        return !inv.dead && inv.owner == &owner && (method.empty() || inv.method == method);
    });
}

void Runtime::runInvokes() {
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].dead || time_.frame_ <= invokes_[i].frame || time_.gameTime_ < invokes_[i].due) continue;
        InvokeEntry inv = invokes_[i];  // the call may add entries
        // Marked before the call, so a method that schedules itself again gets a fresh entry and
        // isInvoking no longer counts this one.
        invokes_[i].dead = true;
        Object* o = resolve(inv.object);
        if (!o || o->destroyPending()) continue;
        const MethodInfo* m = inv.owner->classInfo().findMethod(inv.method);
        if (!m) {
            log::warning("delayed call: " + inv.owner->classInfo().name + " has no method " + inv.method, "runtime");
        } else if (m->isSequence()) {
            // On an inactive object a sequence method is skipped silently, while a plain method
            // below is called even then.
            if (o->activeInHierarchy()) inv.owner->startSequence(m->sequence(*inv.owner), inv.method);
        } else {
            m->call(*inv.owner, MethodArg{});
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& inv) { return inv.dead; });

    // Delayed destroys are held by id, so an object that went away earlier just fails to resolve
    // and is dropped below.
    for (ObjectId id : delayedDestroy_) {
        Object* o = resolve(id);
        if (o && !o->destroyPending() && time_.gameTime_ >= o->destroyAt_) destroy(*o);
    }
    std::erase_if(delayedDestroy_, [&](ObjectId id) {
        Object* o = resolve(id);
        return !o || o->destroyPending();
    });
}

}  // namespace ef
