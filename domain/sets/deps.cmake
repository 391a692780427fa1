# Set storage prepares its repeated statements on the project connection.
find_package(SQLite3 REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE SQLite::SQLite3)
