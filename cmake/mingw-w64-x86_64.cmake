# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The posix thread model is the one
# with std::thread and std::mutex, which Qt 6 and C++20 code need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_sveltara_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_sveltara_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_sveltara_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_sveltara_triple}-windres)

# Headers, libraries and CMake packages come from the MinGW root (and the prefixes added to
# it, such as the cross-built Qt); programs run at build time are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${_sveltara_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the Windows test programs under Wine.
find_program(SVELTARA_WINE NAMES wine wine64)
if(SVELTARA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SVELTARA_WINE})
endif()
