# app/build_info.h: the project version and where the executables look for content.
option(EF_DEVELOPER_CONTENT "Executables fall back to the source tree's content folder" ON)

set(EF_GAME_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game and the content tool go, under the prefix (Debian: games)")
set(EF_CONTENT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/emberfrost)
file(RELATIVE_PATH EF_INSTALLED_CONTENT ${CMAKE_INSTALL_PREFIX}/${EF_GAME_BINDIR} ${CMAKE_INSTALL_PREFIX}/${EF_CONTENT_INSTALL_DIR})
set(EF_SOURCE_CONTENT "")
if(EF_DEVELOPER_CONTENT)
  set(EF_SOURCE_CONTENT ${EF_CONTENT_DIR})
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in ${CMAKE_BINARY_DIR}/generated/app/build_info.h @ONLY)
add_library(ef_build_info INTERFACE)
target_include_directories(ef_build_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
