# Read into Qt's own configure by scripts/windows-qt (CMAKE_PROJECT_INCLUDE, with
# CMAKE_UNITY_BUILD on): Qt for Windows is compiled as a unity build, eight source files to a
# unit, which takes about half the processor time of one compile per file. This Qt
# version was not written for it, so what cannot share a unit compiles alone. Any change
# here names a new Qt cache entry (scripts/windows-qt hashes this file).
include_guard(GLOBAL)

function(_sveltara_qt_compile_alone)
  # The bundled C libraries redefine each other's file-local types and functions.
  foreach(target IN ITEMS BundledZLIB BundledPcre2 BundledLibpng BundledFreetype)
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
    endif()
  endforeach()

  set(alone
    # File-local names, macros or overloads that clash with another file of the unit.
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
    Widgets src/widgets/dialogs/qfiledialog.cpp
    Test src/testlib/qteamcitylogger.cpp
    QWindowsIntegrationPlugin src/plugins/platforms/windows/qwindowspointerhandler.cpp
    QWindowsVistaStylePlugin src/plugins/styles/windowsvista/qwindowsxpstyle.cpp
    # The functions kept for binary compatibility are compiled with the headers in another
    # mode; in a unit the headers are already read, and those functions go missing.
    Core src/corelib/compat/removed_api.cpp
    Widgets src/widgets/compat/removed_api.cpp
    # Files that set a macro before their first #include: in a unit it would not reach the
    # headers an earlier file has read (Windows' API level, the debug macros), and it would
    # reach the files after it. None of these fails to compile; each is kept alone so that
    # none can compile differently.
    Core src/corelib/global/qsimd.cpp
    Core src/corelib/io/qdebug.cpp
    Core src/corelib/kernel/qsocketnotifier.cpp
    Core src/corelib/mimetypes/qmimemagicrule.cpp
    Core src/corelib/mimetypes/qmimemagicrulematcher.cpp
    Core src/corelib/mimetypes/qmimetypeparser.cpp
    Core src/corelib/serialization/qcborcommon.cpp
    Core src/corelib/tools/qhash.cpp
    QWindowsIntegrationPlugin src/plugins/platforms/windows/qwindowsdialoghelpers.cpp
    QWindowsIntegrationPlugin src/plugins/platforms/windows/qwindowsservices.cpp
    QWindowsIntegrationPlugin src/plugins/platforms/windows/qwindowstheme.cpp
    QWindowsIntegrationPlugin src/plugins/platforms/windows/qwindowswindow.cpp
    # Files that #undef a macro of a header (the logging macros, Windows' min, max and
    # interface, a library feature macro): the files after them in a unit would lose it.
    Core src/corelib/global/qglobal.cpp
    Core src/corelib/global/qlogging.cpp
    Core src/corelib/thread/qfutureinterface.cpp
    Core src/corelib/tools/qcryptographichash.cpp
    Gui src/gui/image/qimage.cpp
    Gui src/gui/kernel/qsurfaceformat.cpp
    Gui src/gui/painting/qpen.cpp
    Gui src/gui/text/freetype/qfreetypefontdatabase.cpp
    Widgets src/widgets/itemviews/qtableview.cpp
    Widgets src/widgets/kernel/qwidgetsvariant.cpp
    Widgets src/widgets/widgets/qlineedit.cpp
    Test src/testlib/qjunittestlogger.cpp
    Test src/testlib/qplaintestlogger.cpp
    Test src/testlib/qtestcase.cpp)

  while(alone)
    list(POP_FRONT alone target file)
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
endfunction()

# At the end of Qt's top-level CMakeLists.txt, when every target exists.
cmake_language(DEFER CALL _sveltara_qt_compile_alone)
