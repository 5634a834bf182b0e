# The protections the platform's compiler and linker offer, on every target of every
# ordinary build, so that the suites test the code as it ships. They change no arithmetic:
# optimisation levels are the build type's, and calc/ keeps -ffp-contract=off.
#
# Linux: what Debian's `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives
# (stack protector, _FORTIFY_SOURCE, format checks, RELRO, BIND_NOW, PIE), plus what newer
# dpkg adds to +all and GCC 12 already has: stack-clash protection and the branch
# protection of the processor (CET on x86-64, PAC/BTI on arm64). tests/packaging's
# hardening_flags test compares this list with dpkg-buildflags, and deb_hardening runs
# hardening-check on the packaged program.
#
# _FORTIFY_SOURCE needs the optimiser (at -O0 glibc only warns), so a Debug build goes
# without it, and so does the sanitizer build: ASan checks every access itself and
# intercepts the very functions that _FORTIFY_SOURCE replaces with checked ones. The fuzz
# build (clang, its own instrumentation) does not include this file.

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/HardeningWindows.cmake OPTIONAL)
  return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(SVELTARA_HARDENING_COMPILE_FLAGS
  -fstack-protector-strong
  -fstack-clash-protection
  -Wformat -Werror=format-security)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  list(APPEND SVELTARA_HARDENING_COMPILE_FLAGS -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND SVELTARA_HARDENING_COMPILE_FLAGS -mbranch-protection=standard)
endif()
set(SVELTARA_HARDENING_LINK_FLAGS -Wl,-z,relro -Wl,-z,now)

add_compile_options(${SVELTARA_HARDENING_COMPILE_FLAGS})
# Debian's GCC defines none by itself.
if(NOT SVELTARA_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(${SVELTARA_HARDENING_LINK_FLAGS})

# Position-independent executables (ASLR for the program itself): Debian's GCC makes them by
# default (dpkg-buildflags lists "pie" as built in) and hardening-check checks it. No
# -fPIE here: Qt's targets ask for -fPIC, and two conflicting flags would be worse.

# For the test that compares them with dpkg-buildflags.
set(SVELTARA_HARDENING_FLAGS ${SVELTARA_HARDENING_COMPILE_FLAGS} -D_FORTIFY_SOURCE=2
  ${SVELTARA_HARDENING_LINK_FLAGS})
