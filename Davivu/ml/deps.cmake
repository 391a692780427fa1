# Learners stand on dlib, Armadillo (dense matrices, the symmetric eigen-solver) and
# FLANN (k-d tree forests), all kept out of the public headers. FLANN's headers need lz4.
find_package(dlib REQUIRED)
find_package(Armadillo REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE dlib::dlib ${ARMADILLO_LIBRARIES})
target_include_directories(${KEL_TARGET} PRIVATE ${ARMADILLO_INCLUDE_DIRS})
find_path(KEL_ML_FLANN_INCLUDE flann/flann.hpp REQUIRED)
find_library(KEL_ML_LZ4_LIBRARY lz4 REQUIRED)
target_include_directories(${KEL_TARGET} PRIVATE ${KEL_ML_FLANN_INCLUDE})
target_link_libraries(${KEL_TARGET} PRIVATE ${KEL_ML_LZ4_LIBRARY})
