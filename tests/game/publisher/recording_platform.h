/*
 * Lets a test script the host's answers: a call fails if its method name is in `failing`. Calls
 * are recorded before they are answered, so refused ones appear too.
 */
#pragma once
// A host shell that records every call as "Method [argument text]".
#include <set>
#include <string>
#include <vector>

#include "host/game_platform.h"

namespace ef::game::test {

class RecordingPlatform : public host::GamePlatform {
public:
    bool Call(std::string_view method, const host::HostArgs& args) override {
        calls.push_back(std::string(method) + " [" + host::argumentText(args) + "]");
        return !failing.count(std::string(method));
    }
    std::optional<int> QueryQuitPermission() override {
        calls.push_back("QueryQuitPermission");
        return quitPermission;
    }

    std::vector<std::string> calls;
    std::set<std::string> failing;
    // Zero is an answer; nullopt means there is none.
    std::optional<int> quitPermission = 0;
};

}  // namespace ef::game::test
