# One place for the compiler settings every target of the project shares.
function(nutrobix_target_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  # GCC 12 reports -Wrestrict inside libstdc++'s string concatenation when optimising
  # (GCC bug 105329, fixed in GCC 13); the code it points at is the library's own.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
  # Warnings are errors in our own builds (`make test`, CI: NUTROBIX_WERROR=ON), not for a
  # packager whose compiler may warn where ours does not. The fuzz tree is built with
  # clang, whose warnings differ; it is a test harness.
  if(NUTROBIX_WERROR AND NOT NUTROBIX_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
