# Writes one build id, made from the assembled site's contents, into its service worker
# (sw.js: BUILD, which names its cache), its page (app.js) and its core (core.js), and the
# list of every file the site holds into the worker and the page (FILES: what the worker
# caches and what the page fetches anew when it finds a core of another build), so that any
# change to any file reaches browsers that cached an earlier one, and the page can tell its
# own core from another build's. The sources carry '@BUILD@' and ['@FILES@'] in their place;
# the bundled app.js and core.js keep them as string literals, whatever their quotes.
# Stamping a stamped site again gives the same id: the worker's lines say what was written,
# which is set back to the placeholders before hashing.
#   cmake -DSITE=<dir> -P stamp_site.cmake
cmake_minimum_required(VERSION 3.25)
set(_stamped sw.js app.js core.js)
set(_listed sw.js app.js)

file(READ ${SITE}/sw.js _sw)
if(NOT _sw MATCHES "const BUILD = '([^']*)';")
  message(FATAL_ERROR "sw.js has no line const BUILD = '...';")
endif()
set(_old_build "${CMAKE_MATCH_1}")
if(NOT _sw MATCHES "const FILES = \\[([^]]*)\\];")
  message(FATAL_ERROR "sw.js has no line const FILES = [...];")
endif()
set(_old_files "${CMAKE_MATCH_1}")

foreach(_f IN LISTS _stamped)
  file(READ ${SITE}/${_f} _text)
  if(NOT _old_build STREQUAL "@BUILD@")
    string(REPLACE "${_old_build}" "@BUILD@" _text "${_text}")
  endif()
  if(NOT _old_files STREQUAL "'@FILES@'")
    string(REPLACE "[${_old_files}]" "['@FILES@']" _text "${_text}")
  endif()
  if(NOT _text MATCHES "[\"']@BUILD@[\"']")
    message(FATAL_ERROR "${_f} has no build id '@BUILD@' to stamp")
  endif()
  if(_f IN_LIST _listed)
    if(NOT _text MATCHES "\\[[\"']@FILES@[\"']\\]")
      message(FATAL_ERROR "${_f} has no file list ['@FILES@'] to stamp")
    endif()
    # One form whatever the bundler's quotes, as a restamp writes it back.
    string(REGEX REPLACE "\\[[\"']@FILES@[\"']\\]" "['@FILES@']" _text "${_text}")
  endif()
  file(WRITE ${SITE}/${_f} "${_text}")
endforeach()

file(GLOB_RECURSE _files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM _files sw.js)
list(SORT _files)
set(_list "'./'")
set(_digest "")
foreach(_f IN LISTS _files)
  file(SHA256 ${SITE}/${_f} _h)
  string(APPEND _digest "${_f} ${_h}\n")
  string(APPEND _list ",'${_f}'")
endforeach()
foreach(_f IN LISTS _listed)
  file(READ ${SITE}/${_f} _text)
  string(REGEX REPLACE "\\[[\"']@FILES@[\"']\\]" "[${_list}]" _text "${_text}")
  file(WRITE ${SITE}/${_f} "${_text}")
endforeach()
file(READ ${SITE}/sw.js _sw)
string(APPEND _digest "${_sw}")
string(SHA256 _version "${_digest}")
string(SUBSTRING ${_version} 0 16 _version)
foreach(_f IN LISTS _stamped)
  file(READ ${SITE}/${_f} _text)
  string(REGEX REPLACE "([\"'])@BUILD@([\"'])" "\\1${_version}\\2" _text "${_text}")
  file(WRITE ${SITE}/${_f} "${_text}")
endforeach()
