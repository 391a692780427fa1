target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexLibraryx64)
# The outside reference for the booleans, in the bench only.
find_package(CGAL REQUIRED)
target_link_libraries(${KEL_BENCH_TARGET} PRIVATE CGAL::CGAL)
# CGAL's kernel converters trip GCC's maybe-uninitialized analysis in the sanitizer build.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/mesh_boolean.cpp
                            PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
