# kolvaro-arena: games between two players with the tally. Its parts are a library of their own
# so the tests drive them directly; the command lands next to the game binary in the build
# folder and plays the run folder's shipped formations by default.
add_library(kolvaro_arena_parts STATIC
  ${PROJECT_SOURCE_DIR}/tools/arena/arena.cpp
  ${PROJECT_SOURCE_DIR}/tools/arena/arena_clock.cpp
  ${PROJECT_SOURCE_DIR}/tools/arena/child_process.cpp
  ${PROJECT_SOURCE_DIR}/tools/arena/formation_set.cpp
  ${PROJECT_SOURCE_DIR}/tools/arena/players.cpp)
target_link_libraries(kolvaro_arena_parts PUBLIC kolvaro_tool_common kolvaro_engine_core
  kolvaro_records_core)

add_executable(kolvaro-arena ${PROJECT_SOURCE_DIR}/tools/arena/main.cpp)
target_link_libraries(kolvaro-arena PRIVATE kolvaro_arena_parts)
target_compile_definitions(kolvaro-arena PRIVATE KOLVARO_ARENA_FORMATIONS="${KOLVARO_RUN_DIR}/save")
set_target_properties(kolvaro-arena PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
if(TARGET shipped_formations)
  add_dependencies(kolvaro-arena shipped_formations)
endif()

# The tools' tests drive both parts directly and start the built kolvaro-engine.
function(kolvaro_tools_tests)
  if(TARGET test_tools)
    target_link_libraries(test_tools PRIVATE kolvaro_engine_protocol kolvaro_arena_parts)
    add_dependencies(test_tools kolvaro-engine)
    if(TARGET shipped_formations)
      add_dependencies(test_tools shipped_formations)
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kolvaro_tools_tests)
