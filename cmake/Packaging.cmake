# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes pelorin_<version>_<arch>.deb. Its dependencies
# come from the shared libraries the program links (dpkg-shlibdeps); those of the web
# engine bring its helper process.
set(CPACK_PACKAGE_NAME pelorin)
set(CPACK_PACKAGE_VENDOR "Pelorin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELORIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The long description only: cpack puts the summary above it and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pelorin writes one HTML page for every photo of a folder, showing the\nphoto with up to nine clickable areas, one per direction, each leading\nto the page of another photo, so that a visitor can walk from photo to\nphoto in a web browser. Links are made by dragging thumbnails onto a\ngrid of direction cells. The interface is in Russian.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
set(CPACK_GENERATOR DEB)
include(CPack)
