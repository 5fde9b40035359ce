# Tools built with the game: the asset generator (fills run/data) and kolvaro-board.
include(${PROJECT_SOURCE_DIR}/tools/artgen/artgen.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/tools/board/board.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/formations/shipped.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/tools/netsoak/netsoak.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/tools/tune/tune.cmake OPTIONAL)
