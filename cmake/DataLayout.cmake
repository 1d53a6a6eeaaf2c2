# Where the game's files go when installed into the GNU directories (cmake/Install.cmake installs them):
#   <prefix>/bin/glimbio
#   <prefix>/share/glimbio/fonts/        the bundled font and its licence
#   <prefix>/share/applications/glimbio.desktop, share/icons/hicolor/256x256/apps/glimbio.png
#   <prefix>/share/doc/glimbio/          LICENSE and README.md
# The binary looks for its data at GLIMB_DATA_FROM_BINARY, relative to its own folder; the build
# tree keeps the same layout (every executable sits one folder below the build folder), so built
# and installed binaries find the font the same way.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/glimbio)
set(GLIMB_DATA_DIR ${CMAKE_INSTALL_DATADIR}/glimbio)
file(RELATIVE_PATH GLIMB_DATA_FROM_BINARY /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${GLIMB_DATA_DIR})

foreach(file DejaVuSans.ttf LICENSE)
  configure_file(${CMAKE_SOURCE_DIR}/assets/fonts/${file} ${CMAKE_BINARY_DIR}/${GLIMB_DATA_DIR}/fonts/${file} COPYONLY)
endforeach()

