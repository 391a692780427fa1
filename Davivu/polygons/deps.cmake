# The nearest-point index runs on FLANN's k-d tree forests; its headers stay inside
# KelNearestPoint.cpp. FLANN's headers need lz4.
find_path(KEL_FLANN_INCLUDE flann/flann.hpp REQUIRED)
find_library(KEL_LZ4_LIBRARY lz4 REQUIRED)
target_include_directories(${KEL_TARGET} PRIVATE ${KEL_FLANN_INCLUDE})
target_link_libraries(${KEL_TARGET} PRIVATE ${KEL_LZ4_LIBRARY})
# Planar triangulations stand on CGAL, whose headers stay inside
# TriangulationBackend.cpp; outline booleans stand on Clipper (polyclipping), whose
# header stays inside BoolEngine.cpp.
find_package(CGAL REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE CGAL::CGAL)
find_path(KEL_POLYCLIPPING_INCLUDE clipper.hpp PATH_SUFFIXES polyclipping REQUIRED)
find_library(KEL_POLYCLIPPING_LIBRARY polyclipping REQUIRED)
target_include_directories(${KEL_TARGET} PRIVATE ${KEL_POLYCLIPPING_INCLUDE})
target_link_libraries(${KEL_TARGET} PRIVATE ${KEL_POLYCLIPPING_LIBRARY})
