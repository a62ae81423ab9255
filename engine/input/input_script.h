#pragma once
// Input scripts: recorded or hand-written input, one event a line.
//
//   seed N                     seed of the random source for the run (default: a fixed one)
//   scene NAME                 frames on the following lines count from the first frame of scene NAME
//   F key down|up KEY          KEY: LeftArrow RightArrow UpArrow DownArrow Escape Space Return Tab, letters
//   F press|release NAME       hold / let go the active UI object NAME with a pointer of its own
//   F click NAME               press at F, release on the frame after
//   F pointer down|move|up ID X Y   design pixels, origin top left
//   F axis Horizontal V
//   F button down|up Jump|Fire1|Fire2
//   F text NAME TEXT...        type into the input field NAME and end the edit
//   F host ENTRYPOINT ARG      the host shell calls ENTRYPOINT(ARG) on the object "Game Framework"
//   F quit
//   until CONDITION            the following lines count from the first frame on which CONDITION holds
//   F expect CONDITION         CONDITION must hold at F, or the script fails
//   F probe                    log the game's state
//
// Conditions are the game's (a level's, for example "fire x > 12.5", "diamonds = 0");
// the script keeps their text.
// `#` starts a comment. A frame F counts sixtieths of a second of unscaled run time
// from the start of the run (or of the scene, or of the condition): the line acts
// on the first frame that ends at or after F/60 s, so at 60 frames a second F is
// the frame number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace ef {

// The unit of a script's frame numbers: a frame of the 60-per-second loop.
inline constexpr int kScriptFramesPerSecond = Time::kReferenceFrameRate;

struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, Press, Release, Click, Pointer, Axis, ButtonDown, ButtonUp, Text, Host, Quit, Until, Expect, Probe };
    std::string scene;   // empty: frames count from the start of the run
    long frame = 0;
    Kind kind = Kind::Quit;
    Key key = Key::Space;
    Button button = Button::Jump;
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vec2 position;
    float value = 0;
    std::string name;    // UI object, axis or host entry point
    std::string text;    // typed text, host argument or condition
    int line = 0;        // for messages
};

struct InputScript {
    std::vector<ScriptEvent> events;  // in file order
    std::optional<std::uint64_t> seed;
};

// Throws std::runtime_error("FILE:LINE: ...") on a malformed line.
InputScript parseInputScript(std::string_view text, const std::string& fileName);
InputScript loadInputScript(const std::string& path);
std::string formatScriptEvent(const ScriptEvent& e);  // one line, without the scene prefix

}  // namespace ef
