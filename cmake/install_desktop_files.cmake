# Runs at install time, so that the menu entry names the folder installed into, DESTDIR
# (a package's staging folder) left out.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program_folder "${CMAKE_INSTALL_PREFIX}/${ARKELON_LIB_DIR}/")

# A reinstall keeps the user's starter vault with whatever they stored in it, and so does a
# removal by install_manifest.txt: the vault is left out of it.
if(NOT EXISTS "${root}/${ARKELON_LIB_DIR}/arkelon.ddb")
  message(STATUS "Installing: ${root}/${ARKELON_LIB_DIR}/arkelon.ddb")
  file(COPY_FILE "${ARKELON_STARTER_VAULT}" "${root}/${ARKELON_LIB_DIR}/arkelon.ddb")
endif()

foreach(step "entry;${root}/share/applications/arkelon-arkelon.desktop;${program_folder}"
             "mime;${root}/share/mime/packages/arkelon-vault.xml")
  list(GET step 1 file)
  message(STATUS "Installing: ${file}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${ARKELON_DESKTOP_FILES} ${step}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not write ${file}")
  endif()
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
endforeach()

file(MAKE_DIRECTORY "${root}/bin")
foreach(program Arkelon arkelon-cli)
  message(STATUS "Installing: ${root}/bin/${program}")
  file(REMOVE "${root}/bin/${program}")
  file(CREATE_LINK "../${ARKELON_LIB_DIR}/${program}" "${root}/bin/${program}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${root}/bin/${program}")
endforeach()

# Installed for real (not staged for a package, whose triggers do it), the desktop's caches
# learn the menu entry and the vault types at once.
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(update_mime update-mime-database)
  find_program(update_desktop update-desktop-database)
  if(update_mime)
    execute_process(COMMAND ${update_mime} "${root}/share/mime")
  endif()
  if(update_desktop)
    execute_process(COMMAND ${update_desktop} -q "${root}/share/applications")
  endif()
endif()
