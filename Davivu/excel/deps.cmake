# OLE2 compound files through libgsf; its headers stay inside CompoundFile.cpp.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_GSF REQUIRED IMPORTED_TARGET libgsf-1)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_GSF)
