# Compiles through ccache when it is installed (EF_CCACHE=OFF turns it off).
# The cache lives outside the checkout (ccache's own default, ~/.cache/ccache);
# scripts/test makes paths relative to the source tree so every clone shares it.
option(EF_CCACHE "Compile through ccache when it is found" ON)
if(EF_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(EF_CCACHE_PROGRAM ccache)
  if(EF_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${EF_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${EF_CCACHE_PROGRAM})
  endif()
endif()
