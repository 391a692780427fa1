find_package(wxWidgets REQUIRED COMPONENTS webview ribbon stc aui html core base)
target_include_directories(${KEL_TARGET} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(${KEL_TARGET} PRIVATE ${wxWidgets_DEFINITIONS})
target_compile_options(${KEL_TARGET} PRIVATE ${wxWidgets_CXX_FLAGS})
target_link_libraries(${KEL_TARGET} PRIVATE ${wxWidgets_LIBRARIES})
# Scripts whose result nobody waits for go to WebKit directly.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.0)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_WEBKIT)
# The page-side bridge script (UI/kel-bridge.js) is built in, so that every page
# shown gets it.
set(kel_bridge ${CMAKE_SOURCE_DIR}/UI/kel-bridge.js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kel_bridge})
file(READ ${kel_bridge} KEL_BRIDGE_SCRIPT)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/kelui_wx/BridgeScript.inc
     CONTENT "R\"kelbridge(@KEL_BRIDGE_SCRIPT@)kelbridge\"\n" @ONLY)
target_include_directories(${KEL_TARGET} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
