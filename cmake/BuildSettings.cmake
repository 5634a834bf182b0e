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
