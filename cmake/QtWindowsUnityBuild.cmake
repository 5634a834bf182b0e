# Read into Qt's own configure by scripts/windows-qt (CMAKE_PROJECT_INCLUDE, with
# CMAKE_UNITY_BUILD on): Qt for Windows is compiled as a unity build, eight source files to a
# unit, which takes about half the processor time of one compile per file. This Qt version
# was not written for it, so what cannot share a unit compiles alone. Any change here names
# a new Qt cache entry (scripts/windows-qt hashes this file).
include_guard(GLOBAL)

# Files that clash with another file of their unit: file-local names, macros or overloads
# (found by building), and the functions kept for binary compatibility, which are compiled
# with the headers in another mode (in a unit the headers are already read, and those
# functions go missing). Target and file, relative to Qt's source.
set(_sveltara_qt_clashing
  Core src/corelib/compat/removed_api.cpp
  Core src/corelib/global/qrandom.cpp
  Core src/corelib/io/qbuffer.cpp
  Core src/corelib/io/qdir.cpp
  Core src/corelib/io/qurlrecode.cpp
  Core src/corelib/kernel/qmetaobjectbuilder.cpp
  Core src/corelib/serialization/qcborstreamwriter.cpp
  Core src/corelib/text/qstring.cpp
  Core src/corelib/text/qunicodetools.cpp
  Gui src/gui/image/qpixmapcache.cpp
  Gui src/gui/kernel/qplatformintegrationfactory.cpp
  Gui src/gui/kernel/qwindowsysteminterface.cpp
  Gui src/gui/text/windows/qwindowsfontengine.cpp
  Gui src/gui/util/qpkmhandler.cpp
  Widgets src/widgets/accessible/qaccessiblewidgets.cpp
  Widgets src/widgets/compat/removed_api.cpp
  Widgets src/widgets/dialogs/qfiledialog.cpp
  Test src/testlib/qteamcitylogger.cpp
  QWindowsIntegrationPlugin src/plugins/platforms/windows/qwindowspointerhandler.cpp
  QWindowsVistaStylePlugin src/plugins/styles/windowsvista/qwindowsxpstyle.cpp)

# _sveltara_qt_targets(DIR OUT): every target of DIR and the folders below it.
function(_sveltara_qt_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _sveltara_qt_targets("${subdirectory}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# _sveltara_qt_sets_macros(FILE OUT): whether FILE sets or removes a macro before its first
# #include, or removes a macro it does not define itself (a header's: the logging macros,
# Windows' min and max). In a unit the first would not reach the headers an earlier file has
# read (Windows' API level, say), and either would reach the files after it; compiled alone,
# neither can make a file compile differently, silently.
function(_sveltara_qt_sets_macros file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*(include|define|undef)")
  # A line's closing backslash or a bracket would join it to the next in the list.
  string(REGEX REPLACE "[][\\]" " " lines "${lines}")
  set(included FALSE)
  set(defined)
  set(removed)
  set(early FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include")
      set(included TRUE)
    elseif(line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z0-9_]+)")
      list(APPEND defined "${CMAKE_MATCH_1}")
      # An include guard is no setting.
      if(NOT included AND NOT CMAKE_MATCH_1 MATCHES "_H$")
        set(early TRUE)
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*undef[ \t]+([A-Za-z0-9_]+)")
      list(APPEND removed "${CMAKE_MATCH_1}")
      if(NOT included)
        set(early TRUE)
      endif()
    endif()
  endforeach()
  if(defined)
    list(REMOVE_ITEM removed ${defined})
  endif()
  if(early OR removed)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(_sveltara_qt_compile_alone)
  # The bundled C libraries redefine each other's file-local types and functions.
  foreach(target IN ITEMS BundledZLIB BundledPcre2 BundledLibpng BundledFreetype)
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
    endif()
  endforeach()

  set(clashing ${_sveltara_qt_clashing})
  while(clashing)
    list(POP_FRONT clashing target file)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "Qt unity build: no target ${target} (for ${file})")
    endif()
    if(NOT EXISTS "${CMAKE_SOURCE_DIR}/${file}")
      message(FATAL_ERROR "Qt unity build: no ${file} in this Qt")
    endif()
    get_target_property(directory ${target} SOURCE_DIR)
    set_source_files_properties("${CMAKE_SOURCE_DIR}/${file}" DIRECTORY "${directory}"
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endwhile()

  # Every source of Qt's own that a unit would take is scanned for macros it sets.
  _sveltara_qt_targets("${CMAKE_SOURCE_DIR}" targets)
  set(scanned 0)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    get_target_property(directory ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(c|cc|cpp|cxx)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${directory}" NORMALIZE
        OUTPUT_VARIABLE path)
      # Generated sources (moc's, rcc's) do not exist yet and are not Qt's own text.
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE in_source)
      if(NOT in_source OR NOT EXISTS "${path}")
        continue()
      endif()
      math(EXPR scanned "${scanned} + 1")
      _sveltara_qt_sets_macros("${path}" sets)
      if(sets)
        set_source_files_properties("${path}" DIRECTORY "${directory}"
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_SOURCE_DIR}")
        list(APPEND found "${path}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  list(LENGTH found count)
  list(JOIN found " " names)
  message("Qt unity build: of ${scanned} sources, ${count} set macros and compile alone: "
    "${names}")
endfunction()

# At the end of Qt's top-level CMakeLists.txt, when every target exists (not in a script,
# such as the test of the scan).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  cmake_language(DEFER CALL _sveltara_qt_compile_alone)
endif()
