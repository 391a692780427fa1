# The dialogs on screen use the wx back end. Its test binary is made after this file
# is read, so the link is added once the directory is done.
cmake_language(DEFER CALL kel_link_gui_tests_to_wx)
function(kel_link_gui_tests_to_wx)
  if(TARGET QuarvexSciterDialogx64_tests_gui AND TARGET kelui_wx)
    target_link_libraries(QuarvexSciterDialogx64_tests_gui PRIVATE kelui_wx)
  endif()
endfunction()
