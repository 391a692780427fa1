find_package(Boost REQUIRED)
target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexPitOptimizerx64 Boost::headers)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/pit_solve.cpp
                            PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
