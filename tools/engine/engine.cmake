# kolvaro-engine: the computer player on stdin/stdout. The protocol is a library of its own so
# the tests drive it directly; the command lands next to the game binary in the build folder.
add_library(kolvaro_engine_protocol STATIC ${PROJECT_SOURCE_DIR}/tools/engine/engine_protocol.cpp
  ${PROJECT_SOURCE_DIR}/tools/engine/go_command.cpp)
target_link_libraries(kolvaro_engine_protocol PUBLIC kolvaro_tool_common kolvaro_engine_core)

add_executable(kolvaro-engine ${PROJECT_SOURCE_DIR}/tools/engine/main.cpp)
target_link_libraries(kolvaro-engine PRIVATE kolvaro_engine_protocol)
set_target_properties(kolvaro-engine PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
