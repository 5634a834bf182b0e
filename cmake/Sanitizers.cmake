if(SVELTARA_SANITIZE)
  # float-cast-overflow and float-divide-by-zero are not part of "undefined" in GCC; the
  # calculations must never reach either, so ask for them explicitly.
  set(_sveltara_san
    -fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${_sveltara_san})
  # A Debug build would be -O0, where the suite under ASan takes twice the processor time
  # (the soak test two and a half times); -O1 is what ASan's own documentation advises,
  # and UBSan inserts its checks before any optimisation, so they are the same at both.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
  add_link_options(${_sveltara_san})
endif()
