# Tests of our own ejabberd servers. Each test starts its own node through scripts/server.sh in
# a temporary folder on free loopback ports, as the current user, and stops it when it ends.
add_test(NAME server_script COMMAND bash ${PROJECT_SOURCE_DIR}/tests/server/server_script.sh
  ${PROJECT_SOURCE_DIR})
set_tests_properties(server_script PROPERTIES LABELS server TIMEOUT 120)
