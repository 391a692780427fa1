target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexZRMPx64)
