# kolvaro-tune: fits the engine's evaluation weights on positions from self-play games and
# writes engine/weights.inc. Run by hand (see the README); not part of the tests.
add_executable(kolvaro-tune ${PROJECT_SOURCE_DIR}/tools/tune/tune.cpp)
target_link_libraries(kolvaro-tune PRIVATE kolvaro_formations_core kolvaro_engine_core)
set_target_properties(kolvaro-tune PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
