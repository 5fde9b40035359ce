# The formations that ship with the game: each formations/shipped/<name>.txt (the text form of
# kolvaro-board) is built into <build>/shipped/<name>.board, then copied into run/save/ only
# where no file of that name exists yet, so a player's own edits are never overwritten.

if(NOT TARGET kolvaro-board)
  message(WARNING "kolvaro-board is not built; the shipped formations are left out")
  return()
endif()

file(GLOB KOLVARO_SHIPPED_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/formations/shipped/*.txt)
set(KOLVARO_SHIPPED_BUILT)
foreach(source ${KOLVARO_SHIPPED_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(built ${CMAKE_BINARY_DIR}/shipped/${name}.board)
  add_custom_command(
    OUTPUT ${built}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/shipped
    COMMAND $<TARGET_FILE:kolvaro-board> build ${source} ${built}
    DEPENDS ${source} kolvaro-board
    COMMENT "Building formation ${name}"
    VERBATIM)
  list(APPEND KOLVARO_SHIPPED_BUILT ${built})
endforeach()

# Runs on every build (a custom target is never up to date): a missing shipped formation is
# restored, an existing file of that name is left alone.
add_custom_target(shipped_formations ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_BINARY_DIR}/shipped -DTARGET_DIR=${KOLVARO_RUN_DIR}/save
          -P ${PROJECT_SOURCE_DIR}/formations/copy_missing.cmake
  DEPENDS ${KOLVARO_SHIPPED_BUILT}
  COMMENT "Copying missing shipped formations into run/save"
  VERBATIM)
# The game and its tests expect the formations in place.
add_dependencies(kolvaro shipped_formations)
