# `cmake --install`: the program folder, laid out as the programs expect to find each other,
# under a prefix the user owns (so that Update can replace Read), and the desktop menu entry.

set(SPEAKDESK_PROGRAM_FOLDER "lib/speakdesk" CACHE STRING "The program folder below the install prefix")
set(folder "${SPEAKDESK_PROGRAM_FOLDER}")

# The menu entry quotes Read's path; these characters would need escapes there that menus read
# unevenly. Checked before anything is installed.
install(CODE [[
if(CMAKE_INSTALL_PREFIX MATCHES "[\"`$\\]")
  message(FATAL_ERROR "The install prefix ${CMAKE_INSTALL_PREFIX} holds \" ` $ or \\; choose another one.")
endif()
]])
install(TARGETS Read Update speakdesk-convert speakdesk-synthesizer RUNTIME DESTINATION "${folder}")
install(TARGETS Wordvault platform-document-readers LIBRARY DESTINATION "${folder}")
install(FILES "${CMAKE_BINARY_DIR}/bin/wvd.dat" DESTINATION "${folder}")
install(PROGRAMS "${CMAKE_BINARY_DIR}/bin/Run.bat" DESTINATION "${folder}")
# The updater's settings, every line a comment: the defaults, written out for an administrator.
install(FILES updater/Update.ini DESTINATION "${folder}")

install(FILES reader/resources/Read.png DESTINATION share/icons/hicolor/64x64/apps RENAME speakdesk.png)
install(CODE "set(SPEAKDESK_PROGRAM_FOLDER \"${folder}\")
set(SPEAKDESK_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/reader/speakdesk.desktop.in\")
set(SPEAKDESK_DESKTOP_ENTRY \"${CMAKE_BINARY_DIR}/speakdesk.desktop\")")
install(SCRIPT cmake/InstallDesktopEntry.cmake)
