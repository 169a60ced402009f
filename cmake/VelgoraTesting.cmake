# velgora_add_test(<name> SOURCES ... LIBS ... [GUI] [NO_GTEST_MAIN])
# One test executable per library target, registered with CTest. GUI tests run
# on Qt's offscreen platform so that no display is needed. NO_GTEST_MAIN: the
# sources bring their own main (one that creates the QApplication, say).
function(velgora_add_test name)
  cmake_parse_arguments(ARG "GUI;NO_GTEST_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(NOT ARG_NO_GTEST_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_GUI)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
