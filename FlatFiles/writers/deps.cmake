# The writers show their messages through the message-box service.
target_link_libraries(${KEL_TARGET} PUBLIC kelui)
