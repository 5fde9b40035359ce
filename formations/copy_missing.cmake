# cmake -DSOURCE_DIR=... -DTARGET_DIR=... -P copy_missing.cmake
# Copies every .board of SOURCE_DIR into TARGET_DIR unless a file of that name is already there.
file(MAKE_DIRECTORY ${TARGET_DIR})
file(GLOB boards ${SOURCE_DIR}/*.board)
foreach(board ${boards})
  get_filename_component(name ${board} NAME)
  if(NOT EXISTS ${TARGET_DIR}/${name})
    file(COPY ${board} DESTINATION ${TARGET_DIR})
  endif()
endforeach()
