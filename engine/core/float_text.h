#pragma once
// Floats as text, the way std::to_chars and std::from_chars write and read them;
// with a fallback where the standard library has no floating-point charconv.
#include <string>
#include <string_view>

namespace ef {

// The shortest decimal that reads back to `f` (0.1f writes "0.1").
std::string floatText(float f);

// The whole of `text` as a float, as std::from_chars reads it: no leading
// blank or '+', no hexadecimal; false when it is not a number or out of range.
bool parseFloatText(std::string_view text, float& out);
bool parseFloatText(std::string_view text, double& out);

}  // namespace ef
