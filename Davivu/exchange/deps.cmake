# GDAL for rasters and GIS vector files; its headers stay inside GDALConnector.cpp.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_GDAL REQUIRED IMPORTED_TARGET gdal)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_GDAL)

# OpenCV for the plot digitiser's edge images, as one target the tests link too; its
# headers stay inside PlotDigitizer.cpp, which compiles outside the unity batches.
if(NOT TARGET kel_opencv)
  find_path(KEL_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4 REQUIRED)
  add_library(kel_opencv INTERFACE IMPORTED GLOBAL)
  target_include_directories(kel_opencv SYSTEM INTERFACE ${KEL_OPENCV_INCLUDE})
  foreach(module core imgproc imgcodecs)
    find_library(KEL_OPENCV_${module} opencv_${module} REQUIRED)
    target_link_libraries(kel_opencv INTERFACE ${KEL_OPENCV_${module}})
  endforeach()
endif()
target_link_libraries(${KEL_TARGET} PRIVATE kel_opencv)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PlotDigitizer.cpp TARGET_DIRECTORY ${KEL_TARGET}
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
