# What a Windows user downloads (`windows-package`): Pinchlet-<version>-windows.zip, holding the
# folder Pinchlet/ with Pinchlet.exe, one file with Qt, its windows platform plugin and the MinGW
# runtime linked in, and beside it the licence texts of what is inside (licences/). That needs the
# static Qt that scripts/windows/setup.sh builds; with a shared Qt (a native Windows build against
# MSYS2's) there is no package, only the program and its tests.
get_target_property(qt_core_type Qt6::Core TYPE)
if(NOT qt_core_type STREQUAL STATIC_LIBRARY)
  message(STATUS "Qt is shared here: no Windows package, which needs a static Qt")
  return()
endif()
set(deploy_dir ${CMAKE_BINARY_DIR}/Pinchlet)
set(deploy_zip ${CMAKE_BINARY_DIR}/Pinchlet-${PROJECT_VERSION}-windows.zip)
# The licence texts, gathered by scripts/windows/setup.sh beside the libraries it builds.
set(licences_dir $ENV{HOME}/.cache/pinchlet/licences)
if(DEFINED ENV{PINCHLET_CACHE})
  set(licences_dir $ENV{PINCHLET_CACHE}/licences)
endif()
file(GLOB licence_files CONFIGURE_DEPENDS ${licences_dir}/*.txt)
if(NOT licence_files)
  message(FATAL_ERROR "No licence texts in ${licences_dir}: run scripts/windows/setup.sh")
endif()

add_custom_command(OUTPUT ${deploy_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${deploy_dir} ${deploy_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${deploy_dir}/licences
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${deploy_dir}/licences/Pinchlet.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licence_files} ${deploy_dir}/licences
  # Symbols and debugging sections stay out of the package.
  COMMAND ${CMAKE_STRIP} --strip-all -o ${deploy_dir}/Pinchlet.exe $<TARGET_FILE:pinchlet>
  COMMAND ${CMAKE_COMMAND} -E tar cf ${deploy_zip} --format=zip Pinchlet
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS pinchlet ${licence_files} ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Packing Pinchlet for Windows")
add_custom_target(windows-package ALL DEPENDS ${deploy_zip})
