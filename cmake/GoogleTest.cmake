# GoogleTest for the test suites. A native build uses Debian's library; a cross-build cannot
# (that library is the build machine's), so it builds GoogleTest from Debian's source
# (package googletest) with the cross compiler, as a static library.
if(CMAKE_CROSSCOMPILING)
  set(BUILD_GMOCK OFF CACHE BOOL "GoogleTest's mock library (not used here)")
  set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with the program")
  set(BUILD_SHARED_LIBS OFF)
  # It defines GTest::gtest and GTest::gtest_main as Debian's library does.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  sveltara_test_objects(gtest)
  sveltara_test_objects(gtest_main)
  # Listing the tests of a cross-built program runs it under the emulator, which needs the
  # test run's environment (a Wine prefix, for one): list them when CTest runs, not at build.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Registers the GoogleTest program `target` with CTest: natively each test on its own; in a
# WebAssembly build the program runs once, whole, under Node, as starting Node and compiling
# the module costs more than the tests themselves. ENVIRONMENT: what each test runs with.
function(sveltara_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
  set(properties)
  if(arg_ENVIRONMENT)
    set(properties PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(EMSCRIPTEN)
    sveltara_test_program(${target})
    add_test(NAME ${target} COMMAND ${target})
    if(properties)
      set_tests_properties(${target} ${properties})
    endif()
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${properties})
  endif()
endfunction()
