# Installing into the GNU directories (layout: cmake/DataLayout.cmake) and packaging as a .deb
# (cpack -G DEB, or ./dev package).
install(TARGETS glimbio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE
        DESTINATION ${GLIMB_DATA_DIR}/fonts)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/glimbio.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/app/glimbio.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME glimbio)
set(CPACK_PACKAGE_VENDOR "The Glimb.IO developers")
set(CPACK_PACKAGE_CONTACT "The Glimb.IO developers <glimbio@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "snake arena game that never stops")
set(CPACK_PACKAGE_DESCRIPTION "Steer a snake around an arena full of bots, eat pellets to grow, boost, and make\nthe others run into your body. Plays with the mouse, touch, keyboard or a gamepad.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY glimbio)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
