# Every test that reaches CUPS uses one private scheduler for the run
# (scripts/test-cupsd.sh), never the machine's: the cups_scheduler fixture
# starts it in the build tree (in /tmp when that path is too long for a socket)
# and ends it, removing its queues, after the last
# test that needs it. Tests find it through CUPS_SERVER.
set(ZUMELI_TEST_CUPS_DIR ${PROJECT_BINARY_DIR}/test-cups)
string(LENGTH "${ZUMELI_TEST_CUPS_DIR}/cups.sock" socket_path_length)
if(socket_path_length GREATER 107)
  # A Unix socket's path holds at most 107 bytes.
  string(MD5 build_tree_hash "${PROJECT_BINARY_DIR}")
  string(SUBSTRING "${build_tree_hash}" 0 12 build_tree_hash)
  set(ZUMELI_TEST_CUPS_DIR /tmp/zumeli-test-cups-${build_tree_hash})
endif()
set(ZUMELI_TEST_CUPS_SERVER ${ZUMELI_TEST_CUPS_DIR}/cups.sock)
# One item, so it survives gtest_discover_tests, which splits lists.
set(ZUMELI_TEST_CUPS_ENVIRONMENT "CUPS_SERVER=set:${ZUMELI_TEST_CUPS_SERVER}")
add_test(NAME cups_scheduler_start COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test-cupsd.sh start ${ZUMELI_TEST_CUPS_DIR})
add_test(NAME cups_scheduler_stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test-cupsd.sh stop ${ZUMELI_TEST_CUPS_DIR})
set_tests_properties(cups_scheduler_start PROPERTIES FIXTURES_SETUP cups_scheduler TIMEOUT 60)
set_tests_properties(cups_scheduler_stop PROPERTIES FIXTURES_CLEANUP cups_scheduler TIMEOUT 60)

# Points every test defined so far in the calling folder at the private scheduler.
function(zumeli_use_test_cups_scheduler)
  get_property(folder_tests DIRECTORY PROPERTY TESTS)
  set_property(TEST ${folder_tests} APPEND PROPERTY ENVIRONMENT_MODIFICATION "${ZUMELI_TEST_CUPS_ENVIRONMENT}")
  set_property(TEST ${folder_tests} APPEND PROPERTY FIXTURES_REQUIRED cups_scheduler)
endfunction()
