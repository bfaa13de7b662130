# Installing Twindle as a desktop program: the executable, its sound, Progress window and own-sets
# modules, its desktop entry, icons in the hicolor theme and AppStream metainfo; `make package` turns the same rules into a .deb.
include(GNUInstallDirs)

set(TWINDLE_APP_ID org.twindle.Twindle)

install(TARGETS twindle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Every module added by twindle_add_module, into the folder the program looks in.
get_property(twindle_modules GLOBAL PROPERTY TWINDLE_MODULES)
install(TARGETS ${twindle_modules} LIBRARY DESTINATION ${TWINDLE_MODULE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/linux/${TWINDLE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/linux/${TWINDLE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# A shared set file, application/x-twindle-set (*.twindle), opens in the game and shows its icon.
install(FILES ${PROJECT_SOURCE_DIR}/app/linux/${TWINDLE_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size 32 48 64 128 256)
  set(icon ${PROJECT_SOURCE_DIR}/assets/window/twindle-${size}.png)
  if(EXISTS ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TWINDLE_APP_ID}.png)
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
            RENAME application-x-twindle-set.png)
  endif()
endforeach()
# A school's administrator sets up its PostgreSQL server with this file (README, "In a school").
install(FILES ${PROJECT_SOURCE_DIR}/share/twindle-school.sql DESTINATION ${CMAKE_INSTALL_DATADIR}/twindle)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CREDITS.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Twindle developers <twindle@twindle.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-matching memory game for children and grown-ups")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game's own voice (flite, in the speech module) is named as well as found by shlibdeps, as it
# is what a game without speech-dispatcher speaks with; speech-dispatcher's client library is
# linked, and the server is the desktop's own. Qt SQL's drivers are plugins Qt loads at run time,
# which shlibdeps cannot see: SQLite's for the record of games, and PostgreSQL's for a school's
# server, which only a school's machines need.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, libspeechd2, libflite1, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
