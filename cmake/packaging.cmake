# The Debian package of the installed program (`make package`), built with CPack from the
# packaged build: the same install rules stage the files, and CPack runs dpkg-shlibdeps on the
# executable for its dependencies.
if(NOT PINCHLET_PACKAGED OR NOT PINCHLET_OS STREQUAL x11)
  return()
endif()

set(PINCHLET_APP_ID app.pinchlet.Pinchlet)
set(PINCHLET_HOMEPAGE https://pinchlet.app)
set(PINCHLET_MAINTAINER "Pinchlet developers <developers@pinchlet.app>")
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# A release is dated by its last commit, so that the same checkout packs the same files.
execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
if(git_status EQUAL 0 AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
endif()
string(TIMESTAMP PINCHLET_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP PINCHLET_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The copyright file: the holder and the terms of LICENSE in Debian's machine-readable form.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license}")
set(PINCHLET_COPYRIGHT ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*\nCopyright[^\n]*\n\n" "" terms "${license}")
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
set(PINCHLET_LICENSE_TEXT " ${terms}")

configure_file(packaging/desktop-entry.desktop.in ${packaging_out}/${PINCHLET_APP_ID}.desktop @ONLY)
configure_file(packaging/metainfo.xml.in ${packaging_out}/${PINCHLET_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/copyright.in ${packaging_out}/copyright @ONLY)
configure_file(packaging/pinchlet.1.in ${packaging_out}/pinchlet.1 @ONLY)
configure_file(packaging/changelog.in ${packaging_out}/changelog @ONLY)

# Debian keeps manual pages and changelogs compressed, without a time stamp in the gzip header.
foreach(doc pinchlet.1 changelog)
  add_custom_command(OUTPUT ${packaging_out}/${doc}.gz
    COMMAND gzip -9nkf ${packaging_out}/${doc}
    DEPENDS ${packaging_out}/${doc})
endforeach()

# The icon, drawn from the crab's sprite grid by a small program of our own.
add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE pinchlet_base Qt6::Gui)
add_custom_command(OUTPUT ${packaging_out}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packaging_out}/icons
  COMMAND make_icons ${packaging_out}/icons ${PINCHLET_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${packaging_out}/icons.stamp
  DEPENDS make_icons)
add_custom_target(package_files ALL
  DEPENDS ${packaging_out}/icons.stamp ${packaging_out}/pinchlet.1.gz ${packaging_out}/changelog.gz)

install(FILES ${packaging_out}/${PINCHLET_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${packaging_out}/${PINCHLET_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${packaging_out}/icons/hicolor DESTINATION share/icons)
install(FILES ${packaging_out}/pinchlet.1.gz DESTINATION share/man/man1)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz DESTINATION share/doc/pinchlet)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinchlet)
set(CPACK_PACKAGE_VENDOR "Pinchlet developers")
set(CPACK_PACKAGE_CONTACT ${PINCHLET_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pixel-art crab that lives on your desktop")
set(CPACK_PACKAGE_DESCRIPTION "\
Pinchlet is a desktop pet: a small crab at the bottom of the screen, in a
window where only the crab itself shows. It walks, hops, falls and bounces,
climbs onto the top edges of other windows and rides them. Drag it, throw it
or click it to cheer it up; it greets, reminds you to drink water and to sit
up straight, and sulks when neglected.

With an API key for OpenRouter, Google Gemini or Mistral it makes short
remarks about what you are working on.

In a Wayland session it runs through XWayland. On GNOME it stands on every
window once its GNOME Shell extension (installed with it) is turned on with
gnome-extensions enable; on KDE Plasma it loads a KWin script of its own;
on sway it reads sway's IPC socket; elsewhere it stands on the windows of X11
programs only.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PINCHLET_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The emoji font, the Secret Service, a screenshot tool and what opens the download page in the
# browser: each feature that needs one is quietly off without it (the pet gives the page's address
# instead), so they are recommended rather than required. A tray to reach the pet through when the
# crab is out of sight: GNOME's only with its AppIndicator extension; the other desktops' panels
# host the icon themselves, so any of them will do.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-noto-color-emoji, gnome-keyring, scrot | imagemagick | gnome-screenshot, xdg-utils, gnome-shell-extension-appindicator | plasma-workspace | xfce4-panel | mate-panel | cinnamon | lxqt-panel | lxpanel | tint2 | trayer")
# The desktop tools: the pet asks the X server itself through the X libraries it depends on, and
# runs these only where it cannot open the display with them (xprintidle also where nothing else
# tells the idle time).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wmctrl, xdotool, xprintidle")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(${CMAKE_CURRENT_LIST_DIR}/runtime-loaded-depends.cmake)
pinchlet_runtime_loaded_depends(CPACK_DEBIAN_PACKAGE_DEPENDS
  ${BASE_SOURCES} ${PLATFORM_SOURCES} ${AI_SOURCES} ${APP_SOURCES} src/main.cpp)
include(CPack)
