# velgora_add_test(<name> SOURCES ... LIBS ... [GUI] [NO_GTEST_MAIN]
#                  [TIMEOUT seconds] [RESOURCE_LOCK name]
#                  [SERIAL_TESTS filter SERIAL_TIMEOUT seconds])
# One test executable per library target, linked with the test doubles of
# tests/support. Every GoogleTest test in it becomes a CTest test of its own
# (ctest -N lists them, ctest -R picks them by name, a failure is named in
# the summary), each stopped after TIMEOUT seconds (default 60; four times
# that in a Debug or sanitizer build). The tests
# that the GoogleTest filter SERIAL_TESTS names share something outside their
# process (the print tests, the printer's output folder): they run one at a
# time, each within SERIAL_TIMEOUT seconds. GUI tests run on Qt's offscreen
# platform so that no display is needed.
# NO_GTEST_MAIN: the sources bring their own main (one that creates the
# QApplication, say). RESOURCE_LOCK: tests that share something outside their
# process (a registry, a printer queue) and must not run at once.
include(GoogleTest)

function(velgora_add_test name)
  cmake_parse_arguments(ARG "GUI;NO_GTEST_MAIN" "TIMEOUT;RESOURCE_LOCK;SERIAL_TESTS;SERIAL_TIMEOUT"
                        "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velgora_test_support GTest::gtest)
  if(NOT ARG_NO_GTEST_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  # The same tests run several times slower unoptimised or under the
  # sanitizers; their bounds grow with them.
  if(VELGORA_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
    if(ARG_SERIAL_TIMEOUT)
      math(EXPR ARG_SERIAL_TIMEOUT "${ARG_SERIAL_TIMEOUT} * 4")
    endif()
  endif()
  set(properties)
  if(ARG_GUI)
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  # A cross-built test lists its tests only under the emulator, so it is
  # asked when the tests run, not after the build. Wine takes a while to
  # start a program.
  if(CMAKE_CROSSCOMPILING)
    set(mode PRE_TEST)
  else()
    set(mode POST_BUILD)
  endif()
  # Names as GoogleTest gives them: a parameter printed into a name would
  # carry addresses that change from run to run.
  set(discovery NO_PRETTY_TYPES NO_PRETTY_VALUES DISCOVERY_MODE ${mode} DISCOVERY_TIMEOUT 120)
  if(ARG_SERIAL_TESTS)
    gtest_discover_tests(${name} ${discovery}
      TEST_FILTER "-${ARG_SERIAL_TESTS}" TEST_LIST ${name}_parallel_tests
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${properties})
    gtest_discover_tests(${name} ${discovery}
      TEST_FILTER "${ARG_SERIAL_TESTS}" TEST_LIST ${name}_serial_tests
      PROPERTIES TIMEOUT ${ARG_SERIAL_TIMEOUT} RESOURCE_LOCK ${name}_serial ${properties})
  else()
    gtest_discover_tests(${name} ${discovery} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${properties})
  endif()
endfunction()

# velgora_add_left_out_test(<name> <reason>): tests of this platform's
# build that are not built, because they stand on the calls of another
# system. CTest counts them as skipped and prints why.
function(velgora_add_left_out_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "Left out: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "Left out: ")
endfunction()
