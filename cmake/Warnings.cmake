# Warnings for the project's own targets: ef_warnings(target)
function(ef_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()
