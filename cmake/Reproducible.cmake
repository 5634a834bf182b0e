# Identical rebuilds (scripts/release and scripts/windows --release turn this on): the folders of the sources and of the
# build do not end up in debug information, __FILE__, or the build id computed over them.
# Off by default so that a debugger finds a development build's sources by their full path.
# The rest (SOURCE_DATE_EPOCH for rcc and the archives, locale, time zone, umask) is the
# release script's environment.
option(SVELTARA_REPRODUCIBLE
  "Map the source and build folders out of the binaries (for identical rebuilds)" OFF)
if(SVELTARA_REPRODUCIBLE)
  # GCC applies the last map that matches: the build folder's comes last, for a build
  # folder inside the sources.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  if(MINGW)
    # A PE file holds the time it was linked unless told not to.
    add_link_options(-Wl,--no-insert-timestamp)
  endif()
endif()
