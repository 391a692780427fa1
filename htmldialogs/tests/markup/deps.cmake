# The generator's markup is read back with libxml2's HTML parser.
find_package(LibXml2 REQUIRED)
target_link_libraries(${KEL_TEST_TARGET} PRIVATE LibXml2::LibXml2)
