# Writes one build id, made from the assembled site's contents, wherever the sources carry
# '@BUILD@': in the service worker (BUILD, which names its cache), the page (app.js) and its
# core (core.js), and in the address of every file the site refers to (index.html, the
# manifest, the core's imports: "app.js?v=<build>"), so that a browser or a CDN that cached
# an earlier build's file never hands it to this build's page. The list of every file by
# that address goes into the worker and the page (['@FILES@']: what the worker caches and
# what the page fetches anew when it finds a core of another build), and each listed file's
# SHA-256 into the worker (['@SHA256@']), which stores nothing that does not match, and the
# .wasm's into the core ('@WASM_SHA256@'), which loads no other. The bundled app.js and
# core.js keep the placeholders as string literals, whatever their quotes.
# Stamping a stamped site again gives the same id: the worker's lines say what was written,
# which is set back to the placeholders before hashing.
#   cmake -DSITE=<dir> -P stamp_site.cmake
cmake_minimum_required(VERSION 3.25)
file(REAL_PATH "${SITE}" SITE)  # a relative one would glob no file
set(_stamped index.html manifest.webmanifest sw.js app.js core.js)
set(_listed sw.js app.js)
# Shown by install prompts, never by the page: not worth a visitor's offline cache.
set(_unlisted_folders screenshots)

file(READ ${SITE}/sw.js _sw)
if(NOT _sw MATCHES "const BUILD = '([^']*)';")
  message(FATAL_ERROR "sw.js has no line const BUILD = '...';")
endif()
set(_old_build "${CMAKE_MATCH_1}")
foreach(_kind FILES SHA256)
  if(NOT _sw MATCHES "const ${_kind} = \\[([^]]*)\\];")
    message(FATAL_ERROR "sw.js has no line const ${_kind} = [...];")
  endif()
  set(_old_${_kind} "${CMAKE_MATCH_1}")
  if(NOT _old_build STREQUAL "@BUILD@")
    string(REPLACE "${_old_build}" "@BUILD@" _old_${_kind} "${_old_${_kind}}")
  endif()
endforeach()

foreach(_f IN LISTS _stamped)
  file(READ ${SITE}/${_f} _text)
  if(NOT _old_build STREQUAL "@BUILD@")
    string(REPLACE "${_old_build}" "@BUILD@" _text "${_text}")
  endif()
  foreach(_kind FILES SHA256)
    if(NOT _old_${_kind} STREQUAL "'@${_kind}@'")
      string(REPLACE "[${_old_${_kind}}]" "['@${_kind}@']" _text "${_text}")
    endif()
  endforeach()
  if(_f STREQUAL "core.js")
    # Its only string of 64 hex digits.
    string(REPEAT "[0-9a-f]" 64 _sha256)
    string(REGEX REPLACE "([\"'])${_sha256}([\"'])" "\\1@WASM_SHA256@\\2" _text "${_text}")
    if(NOT _text MATCHES "[\"']@WASM_SHA256@[\"']")
      message(FATAL_ERROR "core.js has no .wasm hash '@WASM_SHA256@' to stamp")
    endif()
  endif()
  if(NOT _text MATCHES "@BUILD@")
    message(FATAL_ERROR "${_f} has no build id @BUILD@ to stamp")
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

# The build id, from every file with its placeholders.
file(GLOB_RECURSE _files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM _files sw.js)
list(SORT _files)
set(_digest "")
foreach(_f IN LISTS _files)
  file(SHA256 ${SITE}/${_f} _h)
  string(APPEND _digest "${_f} ${_h}\n")
endforeach()
file(READ ${SITE}/sw.js _sw)
string(APPEND _digest "${_sw}")
string(SHA256 _version "${_digest}")
string(SUBSTRING ${_version} 0 16 _version)

# Every listed file by the address the page asks for it; the page itself also by its
# folder, as it is opened.
set(_addresses "./")
set(_paths index.html)
foreach(_f IN LISTS _files)
  if(_f MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST _unlisted_folders)
    continue()
  endif()
  list(APPEND _paths ${_f})
  if(_f STREQUAL "index.html")
    list(APPEND _addresses index.html)
  else()
    list(APPEND _addresses "${_f}?v=${_version}")
  endif()
endforeach()
list(TRANSFORM _addresses PREPEND "'")
list(TRANSFORM _addresses APPEND "'")
list(JOIN _addresses "," _list)

file(SHA256 ${SITE}/sveltara-core.wasm _wasm_sha256)
foreach(_f IN LISTS _stamped)
  file(READ ${SITE}/${_f} _text)
  string(REPLACE "@BUILD@" "${_version}" _text "${_text}")
  string(REPLACE "@WASM_SHA256@" "${_wasm_sha256}" _text "${_text}")
  string(REPLACE "['@FILES@']" "[${_list}]" _text "${_text}")
  file(WRITE ${SITE}/${_f} "${_text}")
endforeach()

# Last the files' hashes, as they are served now, into the worker (which is not listed).
set(_hashes "")
foreach(_f IN LISTS _paths)
  file(SHA256 ${SITE}/${_f} _h)
  list(APPEND _hashes "'${_h}'")
endforeach()
list(JOIN _hashes "," _hashes)
file(READ ${SITE}/sw.js _sw)
string(REGEX REPLACE "\\[[\"']@SHA256@[\"']\\]" "[${_hashes}]" _sw "${_sw}")
file(WRITE ${SITE}/sw.js "${_sw}")
