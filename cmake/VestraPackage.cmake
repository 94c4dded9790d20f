# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package (`make package`): the install tree under /usr, the dependencies taken
# from the shared libraries the programs link, and udev told about the rule on install and
# removal.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vestra developers <vestra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure gaming keyboards, mice, mouse pads and headsets")
# One argument: separate ones would be joined by semicolons.
set(CPACK_PACKAGE_DESCRIPTION "Sets up key maps, macros, lighting, DPI, polling rate and \
profiles of keyboards and mice (by cable or through their receiver), mouse pad lighting and a \
USB headset's equaliser and microphone. A window (vestra) and a command-line tool (vestractl) \
over one core. Both can run against a built-in device emulator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not needed to run: udev applies the rule that lets the user open the devices; the Wayland
# platform plugin draws the window natively (without it, through XWayland); the font carries
# the Chinese texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev, qt6-wayland, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/contrib/debian/postinst ${CMAKE_SOURCE_DIR}/contrib/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The build keeps debug information; the package carries the programs without it.
set(CPACK_STRIP_FILES ON)
include(CPack)
