# The Debian package: what dpkg and apt show of it, and where it installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VENDOR "The Kestrova developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrova is a desktop calculator for lathe operators who cut screw threads with
change gears. Given the leadscrew, the thread wanted, the pitch error that is
acceptable, a kludge factor and the teeth of up to 24 change gears, it lists
every compound and simple gear train that cuts the thread within the error.
.
The package holds the window program, kestrova, and for the terminal
${command_line_list}.")
set(CPACK_PACKAGE_CONTACT "Kestrova maintainers <${KESTROVA_CONTACT_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KESTROVA_WEBSITE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
