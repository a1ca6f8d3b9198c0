# Install layout and the Debian package. The executable finds its content through the path
# from its own folder to the installed content folder (compiled into app_support).

install(TARGETS ropeswarm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${RS_CONTENT_DIR}/" DESTINATION ${RS_INSTALL_CONTENT_DIR})
install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/ropeswarm.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/ropeswarm.png"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "ropeswarm")
set(CPACK_PACKAGE_VENDOR "Ropeswarm")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-finger 3D action game: swing on a rope, lead a swarm")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ropeswarm developers <dev@ropeswarm.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from the executable's own links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
