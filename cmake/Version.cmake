# The one version number of the programs, the installer and the portable zip: the project's
# VERSION (top CMakeLists.txt). The setting TASTIERA_VERSION (MAJOR.MINOR.PATCH) replaces it
# for one build, e.g. to make a newer installer for an upgrade test; empty means the project's.
set(TASTIERA_VERSION "" CACHE STRING
    "Version of the programs and packages (MAJOR.MINOR.PATCH); empty: the project's version")
if(TASTIERA_VERSION STREQUAL "")
  set(TASTIERA_VERSION_TEXT "${PROJECT_VERSION}")
else()
  set(TASTIERA_VERSION_TEXT "${TASTIERA_VERSION}")
endif()
if(NOT TASTIERA_VERSION_TEXT MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "TASTIERA_VERSION '${TASTIERA_VERSION_TEXT}' is not MAJOR.MINOR.PATCH")
endif()
set(TASTIERA_VERSION_MAJOR "${CMAKE_MATCH_1}")
set(TASTIERA_VERSION_MINOR "${CMAKE_MATCH_2}")
set(TASTIERA_VERSION_PATCH "${CMAKE_MATCH_3}")
foreach(_part MAJOR MINOR PATCH)
  # A part of a Windows version resource is 16 bits.
  if(TASTIERA_VERSION_${_part} GREATER 65535)
    message(FATAL_ERROR "TASTIERA_VERSION '${TASTIERA_VERSION_TEXT}': ${_part} is above 65535")
  endif()
endforeach()
# The packaging script (scripts/package.sh) reads the version of the programs it packs here.
file(WRITE "${PROJECT_BINARY_DIR}/version.txt" "${TASTIERA_VERSION_TEXT}\n")
