# Only the program and the system folder are searched for DLLs (windows/dll_search.cpp). In
# the program itself, not the library: nothing would pull it out of an archive.
target_sources(sveltara PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/windows/dll_search.cpp)

# The Windows resources of sveltara.exe (windows/sveltara.rc.in): the icon, the version
# information (four-part version, product, description, company and copyright from the build
# settings) and the manifest (windows/sveltara.manifest.in), both with the project's version.
# Windows counts four parts; those the project's version leaves out are 0.
set(SVELTARA_RC_VERSION "${PROJECT_VERSION_MAJOR}")
foreach(_part MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${_part}}" STREQUAL "")
    string(APPEND SVELTARA_RC_VERSION ".0")
  else()
    string(APPEND SVELTARA_RC_VERSION ".${PROJECT_VERSION_${_part}}")
  endif()
endforeach()
string(REPLACE "." "," SVELTARA_RC_VERSION_COMMAS "${SVELTARA_RC_VERSION}")

# The copyright's year is the licence's; the holder is the author this build credits.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _copyright REGEX "^Copyright \\(c\\) [0-9]+" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+" _year "${_copyright}")

# In a resource script's string a quote is written twice.
function(sveltara_rc_string out text)
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
sveltara_rc_string(SVELTARA_RC_AUTHOR "${SVELTARA_AUTHOR}")
sveltara_rc_string(SVELTARA_RC_DESCRIPTION "${PROJECT_DESCRIPTION}")
sveltara_rc_string(SVELTARA_RC_COPYRIGHT "Copyright (c) ${_year} ${SVELTARA_AUTHOR}")
set(SVELTARA_RC_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/sveltara.ico)
set(SVELTARA_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/generated/sveltara.manifest)
configure_file(windows/sveltara.manifest.in ${SVELTARA_RC_MANIFEST} @ONLY)

configure_file(windows/sveltara.rc.in ${CMAKE_CURRENT_BINARY_DIR}/generated/sveltara.rc @ONLY)
target_sources(sveltara PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/sveltara.rc)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/sveltara.rc APPEND PROPERTY
  OBJECT_DEPENDS ${SVELTARA_RC_ICON} ${SVELTARA_RC_MANIFEST})
