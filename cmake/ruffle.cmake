# Movie panels: Ruffle's files and the panel's host page beside the program.
#
#   include(cmake/ruffle.cmake)
#   add_dependencies(<target that plays movies> ruffle-files)
#
# Copies the panel's host page and Ruffle (from node_modules, installed by
# scripts/install-deps) into ${VT_RUFFLE_DIR} = ${CMAKE_BINARY_DIR}/ruffle,
# which the program finds beside itself or one folder up. Without
# node_modules the build still works and the panels show the movie's address.
#
# Writes ${VT_GENERATED_DIR}/ruffle/rufflefiles.h, the names of the files the
# folder holds (the package's and the host page's): the panels' local-file
# fence lets a panel read these and nothing else.

get_filename_component(_vt_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(VT_RUFFLE_DIR "${CMAKE_BINARY_DIR}/ruffle" CACHE INTERNAL "Ruffle's files and the movie panel's host page")
set(_vt_ruffle_src "${_vt_root}/node_modules/@ruffle-rs/ruffle")

file(GLOB _vt_ruffle_files CONFIGURE_DEPENDS
  "${_vt_ruffle_src}/ruffle.js"
  "${_vt_ruffle_src}/core.ruffle.*.js"
  "${_vt_ruffle_src}/*.wasm"
  "${_vt_ruffle_src}/LICENSE*"
  "${_vt_ruffle_src}/package.json")
set(_vt_page_files "${_vt_root}/src/ruffle/vtmovie.html" "${_vt_root}/src/ruffle/vtmovie.js")

set(VT_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated" CACHE INTERNAL "Sources the configure step writes")
set(_vt_names "")
foreach(_f IN LISTS _vt_ruffle_files _vt_page_files)
  get_filename_component(_name "${_f}" NAME)
  string(APPEND _vt_names "    \"${_name}\",\n")
endforeach()
file(CONFIGURE OUTPUT "${VT_GENERATED_DIR}/ruffle/rufflefiles.h" CONTENT
"#pragma once
// Written by cmake/ruffle.cmake: the files of the movie player's folder, the
// pinned Ruffle package's and the host page's.
inline constexpr const char *kRuffleFolderFiles[] = {
@_vt_names@};
" @ONLY)

if(_vt_ruffle_files)
  set(VT_RUFFLE_FOUND TRUE CACHE INTERNAL "")
  set(_vt_outputs)
  foreach(_f IN LISTS _vt_ruffle_files _vt_page_files)
    get_filename_component(_name "${_f}" NAME)
    add_custom_command(
      OUTPUT "${VT_RUFFLE_DIR}/${_name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${VT_RUFFLE_DIR}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_f}" "${VT_RUFFLE_DIR}/${_name}"
      DEPENDS "${_f}"
      VERBATIM)
    list(APPEND _vt_outputs "${VT_RUFFLE_DIR}/${_name}")
  endforeach()
  add_custom_target(ruffle-files ALL DEPENDS ${_vt_outputs})
  # cmake/install.cmake installs the same files under share/vantrel-pro/ruffle.
  set(VT_RUFFLE_INSTALL_FILES ${_vt_ruffle_files} ${_vt_page_files})
else()
  set(VT_RUFFLE_FOUND FALSE CACHE INTERNAL "")
  message(STATUS "Ruffle not found in ${_vt_ruffle_src} (run scripts/install-deps): "
                 "movie panels will show the movie's address")
  add_custom_target(ruffle-files)
endif()
