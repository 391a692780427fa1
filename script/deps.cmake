# The script engine is part of this library's interface: callers create engines and
# contexts and pass them to the exported functions.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
find_package(AngelScript REQUIRED)
target_link_libraries(${KEL_TARGET} PUBLIC AngelScript::AngelScript)
