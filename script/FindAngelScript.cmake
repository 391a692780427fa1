# Finds Debian's AngelScript 2.35 and its add-ons (arrays, strings, dictionaries).
# Neither ships a pkg-config file nor a CMake package.
#
# Defines AngelScript_FOUND and the global imported target AngelScript::AngelScript:
# include directories for <angelscript.h> and the add-on headers, the definition
# AS_USE_NAMESPACE (the library is built with its classes in namespace AngelScript),
# and the add-on library linked before the engine.
find_path(AngelScript_INCLUDE_DIR angelscript.h)
find_path(AngelScript_ADDON_INCLUDE_DIR scriptarray.h PATH_SUFFIXES angelscript
          HINTS ${AngelScript_INCLUDE_DIR})
find_library(AngelScript_LIBRARY angelscript)
find_library(AngelScript_ADDON_LIBRARY angelscript-addon)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(AngelScript
  REQUIRED_VARS AngelScript_LIBRARY AngelScript_ADDON_LIBRARY
                AngelScript_INCLUDE_DIR AngelScript_ADDON_INCLUDE_DIR)

if(AngelScript_FOUND AND NOT TARGET AngelScript::AngelScript)
  add_library(AngelScript::Engine UNKNOWN IMPORTED GLOBAL)
  set_target_properties(AngelScript::Engine PROPERTIES
    IMPORTED_LOCATION ${AngelScript_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${AngelScript_INCLUDE_DIR}
    INTERFACE_COMPILE_DEFINITIONS AS_USE_NAMESPACE)
  add_library(AngelScript::AngelScript UNKNOWN IMPORTED GLOBAL)
  set_target_properties(AngelScript::AngelScript PROPERTIES
    IMPORTED_LOCATION ${AngelScript_ADDON_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${AngelScript_ADDON_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES AngelScript::Engine)
endif()
mark_as_advanced(AngelScript_INCLUDE_DIR AngelScript_ADDON_INCLUDE_DIR
                 AngelScript_LIBRARY AngelScript_ADDON_LIBRARY)
