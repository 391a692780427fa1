# The compound-file tests build a fixture with a nested storage through libgsf.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_GSF_TESTS REQUIRED IMPORTED_TARGET libgsf-1)
target_link_libraries(${KEL_TEST_TARGET} PRIVATE PkgConfig::KEL_GSF_TESTS)
