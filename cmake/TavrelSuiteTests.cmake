# Run by CTest before the tests start (through the include file tavrel_test writes): lists the
# suites of one test program and registers one CTest test per suite, named after the suite.
# A suite's tests share one process: starting a test program costs more than most of its tests
# take, four times more under the sanitizers.
#
# A test program ends with 77 when every test it ran passed but some skipped (tests/support/
# TestMain.cpp), which CTest shows as a skip: a suite with a skipped test is "Not Run
# (Skipped)" even where its other tests passed, and a failed test fails the suite.
# A suite whose name ends in OnAnXServer runs only on an X server of its own with a window
# manager, through tests/support/OnAnXServer.sh; its tests skip on the offscreen platform.
# A suite whose tests are all disabled is not registered: it is the child that another test
# starts in a process of its own, by name.
#
# The suites named in TEST_BROWSER_SUITES (under the sanitizers: those that start the embedded
# browser) run with the address sanitizer's new-delete size check off, which Chromium fails. On
# an X server they also run without the leak check: Chromium draws there through Mesa's OpenGL
# driver, which leaves blocks of its own behind and is unloaded before the check, so that no
# suppression can name it. The suites named in TEST_OPENGL_SUITES (under the sanitizers: X-server
# suites that draw a movie through that driver) run without the leak check for the same reason.
#
# Inputs: TEST_EXECUTABLE, TEST_WORKING_DIR, TEST_TIMEOUT, TEST_X_RUNNER, TEST_X_TIMEOUT,
# TEST_BROWSER_SUITES, TEST_OPENGL_SUITES, CTEST_FILE (the file written).

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${listing_result}):\n${listing}\n${listing_errors}")
endif()

set(script "")
set(suite "")
set(suite_runs FALSE)

# Registers the suite read last, when any of its tests runs.
macro(tavrel_register_suite)
  if(suite_runs AND NOT suite MATCHES "^DISABLED_")
    if(suite MATCHES "OnAnXServer$")
      set(runner "[==[${TEST_X_RUNNER}]==] ")
      set(properties " TIMEOUT ${TEST_X_TIMEOUT}")
      set(asan_options "new_delete_type_mismatch=0:detect_leaks=0")
    else()
      set(runner "")
      set(properties " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${TEST_TIMEOUT}")
      set(asan_options "new_delete_type_mismatch=0")
    endif()
    # (CTest reads this file under the old policies, without if(IN_LIST).)
    list(FIND TEST_BROWSER_SUITES "${suite}" browser_at)
    list(FIND TEST_OPENGL_SUITES "${suite}" opengl_at)
    if(browser_at GREATER -1)
      string(APPEND properties " ENVIRONMENT_MODIFICATION [==[ASAN_OPTIONS=string_append::${asan_options}]==]")
    elseif(opengl_at GREATER -1)
      string(APPEND properties " ENVIRONMENT_MODIFICATION [==[ASAN_OPTIONS=string_append:::detect_leaks=0]==]")
    endif()
    string(APPEND script
      "add_test([==[${suite}]==] ${runner}[==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES"
      " WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] SKIP_RETURN_CODE 77${properties})\n")
  endif()
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends in a dot, before an optional comment
  # ("Table/KeyFilter.  # TypeParam = int"); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(next_suite "${CMAKE_MATCH_1}")
    tavrel_register_suite()
    set(suite "${next_suite}")
    set(suite_runs FALSE)
  elseif(line MATCHES "^  [^ ]" AND NOT line MATCHES "^  DISABLED_")
    set(suite_runs TRUE)
  endif()
endforeach()
tavrel_register_suite()
file(WRITE "${CTEST_FILE}" "${script}")
