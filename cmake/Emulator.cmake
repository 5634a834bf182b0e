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
