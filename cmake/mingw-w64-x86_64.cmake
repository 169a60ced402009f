# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads).
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(velgora_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${velgora_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velgora_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${velgora_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${velgora_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each program, so that no DLL of
# the toolchain has to travel with it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest and add_custom_command run the programs through Wine when it is there.
find_program(VELGORA_WINE NAMES wine)
if(VELGORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELGORA_WINE})
endif()
