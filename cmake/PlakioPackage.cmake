# The Debian package (scripts/package.sh runs cpack with it): plakio_<version>_<architecture>.deb with
# both programs, the artwork, the desktop file, the icon and the AppStream metadata under /usr. The
# libraries it links come from the binaries themselves (dpkg-shlibdeps); what the program loads at run
# time is listed below: Qt's QML modules and platform plugins, and the fonts the font picker offers.

# Loaded by the QML engine and Qt's plugin loader, which dpkg-shlibdeps cannot see.
set(PLAKIO_RUNTIME_PACKAGES
  qt6-qpa-plugins libqt6svg6
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qtmultimedia
  # sharing: mail and the desktop's URL opener
  xdg-utils
  # the faces the renderer resolves the offered font names to
  fonts-urw-base35 fonts-liberation2 fonts-dejavu-core fonts-roboto fonts-roboto-slab fonts-open-sans
  fonts-lato fonts-lobster fonts-comfortaa fonts-league-spartan fonts-bebas-neue fonts-dancingscript
  fonts-kaushanscript fonts-symbola
)
list(JOIN PLAKIO_RUNTIME_PACKAGES ", " PLAKIO_RUNTIME_DEPENDS)

# A Debian package's documentation: its copyright and its changelog, compressed as policy asks.
set(PLAKIO_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(
  OUTPUT ${PLAKIO_DEBIAN_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND sh -c "gzip -9 -n -c '${PROJECT_SOURCE_DIR}/data/debian/changelog' > '${PLAKIO_DEBIAN_CHANGELOG}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM
)
add_custom_target(plakio_debian_changelog ALL DEPENDS ${PLAKIO_DEBIAN_CHANGELOG})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${PLAKIO_DEBIAN_CHANGELOG}
        DESTINATION share/doc/plakio)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE PLAKIO_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT PLAKIO_DEB_ARCH)
  set(PLAKIO_DEB_ARCH amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plakio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Plakio developers")
set(CPACK_PACKAGE_CONTACT "Plakio developers <packaging@plakio.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-first maker of advertising banners and posters")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the machine that builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME "plakio_${PROJECT_VERSION}_${PLAKIO_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${PLAKIO_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://plakio.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${PLAKIO_RUNTIME_DEPENDS}")
# The synopsis is the summary above; CPack indents these lines and marks the empty one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Plakio makes social-network ad banners in the four common formats
(1080 x 1080, 1200 x 900, 1200 x 628 and 1200 x 444) or a size of your own,
brand posters and logos, from wallpapers, brand designs, your photos and
styled text, with fingers, the mouse or a touchpad.

Projects are exported as JPG, PNG or PDF, printed, mailed or saved into your
pictures; plakio-cli lists, renders and exports them without a window.")
# What lintian reads (Debian 12's refuses zstd); the artwork is PNG already, so a stronger one gains little.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
