# CGAL's slicer is the outside reference, compiled in its own translation unit.
find_package(CGAL REQUIRED)
target_sources(${KEL_BENCH_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mesh_slicer_cgal/CgalSlicer.cpp)
target_include_directories(${KEL_BENCH_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mesh_slicer_cgal)
target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexLibraryx64 CGAL::CGAL)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/mesh_slicer_cgal/CgalSlicer.cpp
                            PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
target_include_directories(${KEL_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/Davivu/tests/mesh)
