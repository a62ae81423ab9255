#pragma once
// Plays an input script into the runtime: before each frame it feeds the events
// of the coming frame (keys, pointers, UI presses, typed text, host messages).
// An "until" line holds the lines after it until its condition holds (for at
// most kUntilLimitSeconds); a failed wait or "expect" line fails the script.
// A line at frame F is due once F sixtieths of a second of unscaled run time
// have passed by the end of a frame, so a script drives the same game at any
// frame rate (and while time is stopped).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_script.h"

namespace ef::app {

// What the player needs of the user interface (implemented on the UI system).
class ScriptUi {
public:
    virtual ~ScriptUi() = default;
    virtual void press(Object& control, int pointerId) = 0;
    virtual void release(Object& control, int pointerId) = 0;
    // Sets the text of an input field and ends the edit; false if NAME is none.
    virtual bool typeText(Object& field, const std::string& text) = 0;
    // A key line went down or up: the on-screen controls it is a shortcut for follow it.
    virtual void keyChanged(Key key, bool down) = 0;
    // The events of the coming frame are in.
    virtual void frameStarted() {}
};

// What the player needs of the game's state for "until", "expect" and "probe" lines.
class ScriptConditions {
public:
    virtual ~ScriptConditions() = default;
    // A test of the state; throws std::invalid_argument on a condition it cannot read.
    virtual std::function<bool()> compile(const std::string& condition) = 0;
    // The state, one line.
    virtual std::string state() = 0;
};

class ScriptPlayer {
public:
    static constexpr double kUntilLimitSeconds = 60;

    // Throws std::runtime_error on a condition `conditions` cannot read.
    ScriptPlayer(Runtime& runtime, InputScript script, ScriptUi& ui, ScriptConditions& conditions);
    ~ScriptPlayer();

    // Call before runtime.frame(frameSeconds): feeds the events due by the end
    // of the coming frame.
    void beforeFrame(double frameSeconds);
    // True once every event has been fed.
    bool finished() const;
    // A wait ran out or an expectation did not hold; the player asked the runtime to quit.
    bool failed() const { return failed_; }
    // Unscaled run time since the last event was fed.
    double secondsSinceLastEvent() const { return clock_ - lastEventSeconds_; }

private:
    struct Section {
        std::string scene;          // empty: counts from the start of the run
        double startSeconds = -1;   // run time at which this section starts; < 0: not yet
        bool afterUntil = false;    // starts when the "until" line before it holds
    };
    // False while an "until" line waits.
    bool apply(const ScriptEvent& e, std::size_t index);
    void fail(const ScriptEvent& e, const std::string& why);
    Object* findControl(const std::string& name, const ScriptEvent& e);
    void hostCall(const ScriptEvent& e);

    Runtime& runtime_;
    InputScript script_;
    ScriptUi& ui_;
    ScriptConditions& conditions_;
    std::vector<std::function<bool()>> tests_;  // per event: the condition of until and expect lines
    std::vector<Section> sections_;
    std::vector<int> sectionOf_;     // per event
    std::vector<bool> done_;
    std::size_t nextBind_ = 0;       // first section still waiting for its scene
    std::map<std::string, int> heldControls_;  // name -> pointer id
    std::vector<std::pair<long, std::string>> pendingReleases_;  // clicks: run frame, name
    int nextPointerId_ = 1000;  // above device pointers and keyboard shortcuts
    int listener_ = 0;
    double clock_ = 0;          // unscaled run time at the end of the coming frame
    double frameStart_ = 0;     // unscaled run time at its start
    double lastEventSeconds_ = 0;
    double waitStart_ = -1;     // run time at which the pending "until" line began to wait
    bool failed_ = false;
};

}  // namespace ef::app
