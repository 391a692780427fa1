find_package(PkgConfig REQUIRED)
pkg_check_modules(KEL_PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo)
target_link_libraries(${KEL_TARGET} PRIVATE PkgConfig::KEL_PANGOCAIRO)
