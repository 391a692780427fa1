# The SQLite connection binds values to the kernel's prepared statements.
find_package(SQLite3 REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE SQLite::SQLite3)
# The connection sheet lists the drivers of the ODBC driver manager.
find_package(ODBC REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE ODBC::ODBC)
