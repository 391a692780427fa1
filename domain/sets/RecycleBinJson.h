#pragma once
// The JSON helpers of the recycle bin's sources; only its .cpp files include this.
#include <nlohmann/json.hpp>

#include <exception>
#include <string>

namespace kel::sets::recycle {

// Parses a stored row; a text that is not JSON throws.
nlohmann::json parseData(const std::string& text);
// Compact JSON text, UTF-8 kept as it is.
std::string jsonText(const nlohmann::json& value);
// The failure's text, or "Unknown exception" when it has none.
std::string failureText(const std::exception* failure);

} // namespace kel::sets::recycle
