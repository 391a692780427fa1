# GDAL for rasters and GIS vector files; its headers stay inside GDALConnector.cpp.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_GDAL REQUIRED IMPORTED_TARGET gdal)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_GDAL)
