# The domain tests use the flat-file tests' temporary project database.
target_include_directories(${KEL_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/FlatFiles/tests
                                                      ${CMAKE_SOURCE_DIR}/FlatFiles/tests/sql)
