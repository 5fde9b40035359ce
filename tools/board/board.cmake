# kolvaro-board: the formation author's command; it links only headless parts (the rules, the
# formations core and the records) and lands next to the game binary in the build folder.
add_executable(kolvaro-board
  ${PROJECT_SOURCE_DIR}/tools/board/main.cpp
  ${PROJECT_SOURCE_DIR}/tools/board/text_form.cpp)
target_link_libraries(kolvaro-board PRIVATE kolvaro_tool_common kolvaro_records_core)
set_target_properties(kolvaro-board PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The rules and records tests run the built command as a black box: build it before them.
function(kolvaro_board_before_tests)
  foreach(area test_rules test_records)
    if(TARGET ${area})
      add_dependencies(${area} kolvaro-board)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kolvaro_board_before_tests)
