# The protections MinGW-w64's GCC 12 (Debian 12) can give Windows programs, for everything this
# build compiles. Included for WIN32 builds only; safe to include more than once.
#
# - ASLR and DEP: binutils 2.40's linker already marks programs and DLLs DYNAMIC_BASE,
#   HIGH_ENTROPY_VA and NX_COMPAT and keeps their relocations; saying so makes it independent
#   of that default (tests/windows/check_pe.py checks every shipped PE file).
# - The stack protector, with GCC's libssp linked statically: no libssp-0.dll to ship, and
#   nothing for a planted DLL of that name to replace.
# - _FORTIFY_SOURCE=2: MinGW-w64 10's headers check the sizes of the string and stdio calls
#   they can see (level 3 is not supported by these headers); the checks fail through libssp.
# Control Flow Guard is not available: GCC 12 neither emits its checks nor its tables (LLVM's
# -mguard=cf is the only MinGW route), so the program is not marked GUARD_CF.
include_guard(GLOBAL)

add_compile_options(-fstack-protector-strong)
# Only where optimising: the headers ignore it at -O0 and GCC warns there.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-fstack-protector-strong
  LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
# After every object and library of the link: the archive resolves the checks' functions
# before GCC's own -lssp would import them from libssp-0.dll.
foreach(_sveltara_lang C CXX)
  string(APPEND CMAKE_${_sveltara_lang}_STANDARD_LIBRARIES " -Wl,-Bstatic -lssp -Wl,-Bdynamic")
endforeach()
