if(SVELTARA_SANITIZE)
  # float-cast-overflow and float-divide-by-zero are not part of "undefined" in GCC; the
  # calculations must never reach either, so ask for them explicitly.
  set(_sveltara_san
    -fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${_sveltara_san})
  # A Debug build would be -O0, where the suite under ASan takes twice the processor time
  # (the soak test two and a half times); -O1 is what ASan's own documentation advises,
  # and UBSan inserts its checks before any optimisation, so they are the same at both.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
  add_link_options(${_sveltara_san})

  # How every test runs under the sanitizers: any finding ends it (abort_on_error, and
  # halt_on_error for UBSan), leaks count, and string functions are checked to the end of
  # what they read. CTest reads this file before the tests (TEST_INCLUDE_FILES), so a test
  # run by hand with ctest gets the same; options the caller sets come after and win. A
  # test that needs another option appends it (ENVIRONMENT_MODIFICATION string_append).
  file(WRITE ${CMAKE_BINARY_DIR}/sanitizer_options.cmake
    "set(ENV{ASAN_OPTIONS} \"detect_leaks=1:abort_on_error=1:strict_string_checks=1:\$ENV{ASAN_OPTIONS}\")\n"
    "set(ENV{LSAN_OPTIONS} \"suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:\$ENV{LSAN_OPTIONS}\")\n"
    "set(ENV{UBSAN_OPTIONS} \"halt_on_error=1:print_stacktrace=1:\$ENV{UBSAN_OPTIONS}\")\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_BINARY_DIR}/sanitizer_options.cmake)
endif()
