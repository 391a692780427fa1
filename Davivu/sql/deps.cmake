# The SQL layer stands on SQLite 3; the text matcher on Boost.Regex (kept out of headers).
find_package(SQLite3 REQUIRED)
find_package(Boost REQUIRED COMPONENTS regex)
target_link_libraries(${KEL_TARGET} PUBLIC SQLite::SQLite3 PRIVATE Boost::regex)
