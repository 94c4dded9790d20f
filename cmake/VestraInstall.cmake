# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts under the prefix besides the two programs (installed by their
# own folders into bin/): the shipped data folders, the desktop entry, the icon, the AppStream
# metainfo, the manual pages and the generated udev rule. The programs look for their data in
# <their folder>/../share/vestra, so bin/ and share/vestra/ keep this fixed relation.
include(GNUInstallDirs)

install(DIRECTORY DefaultData skin DESTINATION share/vestra)
install(DIRECTORY Font DESTINATION share/vestra OPTIONAL)

install(FILES ${VESTRA_UDEV_RULE} DESTINATION ${VESTRA_UDEV_RULES_DIR})

set(VESTRA_APP_ID org.vestra.Vestra)
set(desktop_dir ${CMAKE_SOURCE_DIR}/contrib/desktop)
install(FILES ${desktop_dir}/${VESTRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${desktop_dir}/${VESTRA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/contrib/${VESTRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/contrib/${VESTRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence where Debian looks for it (a machine-readable copyright file), beside its text.
configure_file(${CMAKE_SOURCE_DIR}/contrib/debian/copyright.in ${CMAKE_BINARY_DIR}/contrib/copyright
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/contrib/copyright LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

# The icon is drawn once as SVG; the fixed sizes are rendered from it.
set(icon_root ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${desktop_dir}/vestra.svg DESTINATION ${icon_root}/scalable/apps
        RENAME ${VESTRA_APP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert)
set(VESTRA_ICON_SIZES 48 128)
if(RSVG_CONVERT)
  set(icon_pngs)
  foreach(size IN LISTS VESTRA_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/contrib/icons/${size}/${VESTRA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/contrib/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${desktop_dir}/vestra.svg
      DEPENDS ${desktop_dir}/vestra.svg)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${icon_root}/${size}x${size}/apps)
  endforeach()
  add_custom_target(vestra_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert not found: only the scalable icon is installed")
endif()

# Manual pages, written in scdoc; the version comes from the project.
find_program(SCDOC scdoc)
if(SCDOC)
  set(man_pages)
  foreach(page vestra vestractl)
    set(source ${CMAKE_BINARY_DIR}/doc/man/${page}.1.scd)
    set(man ${CMAKE_BINARY_DIR}/doc/man/${page}.1)
    configure_file(${CMAKE_SOURCE_DIR}/doc/man/${page}.1.scd ${source} @ONLY)
    add_custom_command(OUTPUT ${man}
      COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${SCDOC} ${source} ${man}
      DEPENDS ${source} VERBATIM)
    list(APPEND man_pages ${man})
    install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(vestra_man_pages ALL DEPENDS ${man_pages})
else()
  message(WARNING "scdoc not found: the manual pages are not built")
endif()
