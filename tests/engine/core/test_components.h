/*
 * Supplies the recording component and the fixture shared by the runtime tests. The fixture points
 * Recorder's static journal at its own list, so hooks called by the runtime end up where the test
 * can read them.
 */
#pragma once
// Small components that record what the runtime does to them.
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace ef::test {

struct Recorder : Component {
    static constexpr const char* kClassName = "Recorder";
    static inline std::vector<std::string>* journal = nullptr;
    static inline std::string nextLabel = "r";  // label of the next recorder made
    // Copied while the component is built, so nextLabel must be set before addComponent(), whose
    // hooks may already write it.
    std::string label = nextLabel;
    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onPhysicsStep() override { note("step"); }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }
};

// Gives each test a fresh runtime and an empty journal.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() { Recorder::journal = &journal; }
    Recorder* addRecorder(Object& o, const std::string& label) {
        Recorder::nextLabel = label;
        auto* r = o.addComponent<Recorder>();
        // Back to the default, so recorders made by scene loading are labelled "r".
        Recorder::nextLabel = "r";
        return r;
    }
    // Runs before the members are destroyed, so hooks called while the runtime shuts down write
    // nothing.
    ~RuntimeTest() override { Recorder::journal = nullptr; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(1.0 / 60.0);
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : journal) n += e == entry;
        return n;
    }
    // Declared before the runtime, so it is built first and destroyed last.
    std::vector<std::string> journal;
    Runtime runtime;
};

}  // namespace ef::test
