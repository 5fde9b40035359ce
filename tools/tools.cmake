# Tools built with the game: the asset generator (fills run/data), kolvaro-board, the engine on
# stdin/stdout and the arena.

# What the command-line tools share (reading a formation file as a match reads it).
add_library(kolvaro_tool_common STATIC ${PROJECT_SOURCE_DIR}/tools/common/formation_file.cpp)
target_link_libraries(kolvaro_tool_common PUBLIC kolvaro_match)

include(${PROJECT_SOURCE_DIR}/tools/artgen/artgen.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/tools/board/board.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/formations/shipped.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/tools/netsoak/netsoak.cmake OPTIONAL)
# The weight fitting is run by hand from the normal build; the sanitizer build leaves it out.
if(NOT KOLVARO_SANITIZE)
  include(${PROJECT_SOURCE_DIR}/tools/tune/tune.cmake OPTIONAL)
endif()
include(${PROJECT_SOURCE_DIR}/tools/engine/engine.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/tools/arena/arena.cmake OPTIONAL)
