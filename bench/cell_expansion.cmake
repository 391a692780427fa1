target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexZRMPx64)
# The copper_creek loader shared with the cell model tests.
target_include_directories(${KEL_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/domain/tests/cellmodels)
