# GoogleTest built for the target from its sources, for a cross build, where
# the build machine's GTest package does not fit the target. Debian's
# googletest package installs the sources to the default folder.
set(VELGORA_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest sources, built for the target in a cross build")
if(NOT EXISTS ${VELGORA_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${VELGORA_GTEST_SOURCE_DIR} "
    "(install Debian's googletest package, or set VELGORA_GTEST_SOURCE_DIR)")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELGORA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest
  EXCLUDE_FROM_ALL SYSTEM)
# Our warnings-as-errors are for our code, not for GoogleTest's.
set_property(TARGET gtest gtest_main gmock gmock_main PROPERTY COMPILE_OPTIONS "")
