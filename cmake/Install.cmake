# `cmake --install` and the .deb: the program and the files it finds beside itself in one
# folder (PREFIX/lib/kaldren), a launcher in PREFIX/bin, the desktop entry, its icons and
# the file types it opens.
include(GNUInstallDirs)
set(KALDREN_INSTALL_PROGDIR "lib/kaldren" CACHE STRING
    "Folder under the prefix for the program, its language files and help pages")

install(TARGETS kaldren-cli RUNTIME DESTINATION ${KALDREN_INSTALL_PROGDIR})
# The workbook readers, which the programs load from beside themselves when they read one.
install(TARGETS kaldren_workbooks LIBRARY DESTINATION ${KALDREN_INSTALL_PROGDIR})
# The command-line companion needs nothing beside it: a link puts it on the PATH.
file(RELATIVE_PATH KALDREN_BIN_TO_PROGDIR /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${KALDREN_INSTALL_PROGDIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ${KALDREN_BIN_TO_PROGDIR}/kaldren-cli ${CMAKE_BINARY_DIR}/install/kaldren-cli
     SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/kaldren-cli DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET kaldren)
  install(TARGETS kaldren RUNTIME DESTINATION ${KALDREN_INSTALL_PROGDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/dist/ DESTINATION ${KALDREN_INSTALL_PROGDIR})
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/create_settings_key.sh
          DESTINATION ${KALDREN_INSTALL_PROGDIR})
  # PREFIX/bin/kaldren: creates a new user's settings key, then runs the program.
  configure_file(${PROJECT_SOURCE_DIR}/desktop/kaldren-launcher.sh.in
                 ${CMAKE_BINARY_DIR}/install/kaldren @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/install/kaldren DESTINATION ${CMAKE_INSTALL_BINDIR})

  install(FILES ${PROJECT_SOURCE_DIR}/desktop/kaldren.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/kaldren-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kaldren.xml)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/kaldren-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME kaldren.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/kaldren.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
