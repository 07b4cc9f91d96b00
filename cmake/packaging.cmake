# `cmake --install`: per user with --prefix ~/.local, system-wide as the Debian package. The
# programs, their icon and the starter vault go to lib/arkelon/ (the installer's default
# folder too), Arkelon and arkelon-cli are linked from bin/, and the menu entry, icon and
# vault file types go below share/. The removal programs are left out: a package manager or
# install_manifest.txt removes what this installs.
set(ARKELON_LIB_DIR lib/arkelon)
install(TARGETS Arkelon arkelon-cli RUNTIME DESTINATION ${ARKELON_LIB_DIR})
install(FILES ${PROJECT_BINARY_DIR}/arkelon.png DESTINATION ${ARKELON_LIB_DIR})
install(FILES ${PROJECT_BINARY_DIR}/arkelon.png DESTINATION share/icons/hicolor/128x128/apps)

set(ARKELON_DESKTOP_FILES "$<TARGET_FILE:arkelon-desktop_files>")
set(ARKELON_STARTER_VAULT "${VAULT_TEMPLATE_DDB}")
install(CODE "set(ARKELON_DESKTOP_FILES \"${ARKELON_DESKTOP_FILES}\")
set(ARKELON_STARTER_VAULT \"${ARKELON_STARTER_VAULT}\")
set(ARKELON_LIB_DIR \"${ARKELON_LIB_DIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_desktop_files.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arkelon)
set(CPACK_PACKAGE_VENDOR "Arkelon developers")
set(CPACK_PACKAGE_CONTACT "Arkelon developers <arkelon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop document vault")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opening vaults from the desktop, launching items, e-mail and the schedule.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils, cron, fonts-liberation, espeak-ng-data")
include(CPack)
