# `cpack -G DEB` (from the build folder): a Debian package of what `cmake --install` lays out,
# under /usr. The shared libraries' packages are found by dpkg-shlibdeps from the executable
# itself; what it loads by name or reads at run time is listed by hand.

set(CPACK_PACKAGE_NAME shadehold)
set(CPACK_PACKAGE_VENDOR "Shadehold developers")
set(CPACK_PACKAGE_CONTACT "Shadehold developers <shadehold@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person horror hide-and-seek game")
set(CPACK_PACKAGE_DESCRIPTION
  "Hide from the hunter among survivor bots, work the tasks and escape by the elevator, or "
  "play the hunter and catch them before the time runs out. Includes a headless balancing "
  "simulator (shadehold simulate) that plays the levels with an autopilot.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded or read at run time, not linked: the fonts and the GL and EGL libraries (opened by
# libepoxy when a window or an offscreen frame is drawn).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fontconfig, libgl1, libegl1")
# The software renderer, for a machine without a GPU driver of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
