# The nearest-point index runs on FLANN's k-d tree forests; its headers stay inside
# KelNearestPoint.cpp. FLANN's headers need lz4.
find_path(KEL_FLANN_INCLUDE flann/flann.hpp REQUIRED)
find_library(KEL_LZ4_LIBRARY lz4 REQUIRED)
target_include_directories(${KEL_TARGET} PRIVATE ${KEL_FLANN_INCLUDE})
target_link_libraries(${KEL_TARGET} PRIVATE ${KEL_LZ4_LIBRARY})
