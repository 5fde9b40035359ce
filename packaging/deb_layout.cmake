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
