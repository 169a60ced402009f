# The Debian package, from the install rules: cpack -G DEB in a build folder
# gives velgora_<version>_<architecture>.deb with the program, velgora-cli,
# their manual pages, the desktop entry and the icon. dpkg-shlibdeps (dpkg-dev) works out the
# libraries it depends on from the programs themselves.
set(CPACK_PACKAGE_NAME velgora)
set(CPACK_PACKAGE_VENDOR "The Velgora team")
set(CPACK_PACKAGE_CONTACT "The Velgora team <velgora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of dome-shaped parachute canopies")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Velgora designs the canopy of a dome-shaped parachute for the bottle-rocket\n"
  "event of a school science competition: from six numbers it lays out the\n"
  "flat outline of one gore panel, the overhang arc, areas, volume and\n"
  "material mass. velgora-cli does the same without windows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What Debian asks of every package: its copyright and, for a package made
# here, the changelog, compressed as dpkg would.
include(GNUInstallDirs)
set(velgora_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/velgora)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
execute_process(
  COMMAND gzip -9 --no-name --stdout ${PROJECT_BINARY_DIR}/changelog
  OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${velgora_doc_dir})
# A manual page for each program, compressed the same way.
foreach(page velgora velgora-cli)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page}.1 ${PROJECT_BINARY_DIR}/${page}.1 @ONLY)
  execute_process(
    COMMAND gzip -9 --no-name --stdout ${PROJECT_BINARY_DIR}/${page}.1
    OUTPUT_FILE ${PROJECT_BINARY_DIR}/${page}.1.gz
    COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${PROJECT_BINARY_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

include(CPack)
