# The R*-trees of the mesh kernel come from libspatialindex; its headers stay inside
# SpatialTree.cpp.
find_path(KEL_SPATIALINDEX_INCLUDE spatialindex/SpatialIndex.h REQUIRED)
find_library(KEL_SPATIALINDEX_LIBRARY spatialindex REQUIRED)
target_include_directories(${KEL_TARGET} PRIVATE ${KEL_SPATIALINDEX_INCLUDE})
target_link_libraries(${KEL_TARGET} PRIVATE ${KEL_SPATIALINDEX_LIBRARY})
