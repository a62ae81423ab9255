/*
 * Plays an input script into a running game. The constructor groups the events into sections and
 * compiles their conditions; a section's time starts when its scene loads or when the wait before
 * it is met. beforeFrame() has to run once ahead of each runtime frame: it moves the clock on,
 * ends finished clicks and applies the due events in file order, stopping at the first that must
 * wait. A failed condition is logged and remembered, and the runtime is asked to quit.
 */
#include "app/emberfrost/script_player.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace ef::app {
namespace {
// Sums of frame times drift by far less; a frame time is far more.
constexpr double kDueTolerance = 1e-6;
}  // namespace

ScriptPlayer::ScriptPlayer(Runtime& runtime, InputScript script, ScriptUi& ui, ScriptConditions& conditions)
    : runtime_(runtime), script_(std::move(script)), ui_(ui), conditions_(conditions),
      done_(script_.events.size(), false) {
    using K = ScriptEvent::Kind;
    bool untilBefore = false;
    // A new section begins at a change of scene or after an until. Events in A, an until, more in
    // A, then some in B give three sections: A, A marked as following an until, and B, which waits
    // for its scene to load.
    for (const auto& e : script_.events) {
        if (sections_.empty() || sections_.back().scene != e.scene || untilBefore)
            sections_.push_back({e.scene, -1, untilBefore && sections_.back().scene == e.scene});
        sectionOf_.push_back(static_cast<int>(sections_.size()) - 1);
        untilBefore = e.kind == K::Until;
        try {
            // Each event gets an entry, null for kinds without a condition, so that one index
            // serves the events, their tests, their sections and their done marks.
            tests_.push_back(e.kind == K::Until || e.kind == K::Expect ? conditions_.compile(e.text) : nullptr);
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error("input script line " + std::to_string(e.line) + ": " + error.what());
        }
    }
    // Events that name no scene at the head of the script run from clock zero, so scene loads are
    // matched from the second section on.
    if (!sections_.empty() && sections_.front().scene.empty()) {
        sections_.front().startSeconds = 0;
        nextBind_ = 1;
    }
    // A section starts with the first frame of its scene: the frame after the load.
    listener_ = runtime_.scenes().addSceneLoadedListener([this](const SceneEntry& entry) {
        while (nextBind_ < sections_.size() && sections_[nextBind_].afterUntil) ++nextBind_;
        // Just the next waiting section is compared, so loads of other scenes in between are
        // passed over.
        if (nextBind_ < sections_.size() && sections_[nextBind_].scene == entry.name) {
            sections_[nextBind_].startSeconds = clock_;
            ++nextBind_;
        }
    });
}

// The listener captures this player, so it must be removed while the runtime still exists.
ScriptPlayer::~ScriptPlayer() { runtime_.scenes().removeSceneLoadedListener(listener_); }

bool ScriptPlayer::finished() const {
    for (bool d : done_)
        if (!d) return false;
    // A click is not over until its release has been sent.
    return pendingReleases_.empty();
}

void ScriptPlayer::beforeFrame(double frameSeconds) {
    // The time before this step is kept for sections that start when an until is met.
    frameStart_ = clock_;
    clock_ += frameSeconds;
    const long coming = static_cast<long>(runtime_.time().frameCount()) + 1;
    for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
        if (it->first > coming) {
            ++it;
            continue;
        }
        auto held = heldControls_.find(it->second);
        // A release event may have let go of the control already; then only the pending entry is
        // dropped.
        if (held != heldControls_.end()) {
            if (Object* o = runtime_.find(it->second)) ui_.release(*o, held->second);
            heldControls_.erase(held);
        }
        it = pendingReleases_.erase(it);
    }
    for (std::size_t i = 0; i < script_.events.size(); ++i) {
        if (done_[i]) continue;
        const Section& s = sections_[static_cast<std::size_t>(sectionOf_[i])];
        if (s.startSeconds < 0) break;  // events stay in file order
        // Script frames are turned into seconds so that timing holds at other frame rates: frame
        // 90 is due after 1.5 s, which is 45 game frames at 30 a second.
        const double due = static_cast<double>(script_.events[i].frame) / kScriptFramesPerSecond;
        if (clock_ - s.startSeconds < due - kDueTolerance) break;
        // An until that is not yet met returns false and holds back everything after it. It is
        // tried again before the next frame.
        if (!apply(script_.events[i], i)) break;
        done_[i] = true;
        lastEventSeconds_ = clock_;
    }
    ui_.frameStarted();
}

// Asks for a quit instead of throwing, so the run still ends through GameApp::finish(), which
// turns the failure into exit code 1.
void ScriptPlayer::fail(const ScriptEvent& e, const std::string& why) {
    log::error("input script line " + std::to_string(e.line) + ": " + why + "; " + conditions_.state(), "script");
    failed_ = true;
    runtime_.requestQuit();
}

// A missing object gives a warning and null. The event still counts as done, so the replay goes
// on.
Object* ScriptPlayer::findControl(const std::string& name, const ScriptEvent& e) {
    Object* o = runtime_.find(name);
    if (!o)
        log::warning("input script line " + std::to_string(e.line) + ": no active object named " + name, "script");
    return o;
}

void ScriptPlayer::hostCall(const ScriptEvent& e) {
    Object* framework = runtime_.find("Game Framework");
    if (!framework) {
        log::warning("input script line " + std::to_string(e.line) + ": no object \"Game Framework\"", "script");
        return;
    }
    // The first component with a plain method of that name taking a string receives the call, and
    // the rest are not tried.
    for (const auto& c : framework->components()) {
        const MethodInfo* m = c->classInfo().findMethod(e.name);
        if (m && !m->isSequence() && m->arg == ArgKind::String) {
            m->call(*c, MethodArg{e.text});
            return;
        }
    }
    log::warning("input script line " + std::to_string(e.line) + ": \"Game Framework\" has no entry point " + e.name,
                 "script");
}

bool ScriptPlayer::apply(const ScriptEvent& e, std::size_t index) {
    Input& in = runtime_.input();
    using K = ScriptEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp:
            if (e.kind == K::KeyDown) in.pressKey(e.key);
            else in.releaseKey(e.key);
            ui_.keyChanged(e.key, e.kind == K::KeyDown);
            break;
        case K::Press:
        case K::Click:
            if (Object* o = findControl(e.name, e)) {
                // A control that is already held ignores a second press, so its pointer id is not
                // overwritten before the release.
                if (heldControls_.count(e.name)) break;
                int id = nextPointerId_++;
                heldControls_[e.name] = id;
                ui_.press(*o, id);
                // With the frame count at 10 the release is stored for 12. The next call sees a
                // count of 11, prepares frame 12 and lets go, so the control is held for one
                // frame.
                if (e.kind == K::Click)
                    pendingReleases_.push_back({static_cast<long>(runtime_.time().frameCount()) + 2, e.name});
            }
            break;
        case K::Release: {
            auto held = heldControls_.find(e.name);
            if (held == heldControls_.end()) break;
            if (Object* o = findControl(e.name, e)) ui_.release(*o, held->second);
            heldControls_.erase(held);
            break;
        }
        case K::Pointer: in.pointer(e.pointerId, e.phase, e.position); break;
        case K::Axis: in.setAxis(e.name, e.value); break;
        case K::ButtonDown: in.pressButton(e.button); break;
        case K::ButtonUp: in.releaseButton(e.button); break;
        case K::Text:
            if (Object* o = findControl(e.name, e); o && !ui_.typeText(*o, e.text))
                log::warning("input script line " + std::to_string(e.line) + ": " + e.name + " took no text (no input field, or not UTF-8)",
                             "script");
            break;
        case K::Host: hostCall(e); break;
        case K::Quit: runtime_.requestQuit(); break;
        case K::Until:
            // A negative value means no wait is running. The limit counts from the first try of
            // this event, not from the start of its section.
            if (waitStart_ < 0) waitStart_ = clock_;
            if (!tests_[index]()) {
                if (clock_ - waitStart_ > kUntilLimitSeconds + kDueTolerance)
                    fail(e, "waited " + std::to_string(static_cast<int>(kUntilLimitSeconds)) + " s for \"" + e.text + "\"");
                return false;
            }
            waitStart_ = -1;
            // The section starts at the time before this step, so at 60 frames a second its events
            // for frames 0 and 1 are already due in this same pass.
            if (const auto next = static_cast<std::size_t>(sectionOf_[index]) + 1;
                next < sections_.size() && sections_[next].afterUntil)
                sections_[next].startSeconds = frameStart_;
            break;
        case K::Expect:
            // The event counts as done even on failure, so later events that are due still run
            // before the quit takes effect.
            if (!tests_[index]()) fail(e, "expected \"" + e.text + "\"");
            break;
        case K::Probe: log::info(conditions_.state(), "script"); break;
    }
    return true;
}

}  // namespace ef::app
