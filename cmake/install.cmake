# What `cmake --install` puts under the prefix, and the Debian package made
# from it with CPack:
#
#   bin/vtpro, bin/vt-config            the program and its settings tool
#   libexec/vantrel-pro/vt-fetch        the fetch helper
#   share/vantrel-pro/ruffle/           Ruffle's files and the movie host page
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man1/
#   share/doc/vantrel-pro/              copyright and changelog
#
# The program finds the helper and the movie files relative to its own folder
# (platform/installlayout), so the prefix can be moved after installing.
include(GNUInstallDirs)

set(VT_DATA_SUBDIR "${CMAKE_INSTALL_DATADIR}/vantrel-pro")
set(VT_LIBEXEC_SUBDIR "${CMAKE_INSTALL_LIBEXECDIR}/vantrel-pro")
# The paths from the programs' folder to the helper's and the data's.
file(RELATIVE_PATH VT_REL_LIBEXEC "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBEXECDIR}/vantrel-pro")
file(RELATIVE_PATH VT_REL_DATA "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/vantrel-pro")

# Icons: one hand-drawn SVG, rendered to the hicolor sizes at build time.
find_program(VT_RSVG_CONVERT rsvg-convert REQUIRED)
set(VT_ICON_SVG "${CMAKE_SOURCE_DIR}/data/icons/vantrel-pro.svg")
set(VT_ICON_SIZES 16 32 48 64 128 256)
set(VT_ICON_DIR "${CMAKE_BINARY_DIR}/icons")
set(VT_ICON_PNGS)
foreach(size IN LISTS VT_ICON_SIZES)
  set(png "${VT_ICON_DIR}/${size}/vantrel-pro.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VT_ICON_DIR}/${size}"
    COMMAND ${VT_RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${VT_ICON_SVG}"
    DEPENDS "${VT_ICON_SVG}"
    VERBATIM)
  list(APPEND VT_ICON_PNGS "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(vt-icons ALL DEPENDS ${VT_ICON_PNGS})
install(FILES "${VT_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# Man pages and the changelog, compressed as Debian wants them.
find_program(VT_GZIP gzip REQUIRED)
set(VT_DOC_DIR "${CMAKE_BINARY_DIR}/doc")
set(VT_DOC_OUTPUTS)
foreach(page vtpro.1 vt-config.1)
  add_custom_command(
    OUTPUT "${VT_DOC_DIR}/${page}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VT_DOC_DIR}"
    COMMAND ${VT_GZIP} -9nc "${CMAKE_SOURCE_DIR}/data/man/${page}" > "${VT_DOC_DIR}/${page}.gz"
    DEPENDS "${CMAKE_SOURCE_DIR}/data/man/${page}")
  list(APPEND VT_DOC_OUTPUTS "${VT_DOC_DIR}/${page}.gz")
  install(FILES "${VT_DOC_DIR}/${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
add_custom_command(
  OUTPUT "${VT_DOC_DIR}/changelog.gz"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${VT_DOC_DIR}"
  COMMAND ${VT_GZIP} -9nc "${CMAKE_SOURCE_DIR}/data/changelog" > "${VT_DOC_DIR}/changelog.gz"
  DEPENDS "${CMAKE_SOURCE_DIR}/data/changelog")
list(APPEND VT_DOC_OUTPUTS "${VT_DOC_DIR}/changelog.gz")
add_custom_target(vt-docs ALL DEPENDS ${VT_DOC_OUTPUTS})
set(VT_DOC_SUBDIR "${CMAKE_INSTALL_DATADIR}/doc/vantrel-pro")
install(FILES "${VT_DOC_DIR}/changelog.gz" "${CMAKE_SOURCE_DIR}/data/copyright" DESTINATION "${VT_DOC_SUBDIR}")

install(TARGETS vtpro vt-config RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS vt-fetch RUNTIME DESTINATION "${VT_LIBEXEC_SUBDIR}")
install(FILES data/example.vantrel.VantrelPro.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES data/example.vantrel.VantrelPro.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
if(VT_RUFFLE_FOUND)
  install(FILES ${VT_RUFFLE_INSTALL_FILES} DESTINATION "${VT_DATA_SUBDIR}/ruffle")
endif()

# The Debian package: cpack -G DEB in a Release build.
set(CPACK_PACKAGE_NAME "vantrel-pro")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Vantrel Pro developers <dev@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser that speeds up friend requests, comments and messages")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vantrel.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary line comes from CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vantrel Pro is a single-window web browser for members of a social network.\n"
  "Members are queued from their profile links with a key press and the Speed\n"
  "button then opens the add-friend, comment or message page for each in turn.\n"
  "A composer builds font tags for comment text, and movie panels play the\n"
  "publisher's promotional movies with Ruffle.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_GENERATOR "DEB")
include(CPack)
