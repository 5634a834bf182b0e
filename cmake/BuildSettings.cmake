# Values fixed when the program is built, shown by the desktop window and the web page alike.
set(SVELTARA_PRODUCT_PAGE_URL "https://www.example.com/sveltara/" CACHE STRING
  "The product's web page, shown on the About page and written into reports")
# The report writes the address as an unquoted attribute value, where a space, a quote or
# an angle bracket would end it early.
if(SVELTARA_PRODUCT_PAGE_URL STREQUAL "" OR SVELTARA_PRODUCT_PAGE_URL MATCHES "[ \t\r\n\"'<>`]")
  message(FATAL_ERROR "SVELTARA_PRODUCT_PAGE_URL must be a non-empty address without "
    "spaces, quotes or angle brackets: '${SVELTARA_PRODUCT_PAGE_URL}'")
endif()
set(SVELTARA_AUTHOR "Sveltara Developers" CACHE STRING "The author credited on the About page")
set(SVELTARA_CONTACT "sveltara@example.com" CACHE STRING "The contact address on the About page")

# Configures the C++ header TEMPLATE into OUTPUT, where every @NAME@ stands inside a string
# literal: each value is escaped so that the compiler reads back its very bytes, whatever a
# build setting holds (a quote, a backslash, a line break).
function(sveltara_configure_c_strings template output)
  get_filename_component(template "${template}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  file(READ "${template}" _text)
  string(REGEX MATCHALL "@[A-Za-z_][A-Za-z0-9_]*@" _names "${_text}")
  list(REMOVE_DUPLICATES _names)
  foreach(_name IN LISTS _names)
    string(REPLACE "@" "" _name "${_name}")
    set(_value "${${_name}}")
    string(REPLACE "\\" "\\\\" _value "${_value}")
    string(REPLACE "\"" "\\\"" _value "${_value}")
    string(REPLACE "\n" "\\n" _value "${_value}")
    string(REPLACE "\r" "\\r" _value "${_value}")
    string(REPLACE "\t" "\\t" _value "${_value}")
    set(${_name} "${_value}")
  endforeach()
  configure_file("${template}" "${output}" @ONLY)
endfunction()
