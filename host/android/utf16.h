#pragma once
// UTF-8 ⇄ UTF-16 for Java strings (JNI's own "UTF" calls use a modified UTF-8
// that differs for NUL and for characters outside the basic plane).
#include <string>
#include <string_view>

namespace ef::host {

// Malformed input becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace ef::host
