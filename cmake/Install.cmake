# Install rules: the game as a desktop expects it (freedesktop.org layout under the prefix) and
# the Debian package built from them by CPack (scripts/package).
include(GNUInstallDirs)

# The game's web page; the store listing's screenshot is published under it (the same picture is
# installed into share/catseek/screenshots).
set(CATSEEK_HOMEPAGE "https://catseek.example" CACHE STRING "The game's home page")

install(TARGETS catseek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The generated and authored content, without the build system's own files in that folder.
install(DIRECTORY ${CATSEEK_CONTENT_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/catseek/content
  PATTERN CMakeFiles EXCLUDE
  PATTERN Icons EXCLUDE
  PATTERN "*.cmake" EXCLUDE
  PATTERN ".contentgen*" EXCLUDE)
install(DIRECTORY ${CATSEEK_CONTENT_OUT}/Icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES packaging/org.catseek.Catseek.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/org.catseek.Catseek.metainfo.xml
  ${PROJECT_BINARY_DIR}/packaging/org.catseek.Catseek.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/org.catseek.Catseek.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(packaging/catseek.6 ${PROJECT_BINARY_DIR}/packaging/catseek.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/catseek.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The store screenshot is taken by the game itself when the package is made.
install(FILES ${PROJECT_BINARY_DIR}/packaging/level.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/catseek/screenshots OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME catseek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The catseek developers <dev@catseek.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hidden-object game: find the cats in illustrated maps")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each level is a large illustrated map with cats hidden in it: pan, zoom and
tap where a cat hides. Hearts, timed legendary levels, boosters, a collection,
daily missions and a lucky spin. Plays offline; progress is kept in the XDG data
folder.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Runtime dependencies come from the libraries the binary links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
