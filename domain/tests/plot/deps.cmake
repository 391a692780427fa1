# The plot tests read the pages that ghostscript renders from our PostScript files.
find_package(PNG REQUIRED)
target_link_libraries(${KEL_TEST_TARGET} PRIVATE PNG::PNG)
