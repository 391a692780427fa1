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
  set(KEL_TARGET ${target})
  file(GLOB deps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/deps.cmake ${CMAKE_CURRENT_SOURCE_DIR}/deps.cmake)
  foreach(d ${deps})
    include(${d})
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
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS unit)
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
    gtest_discover_tests(${target}_gui DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS gui)
  endif()
endfunction()
