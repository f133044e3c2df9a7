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
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${PROJECT_DESCRIPTION}\n Pelorin writes one HTML page for every photo of a folder, showing the\n photo with up to nine clickable areas, one per direction, each leading\n to the page of another photo, so that a visitor can walk from photo to\n photo in a web browser. Links are made by dragging thumbnails onto a\n grid of direction cells. The interface is in Russian.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
set(CPACK_GENERATOR DEB)
include(CPack)
