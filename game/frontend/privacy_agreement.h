#pragma once
// The text of the game's privacy agreement, shown by the agreement form.
#include <string_view>

namespace ef::game {

std::string_view privacyAgreementText();

}  // namespace ef::game
