#pragma once
#include <angelscript.h>

#include <optional>
#include <string>

// The global functions that every configured engine offers scripts.
namespace kel::script {

// Files, output, input, console, prompts and message boxes, progress.
void registerInteractiveFunctions(AngelScript::asIScriptEngine* engine);
// Run time and clock, outside programs and viewers, abs/min/max, mathematical
// functions, text functions.
void registerRemainingFunctions(AngelScript::asIScriptEngine* engine);

// The number formatted by a printf-style format taking one floating-point value: text
// with at most one conversion %[flags][width][.precision][l]f|F|e|E|g|G|a|A (width and
// precision of at most two digits) and "%%" for a percent sign. None for any other
// format: the text is never handed to printf as it stands.
std::optional<std::string> formatNumber(const std::string& format, double value);

} // namespace kel::script
