# kolvaro-netsoak: random online games between two processes over loopback, comparing the two
# boards after every code. No window; the match rules, the action channel and the real TCP link.
add_executable(kolvaro-netsoak ${PROJECT_SOURCE_DIR}/tools/netsoak/netsoak.cpp)
target_link_libraries(kolvaro-netsoak PRIVATE kolvaro_game)
