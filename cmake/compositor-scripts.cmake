# What the compositors of Wayland sessions run for the pet (Linux only).
if(NOT PINCHLET_OS STREQUAL x11)
  return()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/packaging/kwin/windows.js ${CMAKE_SOURCE_DIR}/packaging/gnome-shell/windows_service.js)

# The KWin script that tells the pet where the windows are in a Plasma session, built into the
# program, which loads it into KWin as it starts.
file(READ ${CMAKE_SOURCE_DIR}/packaging/kwin/windows.js KWIN_WINDOWS_SCRIPT)
configure_file(${CMAKE_SOURCE_DIR}/src/platform/wayland/kwin_windows_script.h.in
  ${CMAKE_BINARY_DIR}/generated/kwin_windows_script.h @ONLY)

# The GNOME Shell extension that tells the pet where the windows are in a Wayland session: one
# service script, wrapped once in the shell's format up to GNOME 44 and once in the module format
# of GNOME 45 and later, each under a UUID of its own (a shell loads only the one made for it).
# Both are generated into share/ of the build tree, where the tests point the shell at them.
set(PINCHLET_EXTENSIONS_DIR ${CMAKE_BINARY_DIR}/share/gnome-shell/extensions)
file(READ ${CMAKE_SOURCE_DIR}/packaging/gnome-shell/windows_service.js WINDOWS_SERVICE)
function(pinchlet_shell_extension EXTENSION_UUID template SHELL_VERSIONS)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/gnome-shell/${template}
    ${PINCHLET_EXTENSIONS_DIR}/${EXTENSION_UUID}/extension.js @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/gnome-shell/metadata.json.in
    ${PINCHLET_EXTENSIONS_DIR}/${EXTENSION_UUID}/metadata.json @ONLY)
  install(DIRECTORY ${PINCHLET_EXTENSIONS_DIR}/${EXTENSION_UUID} DESTINATION share/gnome-shell/extensions)
endfunction()
pinchlet_shell_extension(pinchlet-windows-legacy@pinchlet.app extension-legacy.js.in
  [["40", "41", "42", "43", "44"]])
pinchlet_shell_extension(pinchlet-windows@pinchlet.app extension.js.in
  [["45", "46", "47", "48", "49", "50"]])
