# Helpers shared by every deliverable.
#
# kel_add_library(<target> [LIBS <libs...>])
#   A shared library from every .cpp below the current directory except tests/.
#   The current directory is the public include root. Each subsystem folder may
#   hold a deps.cmake that links what that folder needs to ${KEL_TARGET}.
#
# kel_add_tests(<target> [LIBS <libs...>])
#   One GoogleTest binary from tests/**/*.cpp, files ending in GuiTest.cpp excepted;
#   those form <target>_gui, whose tests carry the label "gui" (they need a display).
#   The unit binary runs as a few CTest tests, each one shard of its cases in one
#   process (see kel_add_test_shards); the gui binary runs one process per case.

# Build-time settings shared by every target of ours.
#
# Precompiled headers: the standard headers most sources include (and GoogleTest in
# test binaries) are parsed once per target. Unity builds: a target's sources are
# compiled in batches of KEL_UNITY_BATCH files, so shared headers are parsed and their
# inline code generated once per batch. A source that includes a heavy outside library
# (CGAL, dlib, Boost, wx, GTK, ...) is compiled alone: it gains nothing from a batch and
# its library's macros stay out of its neighbours.
option(KEL_UNITY_BUILD "Compile each target's sources in batches" ON)
set(KEL_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
option(KEL_PRECOMPILED_HEADERS "Precompile the common standard and test headers" ON)
set(KEL_PCH_STD <algorithm> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <sstream> <string> <vector>)
set(KEL_UNITY_ALONE_REGEX
    "^#[ \t]*include[ \t]*[<\"](CGAL|dlib|armadillo|boost|flann|gsf|glib|gdk|gtk|wx|webkit|X11|gdal|cpl_|ogr|clipper|sqlext|sql\\.h|angelscript|libxml|openssl|cairo|pango)")

# One precompiled header for all libraries and one for all test binaries, each built by a
# target of its own that defines no macros: GCC refuses a precompiled header in a source
# that lacks a macro the header was built with.
if(KEL_PRECOMPILED_HEADERS)
  set(KEL_PCH_SOURCE ${CMAKE_BINARY_DIR}/kel_pch_owner.cpp)
  file(CONFIGURE OUTPUT ${KEL_PCH_SOURCE} CONTENT "// Builds a shared precompiled header.\n")
  add_library(kel_pch_LIBRARIES OBJECT ${KEL_PCH_SOURCE})
  target_link_libraries(kel_pch_LIBRARIES PRIVATE Threads::Threads)
  target_precompile_headers(kel_pch_LIBRARIES PRIVATE ${KEL_PCH_STD})
  # Test binaries are executables (-fPIE), so their header's owner is one too.
  set(KEL_PCH_PROGRAM ${CMAKE_BINARY_DIR}/kel_pch_owner_main.cpp)
  file(CONFIGURE OUTPUT ${KEL_PCH_PROGRAM} CONTENT "int main() { return 0; }\n")
  add_executable(kel_pch_TESTS ${KEL_PCH_PROGRAM})
  set_target_properties(kel_pch_TESTS PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  target_link_libraries(kel_pch_TESTS PRIVATE Threads::Threads GTest::gtest GTest::gmock)
  target_compile_options(kel_pch_TESTS PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  target_precompile_headers(kel_pch_TESTS PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${KEL_PCH_STD})
endif()

function(kel_speed_up target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  set(kind LIBRARIES)
  if(ARG_TESTS)
    set(kind TESTS)
    # Test code is compiled with less optimisation than the libraries it tests: it runs
    # once, and most of its compile time goes to the optimiser.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  endif()
  if(KEL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM kel_pch_${kind})
  endif()
  if(KEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KEL_UNITY_BATCH})
    # A batch includes its sources like headers, so GCC would take the anonymous-namespace
    # types of a source's own classes for a header's.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    get_target_property(srcs ${target} SOURCES)
    foreach(src ${srcs})
      if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${src})
        set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      endif()
      file(STRINGS ${src} heavy REGEX "${KEL_UNITY_ALONE_REGEX}" LIMIT_COUNT 1)
      if(heavy)
        set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

function(kel_add_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/tests/")
  if(NOT srcs)
    message(STATUS "${target}: no sources yet")
    return()
  endif()
  add_library(${target} SHARED ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Threads::Threads ${ARG_LIBS})
  kel_speed_up(${target})
  set(KEL_TARGET ${target})
  file(GLOB deps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/deps.cmake ${CMAKE_CURRENT_SOURCE_DIR}/deps.cmake)
  foreach(d ${deps})
    include(${d})
  endforeach()
endfunction()

# kel_add_test_shards(<target> <sources>)
#   Registers a GoogleTest binary as N CTest tests "<target>:i/N", shard i running every
#   N-th case (GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX), so a process is started per shard,
#   not per case, while the shards still run in parallel. N grows with the number of test
#   definitions in the sources. A failing case names itself in the shard's output
#   (--gtest_brief prints failures only).
set(KEL_TESTS_PER_SHARD 40 CACHE STRING "Test definitions per CTest shard of a test binary")
function(kel_add_test_shards target srcs)
  set(count 0)
  foreach(src ${srcs})
    file(STRINGS ${src} defs REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH defs n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + ${KEL_TESTS_PER_SHARD} - 1) / ${KEL_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  elseif(shards GREATER 24)
    set(shards 24)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR number "${i} + 1")
    set(name "${target}:${number}/${shards}")
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1 --gtest_color=no)
    set_tests_properties(${name} PROPERTIES
      LABELS unit
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

function(kel_add_tests target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  foreach(lib ${ARG_LIBS})
    if(NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  set(root ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/fixtures/")
  set(gui_srcs ${srcs})
  list(FILTER gui_srcs INCLUDE REGEX "GuiTest\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "GuiTest\\.cpp$")
  set(defs KEL_PROJECT_TESTDATA_DIR="${KEL_PROJECT_TESTDATA_DIR}"
           KEL_TEST_DATA_DIR="${root}/data"
           KEL_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  if(srcs)
    add_executable(${target} ${srcs})
    target_include_directories(${target} PRIVATE ${root})
    target_compile_definitions(${target} PRIVATE ${defs})
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
    kel_speed_up(${target} TESTS)
    kel_add_test_shards(${target} "${srcs}")
    set(KEL_TEST_TARGET ${target})
    file(GLOB deps CONFIGURE_DEPENDS ${root}/deps.cmake ${root}/*/deps.cmake)
    foreach(d ${deps})
      include(${d})
    endforeach()
  endif()
  if(gui_srcs)
    add_executable(${target}_gui ${gui_srcs})
    target_include_directories(${target}_gui PRIVATE ${root})
    target_compile_definitions(${target}_gui PRIVATE ${defs})
    target_link_libraries(${target}_gui PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
    kel_speed_up(${target}_gui TESTS)
    gtest_discover_tests(${target}_gui DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS gui)
  endif()
endfunction()
