# Learners stand on dlib, kept out of the public headers.
find_package(dlib REQUIRED)
target_link_libraries(${KEL_TARGET} PRIVATE dlib::dlib)
