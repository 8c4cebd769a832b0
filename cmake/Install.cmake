# What `cmake --install` puts where, and the Debian package made of it by
# `cpack -G DEB`. Included by the top-level project after every subfolder,
# so that it sees the programs that this build has (tandor needs FLTK,
# xcurconv its own folder). Paths follow the GNU layout under the prefix.
include(GNUInstallDirs)

foreach(program ${TANDOR_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(TARGET tandor_man_pages)
      install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endif()
endforeach()

# The editor's desktop entry and icon let the menu and the MIME database
# (image/x-win-bitmap) offer tandor.
if(TARGET tandor)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/tandor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(TARGET tandor_icons)
    get_target_property(icon_folder tandor_icons ICON_FOLDER)
    foreach(size ${TANDOR_ICON_SIZES})
      install(FILES ${icon_folder}/${size}x${size}/tandor.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${icon_folder}/scalable/tandor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
endif()

# The thumbnailer entry lets file managers show cursor files by their
# picture (freedesktop thumbnailers: share/thumbnailers).
if(TARGET tandor-thumbnailer)
  install(FILES ${PROJECT_SOURCE_DIR}/thumbnailer/tandor.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
endif()

# The Debian package. Its library dependencies come from dpkg-shlibdeps
# (package dpkg-dev); the desktop tools are recommended so that installing
# with apt also registers the entry with the menu and the MIME database
# through their triggers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tandor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tandor developers")
set(CPACK_PACKAGE_CONTACT "Tandor developers <tandor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Windows cursor editor and cursor/icon converters")
set(CPACK_PACKAGE_DESCRIPTION
  "tandor is an editor for Windows cursor files (.cur) with undo, zoom and a live\n"
  "pointer preview. bmpico converts 32x32 16-colour bitmaps into icons and back.\n"
  "xcurconv converts Windows cursors and animated cursors to Xcursor files and\n"
  "cursor themes, and back. tandor-thumbnailer shows cursor files as thumbnails\n"
  "in file managers.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, hicolor-icon-theme")
include(CPack)
