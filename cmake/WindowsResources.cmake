# What Windows expects of a program beside its code: the application manifest (per-monitor
# DPI awareness, common controls 6, asInvoker), a version resource and an icon. The icon is
# drawn at build time (tools/icon/make_icon.sh); nothing of it is committed.
#
#   tastiera_windows_resources(TARGET ICON style DESCRIPTION "text")
set(_tastiera_resources_dir "${CMAKE_CURRENT_LIST_DIR}")

function(tastiera_windows_resources target)
  cmake_parse_arguments(R "" "ICON;DESCRIPTION" "" ${ARGN})
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}-resources")
  set(PROGRAM_NAME "${target}")
  set(PROGRAM_DESCRIPTION "${R_DESCRIPTION}")
  set(ICON_FILE "${dir}/${target}.ico")
  set(MANIFEST_FILE "${dir}/${target}.manifest")
  configure_file("${_tastiera_resources_dir}/program.manifest.in" "${MANIFEST_FILE}" @ONLY)
  configure_file("${_tastiera_resources_dir}/program.rc.in" "${dir}/${target}.rc" @ONLY)
  set(make_icon "${PROJECT_SOURCE_DIR}/tools/icon/make_icon.sh")
  add_custom_command(
    OUTPUT "${ICON_FILE}"
    COMMAND "${make_icon}" "${R_ICON}" "${ICON_FILE}"
    DEPENDS "${make_icon}"
    COMMENT "Drawing the icon of ${target}"
    VERBATIM)
  set_source_files_properties("${dir}/${target}.rc" PROPERTIES
    OBJECT_DEPENDS "${ICON_FILE};${MANIFEST_FILE}")
  target_sources(${target} PRIVATE "${dir}/${target}.rc")
endfunction()
