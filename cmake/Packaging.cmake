# What a Debian package of the finder holds besides the programs, and the package itself
# (cpack -G DEB in a build folder).

find_program(GZIP gzip REQUIRED)
set(compressed_docs)
# Manual pages and the changelog are installed compressed, without timestamps.
foreach(page morva-finder morva-find morva-sim)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1)
  set(target ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${GZIP} -9nc ${source} > ${target}
    DEPENDS ${source} VERBATIM)
  list(APPEND compressed_docs ${target})
  install(FILES ${target} DESTINATION share/man/man1)
endforeach()
set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/docs/changelog.Debian > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/changelog.Debian VERBATIM)
list(APPEND compressed_docs ${changelog})
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})

# The README, to which the finder's report points when nothing is found, as it is shipped:
# its links to the source tree's files made plain text.
set(shipped_readme ${PROJECT_BINARY_DIR}/doc/README.md)
add_custom_command(OUTPUT ${shipped_readme}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/README.md -DTARGET=${shipped_readme}
          -DMANUALS_INSTALLED=ON -P ${PROJECT_SOURCE_DIR}/cmake/ShippedReadme.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/ShippedReadme.cmake VERBATIM)
add_custom_target(shipped_readme ALL DEPENDS ${shipped_readme})
install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/docs/copyright ${shipped_readme}
        DESTINATION share/doc/morva-finder)
# The component id is reverse-DNS under the reserved .invalid domain of the package
# contact: the project has no web home, so the metainfo names no addresses (no
# screenshots, no homepage) until it has one.
install(FILES ${PROJECT_SOURCE_DIR}/app/res/morva-finder.metainfo.xml DESTINATION share/metainfo
        RENAME invalid.morva_finder.finder.metainfo.xml)

# The watch service: its unit (off until enabled), its options as a conffile, and the
# scripts that make its user and link its metrics file for the node exporter.
install(FILES ${PROJECT_SOURCE_DIR}/tools/morva-find/service/morva-find-watch.service
        DESTINATION /lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/tools/morva-find/service/morva-find-watch.default
        DESTINATION /etc/default RENAME morva-find-watch)
# The Python package, where Debian's python3 imports it from: import morva.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/morva DESTINATION /usr/lib/python3/dist-packages
        FILES_MATCHING PATTERN "*.py" PATTERN "py.typed" PATTERN "__pycache__" EXCLUDE)
# The JSON schemas that morva-find's --json and --watch --json outputs follow.
install(FILES ${PROJECT_SOURCE_DIR}/docs/schema/morva-find-search.schema.json
              ${PROJECT_SOURCE_DIR}/docs/schema/morva-find-watch.schema.json
        DESTINATION share/doc/morva-finder/schema)
# Prometheus alert rules for the metrics, an example to copy.
install(FILES ${PROJECT_SOURCE_DIR}/tools/morva-find/service/morva-alerts.yml
        DESTINATION share/doc/morva-finder/examples)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/cmake/debian/conffiles ${PROJECT_SOURCE_DIR}/cmake/debian/postinst
    ${PROJECT_SOURCE_DIR}/cmake/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morva-finder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "morva-finder developers <developers@morva-finder.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find morva measuring and data-logging devices on the network")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "morva-finder searches the computer's IPv4 networks for morva devices,
reports every device that answers with its address, names, serial number
and firmware version, and opens a device's web page in the browser.

The package also holds morva-find, the same search for terminals and
scripts, and morva-sim, which simulates devices for trying and testing.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The finder opens devices through xdg-open: without it no device can be opened.
# The Python module (import morva) needs python3, which a desktop has.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, adduser, python3")
# The accessibility bridge is loaded only when a screen reader is in use.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libatk-bridge2.0-0")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
