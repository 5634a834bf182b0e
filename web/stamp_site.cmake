# Writes into the assembled site's sw.js the list of every file the site holds and a cache
# name made from their contents, so that the worker keeps the whole site offline and any
# change to any file reaches browsers that cached an earlier one.
#   cmake -DSITE=<dir> -P stamp_site.cmake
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
string(APPEND _digest "${_sw}")
string(SHA256 _version "${_digest}")
string(SUBSTRING ${_version} 0 16 _version)
string(REGEX REPLACE "const CACHE = '[^']*';" "const CACHE = 'sveltara-${_version}';" _sw "${_sw}")
string(REGEX REPLACE "const FILES = \\[[^]]*\\];" "const FILES = [\n${_list}];" _sw "${_sw}")
file(WRITE ${SITE}/sw.js "${_sw}")
