# `cpack` in the build folder makes kaldren_VERSION_ARCH.deb from what `cmake --install`
# puts in place. Its Depends come from the libraries the programs link (dpkg-shlibdeps,
# from dpkg-dev); the desktop's menu, icon and file-type caches are refreshed by the
# triggers of the packages that own them, so the package needs no scripts of its own.
set(KALDREN_PACKAGE_MAINTAINER "Kaldren maintainers <maintainers@kaldren.invalid>" CACHE STRING
    "Maintainer field of the .deb")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kaldren)
set(CPACK_PACKAGE_VENDOR "Kaldren")
set(CPACK_PACKAGE_CONTACT "${KALDREN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual analysis of measured time series")
# Lines of the long description; Debian's control file carries no quotes well.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "The KALDREN system draws the columns of a table of measurements as schedules"
  "over time, raw or smoothed by a least-squares polynomial or a cubic spline, at"
  "once or animated point by point, and as phase and pseudo-phase portraits and"
  "five stacked schedules. It reads text databases (.ksdb), plain text files and"
  "Excel workbooks, and keeps its work in project files (.ksp)."
  "kaldren-cli prints the same tables, smoothings and portraits on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help pages open in the desktop's browser (xdg-open); the rest keeps the menu entry,
# its icon and the file types working on a minimal system.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
