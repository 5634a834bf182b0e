# Warnings for our own targets only; third-party headers come in as system includes.
function(sveltara_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic
    -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wnull-dereference -Wimplicit-fallthrough)
endfunction()

# The numeric code relies on every operation being rounded as written: no contraction
# into fused operations, no value-changing optimisations (and never -ffast-math).
function(sveltara_strict_fp target)
  target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()
