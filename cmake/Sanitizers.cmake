if(SVELTARA_SANITIZE)
  # float-cast-overflow and float-divide-by-zero are not part of "undefined" in GCC; the
  # calculations must never reach either, so ask for them explicitly.
  set(_sveltara_san
    -fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${_sveltara_san})
  add_link_options(${_sveltara_san})
endif()
