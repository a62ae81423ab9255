#pragma once
// The publisher's host shell as the framework sees it: instance methods of the
// host called by name with a list of arguments, and the quit-permission query.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ef::host {

// One argument of a host call: a text or a 32-bit integer.
using HostArg = std::variant<std::string, std::int32_t>;
using HostArgs = std::vector<HostArg>;

// "空" for an empty list; otherwise every argument followed by ";".
std::string argumentText(const HostArgs& args);
// The text of one argument (integers in decimal).
std::string argumentText(const HostArg& arg);

class GamePlatform {
public:
    virtual ~GamePlatform() = default;

    // Calls the host method `method` with `args`; false when the host failed.
    virtual bool Call(std::string_view method, const HostArgs& args) = 0;
    // The host's answer whether the game may end itself (0: it may); empty when
    // the host could not answer.
    virtual std::optional<int> QueryQuitPermission() = 0;

    // Quit with the current language: asks the permission query; when the host
    // keeps the right to end the application, calls its "Quit". True when the
    // caller must end the application itself (allowed, or the host could not
    // answer or end it).
    bool Quit(std::int32_t language);
};

}  // namespace ef::host
