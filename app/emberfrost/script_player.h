#pragma once
// Plays an input script into the runtime: before each frame it feeds the events
// of the coming frame (keys, pointers, UI presses, typed text, host messages).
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
};

class ScriptPlayer {
public:
    ScriptPlayer(Runtime& runtime, InputScript script, ScriptUi& ui);
    ~ScriptPlayer();

    // Call before runtime.frame(): feeds the events of the coming frame.
    void beforeFrame();
    // True once every event has been fed.
    bool finished() const;
    // The frame of the run on which the last event was fed.
    unsigned long long lastEventFrame() const { return lastEventFrame_; }

private:
    struct Section {
        std::string scene;       // empty: counts from the start of the run
        long startFrame = -1;    // run frame that is frame 1 of this section
    };
    void apply(const ScriptEvent& e);
    Object* findControl(const std::string& name, const ScriptEvent& e);
    void hostCall(const ScriptEvent& e);

    Runtime& runtime_;
    InputScript script_;
    ScriptUi& ui_;
    std::vector<Section> sections_;
    std::vector<int> sectionOf_;     // per event
    std::vector<bool> done_;
    std::size_t nextBind_ = 0;       // first section still waiting for its scene
    std::map<std::string, int> heldControls_;  // name -> pointer id
    std::vector<std::pair<long, std::string>> pendingReleases_;  // clicks: run frame, name
    int nextPointerId_ = 1000;  // above device pointers and keyboard shortcuts
    int listener_ = 0;
    unsigned long long lastEventFrame_ = 0;
};

}  // namespace ef::app
