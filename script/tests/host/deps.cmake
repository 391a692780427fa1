# Functions that the tests register with the script engine receive its 4-byte-aligned
# stack objects too (see script/deps.cmake).
if(KEL_SANITIZE)
  target_compile_options(${KEL_TEST_TARGET} PRIVATE -fno-sanitize=alignment)
endif()
