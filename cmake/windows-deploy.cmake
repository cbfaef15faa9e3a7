# The folder a Windows user unpacks: Pinchlet.exe with the Qt libraries, the platform and style
# plugins and the MinGW runtime beside it, and the same folder as a zip (`windows-package`).
set(deploy_dir ${CMAKE_BINARY_DIR}/Pinchlet)
set(deploy_zip ${CMAKE_BINARY_DIR}/Pinchlet-${PROJECT_VERSION}-windows.zip)
set(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})

set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE found
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}")
    find_file(found_${dll} ${dll} PATHS /usr/${triple}/lib /usr/${triple}/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(found ${found_${dll}})
  endif()
  list(APPEND runtime_dlls ${found})
endforeach()
# Exported for the tests, which run from the build folder with the same libraries on their path.
set(PINCHLET_WINDOWS_RUNTIME_DLLS ${runtime_dlls} CACHE INTERNAL "")

add_custom_command(OUTPUT ${deploy_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${deploy_dir} ${deploy_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${deploy_dir}/platforms ${deploy_dir}/styles
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pinchlet> ${runtime_dlls}
    ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll ${deploy_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${qt_plugins}/platforms/qwindows.dll ${deploy_dir}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy ${qt_plugins}/styles/qwindowsvistastyle.dll ${deploy_dir}/styles
  # The libraries' debugging sections and local symbols (libstdc++ alone carries over 20 MB) stay
  # out of the package; what they export is listed in their export tables, which stay.
  COMMAND ${CMAKE_STRIP} --strip-unneeded ${deploy_dir}/*.dll ${deploy_dir}/platforms/*.dll ${deploy_dir}/styles/*.dll
  COMMAND ${CMAKE_COMMAND} -E tar cf ${deploy_zip} --format=zip Pinchlet
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS pinchlet
  COMMENT "Packing Pinchlet for Windows")
add_custom_target(windows-package ALL DEPENDS ${deploy_zip})
