# End-to-end tests: every tests/e2e/*.sh is one ctest, labelled e2e, run with the build folder
# as its first argument and the source folder as its second. They may run beside the unit tests;
# the online ones share TCP port 11686 and the real-window ones start Xvfb displays (xvfb-run -a
# can race for a display number), so each group runs one at a time.
# tests/e2e/xvfb.sh is not a test: the real-window scripts source it to start their display.
file(GLOB E2E_SCRIPTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/e2e/*.sh)
list(FILTER E2E_SCRIPTS EXCLUDE REGEX "/xvfb\\.sh$")
foreach(script ${E2E_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e_${name} COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set(locks "")
  if(name MATCHES "^online")
    list(APPEND locks kolvaro_port_11686)
  endif()
  file(READ ${script} body)
  if(body MATCHES "xvfb-run|tests/e2e/xvfb\\.sh")
    list(APPEND locks xvfb_display)
  endif()
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 300)
  if(locks)
    set_tests_properties(e2e_${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
endforeach()
