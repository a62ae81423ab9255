# Debian packages through CPack (scripts/package): the "game" component becomes
# emberfrost_<version>_<arch>.deb, "server" emberfrost-server_<version>_<arch>.deb.
# Their library dependencies come from the executables (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME emberfrost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ember & Frost developers")
set(CPACK_PACKAGE_CONTACT "Ember & Frost developers <maintainers@emberfrost.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL "")
foreach(component IN ITEMS game server)
  if((component STREQUAL "game" AND TARGET emberfrost) OR (component STREQUAL "server" AND TARGET emberfrost-server))
    list(APPEND CPACK_COMPONENTS_ALL ${component})
  endif()
endforeach()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME emberfrost)
# The fonts the game draws its text with (engine/sdl/sdl_fonts.h).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_COMPONENT_GAME_DESCRIPTION "co-operative puzzle platformer for a fire and an ice character
A fire character and an ice character must both walk into the exit door once
every diamond of the level is collected. Water kills the fire character, fire
kills the ice character, poison kills both; levers, lifts, pressure switches,
lasers, bubbles, snow throwers and vanishing boxes stand in the way.
.
Local play steers both characters on one screen; online play puts two devices
in a room of the game's own room service (package emberfrost-server).")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME emberfrost-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/dist/debian/emberfrost-server/conffiles
    ${CMAKE_SOURCE_DIR}/dist/debian/emberfrost-server/postinst
    ${CMAKE_SOURCE_DIR}/dist/debian/emberfrost-server/prerm
    ${CMAKE_SOURCE_DIR}/dist/debian/emberfrost-server/postrm)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "room service for online play of Ember & Frost
The server of the game's online rooms over UDP: lobbies, rooms, calls and state
relayed between the players of a room. It runs as the systemd service
emberfrost-server.service, configured in /etc/default/emberfrost-server.")

include(CPack)
