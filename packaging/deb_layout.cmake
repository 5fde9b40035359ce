# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files before the Debian package is made:
# Debian keeps games in /usr/games, so the program moves there from /usr/bin. It still finds its
# data as <its folder>/../share/kolvaro.
file(GLOB_RECURSE staged_programs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/kolvaro" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/kolvaro")
foreach(program ${staged_programs})
  get_filename_component(bin ${program} DIRECTORY)
  get_filename_component(usr ${bin} DIRECTORY)
  file(MAKE_DIRECTORY ${usr}/games)
  file(RENAME ${program} ${usr}/games/kolvaro)
  file(REMOVE_RECURSE ${bin})
endforeach()
if(NOT staged_programs)
  message(FATAL_ERROR "deb_layout: no usr/bin/kolvaro under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()

# The desktop entry names the program by the path it was staged at: it now starts it where the
# package puts it.
file(GLOB_RECURSE staged_entries LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/kolvaro.desktop")
list(FILTER staged_entries INCLUDE REGEX "/applications/kolvaro\\.desktop$")
if(NOT staged_entries)
  message(FATAL_ERROR "deb_layout: no kolvaro.desktop under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(entry ${staged_entries})
  file(READ ${entry} text)
  string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/kolvaro"
         text "${text}")
  file(WRITE ${entry} "${text}")
endforeach()
