# Boost.Graph's maximum flow serves as an independent reference in the solver tests.
find_package(Boost REQUIRED)
target_link_libraries(${KEL_TEST_TARGET} PRIVATE Boost::headers)
# Boost's own iterators trip this warning when inlined; our code is built with it on.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/SolverAgreementTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/PseudoflowTest.cpp
                            PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
