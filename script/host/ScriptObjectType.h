#pragma once
#include <angelscript.h>

namespace kel::script {

// Registers the script type "Object": ScriptObject as a reference type with its
// factories, reference counting, assignment and methods.
void registerObjectType(AngelScript::asIScriptEngine* engine);

} // namespace kel::script
