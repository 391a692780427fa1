# The Excel workbook writer stands on libxlsxwriter; the .xlsx reader unpacks with
# minizip and parses with libxml2.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_TABRIN_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(KEL_TABRIN_MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_package(LibXml2 REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_TABRIN_XLSXWRITER PkgConfig::KEL_TABRIN_MINIZIP
                      LibXml2::LibXml2)
