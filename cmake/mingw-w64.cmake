# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix thread model). Libraries are
# looked up only in MinGW's own root and in the cross-built libraries of scripts/windows/setup.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(mingw_deps $ENV{HOME}/.cache/pinchlet/mingw-deps)
if(DEFINED ENV{PINCHLET_CACHE})
  set(mingw_deps $ENV{PINCHLET_CACHE}/mingw-deps)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triple} ${mingw_deps} ${mingw_deps}/zip ${mingw_deps}/gtest)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# ctest runs the test programs under wine through this script.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run.sh)
