#pragma once
#include <string>
#include <string_view>

// Pieces of the script statements that a parameter sheet records.
namespace kel::script {

// The text as a script string literal between double quotes: backslash, double quote,
// line feed, carriage return and tab as their escapes, other control characters as
// \u00XX; every other byte as it is.
std::string scriptLiteral(std::string_view text);

// A text value as the statements show it: every backslash made a forward slash.
std::string macroText(std::string_view text);

// "true" or "false".
const char* macroBool(bool value);

// Fixed notation with six decimals.
std::string macroReal(double value);

} // namespace kel::script
