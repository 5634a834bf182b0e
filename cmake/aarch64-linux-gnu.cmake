# Cross build for 64-bit ARM Linux with Debian's cross compiler and Debian's own arm64
# libraries installed beside the native ones (multiarch). scripts/arm64 uses it:
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 libraries live in the native root, under /usr/lib/aarch64-linux-gnu and
# /usr/include/aarch64-linux-gnu, which the cross compiler searches by itself. Libraries,
# headers and CMake packages come from there only; programs run at build time (moc, uic,
# rcc) are the native ones.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_PREFIX_PATH /usr/lib/aarch64-linux-gnu/cmake)

# Qt's build tools for this machine (Debian's qt6-base-dev-tools serves every architecture).
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# This machine registers no binfmt handler for arm64 programs, so CTest, test discovery and
# the test scripts name the emulator. -L / finds the arm64 loader and libraries that
# multiarch installs in the native root.
find_program(SVELTARA_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SVELTARA_QEMU_AARCH64} -L /)

# The Debian package's architecture (dpkg-shlibdeps then looks up arm64 libraries).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
