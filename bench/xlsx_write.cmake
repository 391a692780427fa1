# The kernel's .xlsx writer and, beside it, Debian's libxlsxwriter.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
target_link_libraries(${KEL_BENCH_TARGET} PRIVATE QuarvexLibraryx64 PkgConfig::KEL_XLSXWRITER)
