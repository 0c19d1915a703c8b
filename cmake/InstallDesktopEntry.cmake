# Run by `cmake --install`: writes the desktop entry naming the installed Read, under the prefix
# given at install time (`--prefix`), and installs it into the user's applications folder.
set(READ_PROGRAM "${CMAKE_INSTALL_PREFIX}/${SPEAKDESK_PROGRAM_FOLDER}/Read")
configure_file("${SPEAKDESK_DESKTOP_TEMPLATE}" "${SPEAKDESK_DESKTOP_ENTRY}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${SPEAKDESK_DESKTOP_ENTRY}")
