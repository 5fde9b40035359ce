# Tests of our own ejabberd servers. Each test starts its own node through scripts/server.sh in
# a temporary folder on free loopback ports, as the current user, and stops it when it ends.
add_test(NAME server_script COMMAND bash ${PROJECT_SOURCE_DIR}/tests/server/server_script.sh
  ${PROJECT_SOURCE_DIR})
set_tests_properties(server_script PROPERTIES LABELS server TIMEOUT 120)

# The XMPP client against a live server: one program, run by a script that owns the server.
file(GLOB LIVE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/server/live/*.cpp)
add_executable(xmpp_live_test ${LIVE_SOURCES})
target_link_libraries(xmpp_live_test PRIVATE kolvaro_platform_xmpp kolvaro_online GTest::gtest
  GTest::gtest_main)
add_test(NAME server_xmpp COMMAND bash ${PROJECT_SOURCE_DIR}/tests/server/xmpp_live.sh
  $<TARGET_FILE:xmpp_live_test> ${PROJECT_SOURCE_DIR})
# The live sign-ins run alone: beside the end-to-end tests a correct sign-in right after a
# refused one was once refused on a loaded machine.
set_tests_properties(server_xmpp PROPERTIES LABELS server TIMEOUT 120 RUN_SERIAL TRUE)
