# The ODBC tests read back what they wrote with SQLite itself.
find_package(SQLite3 REQUIRED)
target_link_libraries(${KEL_TEST_TARGET} PRIVATE SQLite::SQLite3)
