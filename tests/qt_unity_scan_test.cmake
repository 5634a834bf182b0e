# Which Qt sources the unity build of Qt for Windows compiles alone because they set macros
# (cmake/QtWindowsUnityBuild.cmake): small files of each kind. WORK is a scratch folder.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/QtWindowsUnityBuild.cmake)

# Each case: its expected answer, then its lines ("|" separates them; in a CMake list a
# backslash, a bracket or a semicolon is written @BS@, @LB@, @RB@ or @SC@).
set(cases
  "TRUE|#define _WIN32_WINNT 0x0A00|#include <windows.h>"
  "TRUE|#undef _FORTIFY_SOURCE|#include <stdio.h>"
  "TRUE|#include <qglobal.h>|#undef qDebug|void f() {}"
  "TRUE|#include <windows.h>|#  undef min|#  undef max"
  "TRUE|#define QT_NO_CAST_FROM_ASCII|#include \"qmimetype.h\""
  "FALSE|#include \"qcolor.h\"|#  undef rgb|#define rgb(r,g,b) (r + g + b)|#undef rgb"
  # Continued lines and brackets, which a naive reading of the lines joins together.
  "FALSE|#include \"qcolor.h\"|#define CHECK(fn, var) @BS@|    if (var@LB@0@RB@ < 0) return@SC@|#define OTHER(x) @LB@x@RB@|#undef CHECK|#undef OTHER"
  "FALSE|#ifndef PRIVATE_H|#define PRIVATE_H|#include \"private.h\"|#endif"
  "FALSE|#include <qglobal.h>|#define LOCAL 1|int x = LOCAL@SC@"
  "FALSE|// #undef qDebug in a comment is no directive|#include <qglobal.h>")

set(failures 0)
set(number 0)
foreach(case IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" "\n" text "${case}")
  string(REPLACE "@BS@" "\\" text "${text}")
  string(REPLACE "@LB@" "[" text "${text}")
  string(REPLACE "@RB@" "]" text "${text}")
  string(REPLACE "@SC@" ";" text "${text}")
  string(REGEX MATCH "^[A-Z]+" expected "${text}")
  string(REGEX REPLACE "^[A-Z]+\n" "" text "${text}")
  file(WRITE "${WORK}/case${number}.cpp" "${text}\n")
  _sveltara_qt_sets_macros("${WORK}/case${number}.cpp" found)
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "case ${number}: ${found}, expected ${expected}:\n${text}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} of ${number} cases wrong")
endif()
message("${number} cases as expected")
