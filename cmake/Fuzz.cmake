# The fuzz build: calc/ and its libFuzzer targets only, all instrumented for coverage and
# built under AddressSanitizer and UndefinedBehaviorSanitizer. libFuzzer comes with clang.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "SVELTARA_FUZZ needs clang (libFuzzer): configure with "
    "-DCMAKE_CXX_COMPILER=clang++ in a build directory of its own")
endif()
if(SVELTARA_SANITIZE)
  message(FATAL_ERROR "SVELTARA_FUZZ brings its own sanitizers; leave SVELTARA_SANITIZE off")
endif()
# float-divide-by-zero is not part of clang's "undefined"; the calculations must never
# reach it, as in the sanitizer build.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-divide-by-zero
  -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined,float-divide-by-zero)
