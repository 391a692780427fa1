# Stand-ins for the outside programs, built beside the tests; the tests install them into
# a temporary Moravel_External.
set(standin_dir ${CMAKE_BINARY_DIR}/standins)
foreach(standin geometry_standin gslib_standin sgems_standin gnuplot_standin)
  add_executable(${standin} ${CMAKE_CURRENT_LIST_DIR}/fixtures/${standin}.cpp)
  set_target_properties(${standin} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${standin_dir})
  add_dependencies(${KEL_TEST_TARGET} ${standin})
endforeach()
target_compile_definitions(${KEL_TEST_TARGET} PRIVATE KEL_STANDIN_DIR="${standin_dir}")
# Compiled on its own: the unity batches of the older test sources keep their members
# (some of them still share file-local names with sources of other batches).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AutocadUtilTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/CadDxfObjectTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/DxfManagerTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/GraphicTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/MeshLabConnectorTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/KelReferencingTest.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The GDAL tests make their rasters with GDAL itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_TEST_GDAL REQUIRED IMPORTED_TARGET gdal)
target_link_libraries(${KEL_TEST_TARGET} PRIVATE PkgConfig::KEL_TEST_GDAL)
# The plot digitiser's tests make and read their pictures with OpenCV.
target_link_libraries(${KEL_TEST_TARGET} PRIVATE kel_opencv)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PlotDigitizerTest.cpp TARGET_DIRECTORY ${KEL_TEST_TARGET}
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
