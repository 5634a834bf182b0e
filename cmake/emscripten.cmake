# WebAssembly with Debian's emscripten package: its own toolchain file, with what that
# package and the installed Node need on top. Used by scripts/web through emcmake.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The calculations report errors by throwing. WebAssembly's own exceptions are faster than
# emscripten's JavaScript-based ones and run in Node 20 and every current browser.
set(SVELTARA_WASM_EXCEPTIONS -fwasm-exceptions)
# emscripten's prebuilt C++ library leaves even std::string's smallest members as calls;
# instantiating the library's templates in our own code lets them be optimised with it
# (a fifth off a calculation).
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -D_LIBCPP_DISABLE_EXTERN_TEMPLATE")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
# Link-time optimisation lets the calculations inline the software arithmetic across files,
# which WebAssembly gains more from than the desktop does (every call passes the 80-bit
# values through memory). About a tenth off a calculation; web/bench/core_bench.mjs.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O3 -DNDEBUG -flto")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-flto")

# Tests and benchmarks run under Node. emcmake's choice of emulator passes Node 20 an option
# it rejects (--experimental-wasm-threads); and Node's built-in fetch makes the generated
# loader fetch the .wasm by a file path, so it is turned off.
find_program(SVELTARA_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SVELTARA_NODE};--no-experimental-fetch" CACHE STRING
  "How WebAssembly programs run here" FORCE)

# Linking runs emscripten's JavaScript tools under Node, which does not search Debian's
# folder of Node modules (acorn) by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
