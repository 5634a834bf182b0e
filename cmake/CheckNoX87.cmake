# Fails when the object code in BINARY holds a single x87 instruction: the product computes
# in the software extended format alone, and an x87 instruction would let the processor's
# precision control (which Windows and its DLLs may lower) change a result. On x86 every x87
# mnemonic starts with "f" and no other instruction the compiler emits does.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${BINARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${BINARY}")
endif()
string(REGEX MATCHALL "\n +[0-9a-f]+:\t+[a-z]+" instructions "${listing}")
list(LENGTH instructions count)
if(count LESS 100)
  message(FATAL_ERROR "only ${count} instructions found in ${BINARY}: not a disassembly")
endif()
string(REGEX MATCHALL "\n +[0-9a-f]+:\t+f[a-z0-9]*[^\n]*" x87 "${listing}")
if(x87)
  list(LENGTH x87 found)
  list(SUBLIST x87 0 10 first)
  string(REPLACE ";" "" first "${first}")
  message(FATAL_ERROR "${found} x87 instructions in ${BINARY}, for example:${first}")
endif()
message(STATUS "${count} instructions, none of them x87")
