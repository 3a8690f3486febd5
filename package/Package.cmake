# SPDX-License-Identifier: MIT
# The documents every install carries, and the Debian package that
# `cpack -G DEB` makes of an install (scripts/check-package.sh builds and
# checks it). Included from the top-level CMakeLists.txt.

set(ORVANE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/orvane)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
set(changelog ${CMAKE_BINARY_DIR}/package/changelog)
if(ORVANE_GZIP)
  add_custom_command(OUTPUT ${changelog}.gz COMMAND ${ORVANE_GZIP} -9nkf ${changelog}
                     DEPENDS ${changelog} VERBATIM)
  add_custom_target(orvane_changelog ALL DEPENDS ${changelog}.gz)
  set(changelog ${changelog}.gz)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
              ${CMAKE_SOURCE_DIR}/docs/orvane-info.schema.json
              ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog}
        DESTINATION ${ORVANE_DOCDIR})

set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvane developers <dev@orvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "technical properties of MPEG files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvane.invalid/")
# The summary is prepended as the synopsis; CPack indents these lines and
# turns the empty one into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orvane shows the technical properties of an MPEG file in one window: the
frame header of MPEG audio (also inside a RIFF file), the sequence header
of MPEG video with its user data, and the system header of an MPEG system
stream, each on a page of its own with lit indicators and a bitrate bar.

orvane-info prints the same report on the command line, as text or JSON.
Both only read files: they write nothing and never use the network.")
# Library dependencies from the binaries; the page font and the opener of
# Play are needed at run time but linked by nothing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# No maintainer scripts: the desktop, MIME and icon caches are refreshed by
# the dpkg triggers of desktop-file-utils, shared-mime-info and the icon
# cache, which watch the folders the package installs into.

include(CPack)
