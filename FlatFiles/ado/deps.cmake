# The stand-in of the ADO providers: Access databases through libmdb of mdbtools,
# .xlsx workbooks unpacked with minizip and parsed with libxml2, .xls workbooks through
# the kernel's reader.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_TABRIN_MDB REQUIRED IMPORTED_TARGET libmdb)
pkg_check_modules(KEL_TABRIN_MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_package(LibXml2 REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_TABRIN_MDB PkgConfig::KEL_TABRIN_MINIZIP
                      LibXml2::LibXml2)
