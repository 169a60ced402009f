# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads).
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DVELGORA_WINDOWS_PREFIXES="<Qt>;<dxflib>"
# VELGORA_WINDOWS_PREFIXES: the folders of libraries built for Windows
# outside the MinGW-w64 tree (scripts/windows-deps prints them).
# VELGORA_NO_EMULATOR: no Wine for the programs built (for building Qt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(velgora_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${velgora_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velgora_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${velgora_mingw_prefix}-windres)

set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELGORA_WINDOWS_PREFIXES VELGORA_NO_EMULATOR)
set(CMAKE_FIND_ROOT_PATH /usr/${velgora_mingw_prefix} ${VELGORA_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime is MinGW-w64's DLLs, for the program and Qt alike: a
# program with its own static libstdc++ beside Qt's DLL would hand objects
# between two runtimes.

# CTest and add_custom_command run the programs through Wine when it is there.
if(NOT VELGORA_NO_EMULATOR)
  find_program(VELGORA_WINE NAMES wine)
  if(VELGORA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELGORA_WINE})
  endif()
endif()
