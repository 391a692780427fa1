# The Excel workbook writer stands on libxlsxwriter.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_TABRIN_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_TABRIN_XLSXWRITER)
