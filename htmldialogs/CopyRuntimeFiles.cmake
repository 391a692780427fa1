# cmake -DKEL_SOURCE_ROOT=<repository> -DKEL_BIN_DIR=<build/bin> -P CopyRuntimeFiles.cmake
# Copies the page folder UI/ and images/Moravel.ico of the repository into the program
# folder; files that did not change are left alone.
if(EXISTS "${KEL_SOURCE_ROOT}/UI")
  file(COPY "${KEL_SOURCE_ROOT}/UI" DESTINATION "${KEL_BIN_DIR}")
endif()
file(COPY "${KEL_SOURCE_ROOT}/images/Moravel.ico" DESTINATION "${KEL_BIN_DIR}/images")
