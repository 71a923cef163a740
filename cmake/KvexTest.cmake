# kvex_test(NAME LABEL label SOURCES ... LIBS ... [FIXTURES ...] [GUI] [PROPERTIES prop value ...])
# One GoogleTest executable; every case becomes a CTest test carrying the subsystem label.
# GUI tests get a QApplication on the offscreen platform, the others a QCoreApplication.
function(kvex_test name)
  cmake_parse_arguments(ARG "GUI" "LABEL" "SOURCES;LIBS;FIXTURES;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kvex_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE kvex_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kvex_testsupport GTest::gtest)
  # The test data folder is compiled into the test support; the offscreen platform is set
  # by the GUI test main. (A list-valued ENVIRONMENT does not survive test discovery.)
  set(props LABELS ${ARG_LABEL})
  if(ARG_FIXTURES)
    list(APPEND props FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  if(ARG_PROPERTIES)
    list(APPEND props ${ARG_PROPERTIES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
                       PROPERTIES ${props})
endfunction()
