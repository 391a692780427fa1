# The script engine is part of this library's interface: callers create engines and
# contexts and pass them to the exported functions.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
find_package(AngelScript REQUIRED)
target_link_libraries(${KEL_TARGET} PUBLIC AngelScript::AngelScript)
# The engine keeps value-type objects (its std::string among them) on its script stack
# with 4-byte alignment and hands their addresses to the registered functions. x86-64
# reads them fine; the sanitizer's alignment check would stop every such call.
if(KEL_SANITIZE)
  target_compile_options(${KEL_TARGET} PRIVATE -fno-sanitize=alignment)
endif()
