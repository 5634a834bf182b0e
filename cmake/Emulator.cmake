# A cross build runs its programs through the toolchain's emulator
# (CMAKE_CROSSCOMPILING_EMULATOR). CTest puts it in front of a test whose command is one of
# our programs by itself; a test script that starts a program of ours (the window on an X
# server, the packaged program) reads it from SVELTARA_EMULATOR, empty in a native build.
function(sveltara_runs_programs)
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " _emulator)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "SVELTARA_EMULATOR=${_emulator}")
  endif()
endfunction()

# A test program of ours. In a WebAssembly build it runs under Node, reads the source tree's
# files (the golden reports) through Node's own file system, and sees Node's environment.
# It is CommonJS, named .cjs: the build folder is a package of ES modules (web/), for the
# page's scripts and its core.
function(sveltara_test_program target)
  if(EMSCRIPTEN)
    sveltara_test_objects(${target})
    set_target_properties(${target} PROPERTIES SUFFIX .cjs)
    # Linked at the page core's optimisation (-O2, after the compile's -O3), as the code
    # under test is linked for the page.
    target_link_options(${target} PRIVATE -O2 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
      -sALLOW_MEMORY_GROWTH=1 --pre-js ${PROJECT_SOURCE_DIR}/cmake/node_environment.js)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
      ${PROJECT_SOURCE_DIR}/cmake/node_environment.js)
  endif()
endfunction()

# The test code itself (and GoogleTest) in a WebAssembly build: plain objects rather than
# link-time bitcode, which every link would compile again (most of each test program); the
# code under test keeps the page's link-time optimisation.
function(sveltara_test_objects target)
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -fno-lto)
  endif()
endfunction()
