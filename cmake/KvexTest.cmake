# kvex_test(NAME LABEL label SOURCES ... LIBS ... [FIXTURES ...] [GUI])
# One GoogleTest executable; every case becomes a CTest test carrying the subsystem label.
# GUI tests get a QApplication on the offscreen platform, the others a QCoreApplication.
function(kvex_test name)
  cmake_parse_arguments(ARG "GUI" "LABEL" "SOURCES;LIBS;FIXTURES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kvex_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE kvex_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kvex_testsupport GTest::gtest)
  set(props LABELS ${ARG_LABEL}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;KVEX_TEST_DATA=${CMAKE_BINARY_DIR}/testdata")
  if(ARG_FIXTURES)
    list(APPEND props FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
                       PROPERTIES ${props})
endfunction()
