# Warnings for the project's own targets: ef_warnings(target). EF_WERROR (on in the
# default preset) makes them errors.
option(EF_WERROR "Treat warnings of the project's own code as errors" OFF)
function(ef_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(EF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
