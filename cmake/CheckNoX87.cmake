# Fails when the object code in LIBRARY holds a single x87 instruction: the software
# extended format must run on a processor that has none. On x86 every x87 mnemonic starts
# with "f" and no other instruction the compiler emits does.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "\n +[0-9a-f]+:\t+[a-z]+" instructions "${listing}")
list(LENGTH instructions count)
if(count LESS 100)
  message(FATAL_ERROR "only ${count} instructions found in ${LIBRARY}: not a disassembly")
endif()
string(REGEX MATCHALL "\n +[0-9a-f]+:\t+f[a-z0-9]*[^\n]*" x87 "${listing}")
if(x87)
  list(LENGTH x87 found)
  list(SUBLIST x87 0 10 first)
  string(REPLACE ";" "" first "${first}")
  message(FATAL_ERROR "${found} x87 instructions in ${LIBRARY}, for example:${first}")
endif()
message(STATUS "${count} instructions, none of them x87")
