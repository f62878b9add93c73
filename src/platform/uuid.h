#pragma once
#include <string>
#include <string_view>

namespace plakio {

// A fresh random UUID in canonical upper-case form (8-4-4-4-12).
std::string makeUuidString();
bool looksLikeUuidString(std::string_view text);

} // namespace plakio
