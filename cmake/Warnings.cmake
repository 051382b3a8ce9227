# One place for the compiler settings every target of the project shares.
function(nutrobix_target_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  # The fuzz tree is built with clang, whose warnings differ; it is a test harness.
  if(NOT NUTROBIX_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
