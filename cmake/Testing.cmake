include(GoogleTest)

# lumvik_add_tests(<name> <library> [extra libs...]): one test program from every .cpp
# in a tests/ folder below the calling folder (core/tests/ and core/files/tests/ alike),
# each test registered with CTest.
# SERIAL <gtest filter>: the tests it names run with no other test beside them (they change
# what the whole machine shows, such as a process named like SoundSwitch).
# Adds nothing when the build leaves tests out (LUMVIK_BUILD_TESTS off).
function(lumvik_add_tests name library)
  if(NOT LUMVIK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SERIAL" "")
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER test_sources INCLUDE REGEX "/tests/")
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${library} ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  lumvik_test_program(${name})
  if(arg_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${arg_SERIAL}" PROPERTIES TIMEOUT 120)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${arg_SERIAL}" PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# lumvik_sources(<var> <folders...>): the .cpp files below the calling folder,
# tests/ excluded, so that each role's files join the library without list edits.
function(lumvik_sources var)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER all EXCLUDE REGEX "/tests/")
  list(FILTER all EXCLUDE REGEX "/fuzz/")
  list(FILTER all EXCLUDE REGEX "/testing/")
  set(${var} ${all} PARENT_SCOPE)
endfunction()
