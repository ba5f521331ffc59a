# The Windows installer (NSIS) and the portable zip: cpack -G "NSIS;ZIP" in a Windows
# build folder. The version comes from the project() line.
# The README as it is shipped: its links to the source tree's files made plain text.
set(shipped_readme ${PROJECT_BINARY_DIR}/doc/README.md)
add_custom_command(OUTPUT ${shipped_readme}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/README.md -DTARGET=${shipped_readme}
          -P ${PROJECT_SOURCE_DIR}/cmake/ShippedReadme.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/ShippedReadme.cmake VERBATIM)
add_custom_target(shipped_readme ALL DEPENDS ${shipped_readme})
install(FILES ${shipped_readme} ${PROJECT_SOURCE_DIR}/docs/copyright DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/schema/morva-find-search.schema.json
              ${PROJECT_SOURCE_DIR}/docs/schema/morva-find-watch.schema.json
        DESTINATION schema)

set(CPACK_PACKAGE_NAME morva-finder)
set(CPACK_PACKAGE_VENDOR "The morva-finder developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Finds the morva devices on the local IPv4 networks and opens their web pages")
set(CPACK_PACKAGE_INSTALL_DIRECTORY morva-finder)
# The uninstall entry's key without the version: a newer installer finds the older
# version's entry, removes that version first and leaves one entry in "Apps & features".
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY morva-finder)
set(CPACK_PACKAGE_FILE_NAME morva-finder-${PROJECT_VERSION}-win64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/docs/copyright)
set(CPACK_STRIP_FILES ON)
# The Start menu entry: the finder, under its own name.
set(CPACK_PACKAGE_EXECUTABLES morva-finder morva-finder)

# A 64-bit installer: the programs are 64-bit, and Debian's 64-bit Wine cannot start the
# 32-bit installer that NSIS makes by default.
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!include \\\"${CMAKE_CURRENT_LIST_DIR}/InstallerMacros.nsh\\\"")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# One LZMA stream for everything: the two programs share most of their code.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_DISPLAY_NAME "morva-finder ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "morva-finder")
# The finder's icon with every image as PNG (app/res/render.sh): the installer carries it
# uncompressed.
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/res/installer.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/res/installer.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\morva-finder.exe)

# The inbound firewall rule that the installer offers and the uninstaller removes.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro MorvaOfferFirewallRule
!insertmacro MorvaWriteEstimatedSize \\\"${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\\\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro MorvaRemoveFirewallRule")

# Signing (Authenticode), when a maintainer names a code-signing certificate:
# -DMORVA_SIGN_PFX=cert.pfx, its password in the environment variable MORVA_SIGN_PASSWORD
# while cpack runs, and optionally -DMORVA_SIGN_TIMESTAMP_URL. The programs are signed
# as they are installed into the packages (after stripping, which would break a
# signature), the installer and its uninstaller by makensis itself (!finalize and
# !uninstfinalize). Without a certificate nothing is signed.
set(MORVA_SIGN_PFX "" CACHE FILEPATH "PKCS#12 code-signing certificate for the Windows packages")
set(MORVA_SIGN_TIMESTAMP_URL "" CACHE STRING "Time-stamping server for the signatures")
if(MORVA_SIGN_PFX)
  find_program(MORVA_OSSLSIGNCODE osslsigncode REQUIRED)
  set(sign_command "${CMAKE_CURRENT_LIST_DIR}/sign.sh")
  foreach(program morva-finder morva-find)
    install(CODE "execute_process(COMMAND \"${sign_command}\"
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}.exe\"
                    \"${MORVA_SIGN_PFX}\" \"${MORVA_SIGN_TIMESTAMP_URL}\" COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
  set(sign_arguments "\\\"%1\\\" \\\"${MORVA_SIGN_PFX}\\\" \\\"${MORVA_SIGN_TIMESTAMP_URL}\\\"")
  string(APPEND CPACK_NSIS_DEFINES "
!finalize '\\\"${sign_command}\\\" ${sign_arguments}' = 0
!uninstfinalize '\\\"${sign_command}\\\" ${sign_arguments}' = 0")
endif()

# CPack's NSIS template with a page that installs for all users or only for the user
# (cmake/NSIS.template.in; CPack looks for its templates in CPACK_MODULE_PATH first).
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CPACK_GENERATOR "NSIS;ZIP")
include(CPack)
