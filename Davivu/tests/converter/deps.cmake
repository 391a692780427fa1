# The converter's command mode is private: a small console program built beside the tests
# drives it.
add_executable(ivcon_console ${CMAKE_CURRENT_LIST_DIR}/fixtures/ivcon_console.cpp)
target_link_libraries(ivcon_console PRIVATE QuarvexLibraryx64)
set_target_properties(ivcon_console PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standins)
add_dependencies(${KEL_TEST_TARGET} ivcon_console)
target_compile_definitions(${KEL_TEST_TARGET} PRIVATE KEL_IVCON_CONSOLE="${CMAKE_BINARY_DIR}/standins/ivcon_console")
