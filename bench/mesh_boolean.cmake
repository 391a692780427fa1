target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexLibraryx64)
# The outside reference for the booleans, in the bench only.
find_package(CGAL REQUIRED)
target_link_libraries(${KEL_BENCH_TARGET} PRIVATE CGAL::CGAL)
