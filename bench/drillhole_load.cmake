find_package(SQLite3 REQUIRED)
target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexZRMPx64 SQLite::SQLite3)
target_include_directories(${KEL_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/domain/tests/drillholes
                                                       ${CMAKE_SOURCE_DIR}/domain/tests/sets)
