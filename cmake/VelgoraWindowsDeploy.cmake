# What a Windows installation holds beside the two programs, laid out as Qt
# looks for it: the Qt DLLs and MinGW-w64's C++ runtime in the programs'
# folder, the platform plugin in platforms/ and the style in styles/. No
# qt.conf: Qt finds its plugins beside the program by itself.
#   cmake --install build/windows --prefix <folder>
foreach(module Core Gui Widgets PrintSupport Charts OpenGL OpenGLWidgets)
  if(TARGET Qt6::${module})
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
  endif()
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

# One C++ runtime for the programs and Qt: the toolchain's own DLLs.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${dll}")
  endif()
  install(FILES ${path} DESTINATION .)
  get_filename_component(folder ${path} DIRECTORY)
  list(APPEND VELGORA_MINGW_RUNTIME_DIRS ${folder})
endforeach()
list(REMOVE_DUPLICATES VELGORA_MINGW_RUNTIME_DIRS)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
