/*
 * Converts floats to short text that reads back to the same value, and parses text only if all of
 * it is a number. <charconv> does the work where it handles floats, the C functions elsewhere.
 */
#include "engine/core/float_text.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cmath>
#include <cstdio>
#endif

namespace ef {

#if defined(__cpp_lib_to_chars)

std::string floatText(float f) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

#else

std::string floatText(float f) {
    char buf[32];
    // Nine significant digits are enough for any float, while 0.1f already stops at one. NaN
    // equals nothing, so it needs its own test.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f || std::isnan(f)) break;
    }
    return buf;
}

template <class T>
bool parseWhole(std::string_view text, T& out) {
    // strtof and strtod would accept leading blanks, a plus sign and hex, which the from_chars
    // variant refuses.
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\r\f\vxX") != std::string_view::npos)
        return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    T v = sizeof(T) == sizeof(float) ? std::strtof(copy.c_str(), &end) : std::strtod(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
}

#endif

bool parseFloatText(std::string_view text, float& out) { return parseWhole(text, out); }
bool parseFloatText(std::string_view text, double& out) { return parseWhole(text, out); }

}  // namespace ef
