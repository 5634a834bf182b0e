# Writes one build id, made from the assembled site's contents, into its service worker
# (sw.js: BUILD, which names its cache, and FILES, the list of every file the site holds),
# its page (app.js) and its core (core.js), so that any change to any file reaches browsers
# that cached an earlier one, and the page can tell its own core from another build's.
# Stamping a stamped site again gives the same id (the ids are set back before hashing).
#   cmake -DSITE=<dir> -P stamp_site.cmake
set(_stamped sw.js app.js core.js)
set(_build_line "const BUILD = '[^']*';")
foreach(_f IN LISTS _stamped)
  file(READ ${SITE}/${_f} _text)
  string(REGEX MATCH "${_build_line}" _found "${_text}")
  if(NOT _found)
    message(FATAL_ERROR "${_f} has no line const BUILD = '...';")
  endif()
  string(REGEX REPLACE "${_build_line}" "const BUILD = 'dev';" _text "${_text}")
  file(WRITE ${SITE}/${_f} "${_text}")
endforeach()

file(GLOB_RECURSE _files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM _files sw.js)
list(SORT _files)
set(_list "  './',\n")
set(_digest "")
foreach(_f IN LISTS _files)
  file(SHA256 ${SITE}/${_f} _h)
  string(APPEND _digest "${_f} ${_h}\n")
  string(APPEND _list "  '${_f}',\n")
endforeach()
file(READ ${SITE}/sw.js _sw)
string(REGEX REPLACE "const FILES = \\[[^]]*\\];" "const FILES = [\n${_list}];" _sw "${_sw}")
file(WRITE ${SITE}/sw.js "${_sw}")
string(APPEND _digest "${_sw}")
string(SHA256 _version "${_digest}")
string(SUBSTRING ${_version} 0 16 _version)
foreach(_f IN LISTS _stamped)
  file(READ ${SITE}/${_f} _text)
  string(REGEX REPLACE "${_build_line}" "const BUILD = '${_version}';" _text "${_text}")
  file(WRITE ${SITE}/${_f} "${_text}")
endforeach()
